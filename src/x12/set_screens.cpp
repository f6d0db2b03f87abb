/*
 * Keeps one program-wide table of screens keyed by set type and built on first use. Registering a
 * type again replaces its screens, and a lookup returns a pointer into the table or nullptr.
 */
#include "x12/set_screens.h"

#include <map>

namespace edi::x12 {

namespace {
std::map<std::string, SetTypeScreens, std::less<>>& table() {
    static std::map<std::string, SetTypeScreens, std::less<>> screens;
    return screens;
}
}  // namespace

void registerSetType(std::string_view type, SetTypeScreens screens) {
    table().insert_or_assign(std::string(type), std::move(screens));
}

const SetTypeScreens* setTypeScreens(std::string_view type) {
    auto it = table().find(type);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace edi::x12
