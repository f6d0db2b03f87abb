#include "shell/set_types.h"

#include "claims/set_type.h"
#include "x12/set_screens.h"

namespace edi::shell {

void registerSetTypes() {
    static const bool done = [] {
        x12::registerSetType("837", claims::claimSetScreens());
        return true;
    }();
    (void)done;
}

}  // namespace edi::shell
