/*
 * Builds the set-type screen entries: the 997/999 entry opens the acknowledgement dialog and the
 * 864 entry opens the message dialog, each scanning rows below the store's full size.
 */
#include "ack/set_type.h"

#include "ack/acknowledgement.h"
#include "ack/message.h"

namespace edi::ack {

x12::SetTypeScreens acknowledgementSetScreens() {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) {
        showAcknowledgement(port, c.file, *c.store, c.store->size());
    };
    return s;
}

x12::SetTypeScreens messageSetScreens() {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) { showMessages(port, *c.store, c.store->size(), c.file); };
    return s;
}

}  // namespace edi::ack
