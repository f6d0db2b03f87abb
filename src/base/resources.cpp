/*
 * Looks up an embedded file by exact name with a linear scan of the linked entry table. It returns
 * a view over that entry's bytes without copying, or an empty view when no name matches.
 */
#include "base/resources.h"

#include <cstddef>

namespace edi::resources_detail {
struct Entry {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
extern const Entry kEntries[];
extern const std::size_t kEntryCount;
}  // namespace edi::resources_detail

namespace edi {

std::string_view resource(std::string_view name) {
    using resources_detail::kEntries;
    for (std::size_t i = 0; i < resources_detail::kEntryCount; ++i) {
        if (name == kEntries[i].name) return {reinterpret_cast<const char*>(kEntries[i].data), kEntries[i].size};
    }
    return {};
}

}  // namespace edi
