/*
 * Keeps two registries keyed by name, one of store actions and one of store views, each held in a
 * map built on first use. Registering an existing name replaces its entry; a lookup returns a
 * pointer into the map, or nullptr for an unknown name.
 */
#include "x12/named_actions.h"

#include <map>

namespace edi::x12 {

namespace {
// A function-local static exists before any registration, whatever the start-up order; std::less<>
// lets find take a string_view without building a string.
std::map<std::string, StoreAction, std::less<>>& table() {
    static std::map<std::string, StoreAction, std::less<>> actions;
    return actions;
}
}  // namespace

void registerStoreAction(std::string_view name, StoreAction action) {
    table().insert_or_assign(std::string(name), std::move(action));
}

const StoreAction* storeAction(std::string_view name) {
    auto it = table().find(name);
    // Map nodes never move, so the pointer stays valid when other names are registered.
    return it == table().end() ? nullptr : &it->second;
}

namespace {
std::map<std::string, StoreView, std::less<>>& views() {
    static std::map<std::string, StoreView, std::less<>> table;
    return table;
}
}  // namespace

void registerStoreView(std::string_view name, StoreView view) {
    views().insert_or_assign(std::string(name), std::move(view));
}

const StoreView* storeView(std::string_view name) {
    auto it = views().find(name);
    return it == views().end() ? nullptr : &it->second;
}

}  // namespace edi::x12
