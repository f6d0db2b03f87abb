#pragma once
// The screens of each transaction set type, as the features above the reader offer them. The viewer run and the
// X12 File Utility tab look a set type (ST01) up here; the shell fills the table at start-up, so the reader and its
// own screens never depend on the features that show claims, payments or acknowledgements.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "x12/segment_store.h"

namespace edi::x12 {

// The state a viewer run hands to the screen of the chosen set.
struct ViewerContext {
    std::string file;
    Delims delims;
    SegmentStore* store = nullptr;                     // the interchange, set or merged sets being shown (screens
                                                       // may write notes into it)
    std::vector<std::size_t> itemIndex;                // item index of `store`
    std::vector<std::string> loops;                    // the loop list
    std::string type;                                  // ST01 of the store's first set
    std::string version;                               // "4010", "5010" or ISA12
    std::vector<std::vector<std::string>> fieldLists;  // the settings lists of selectors 100 to 111
    bool quiet = false;                                // sets were merged: the segment data view shows nothing
    int mode = 1;
};

// What a feature offers for one set type. An empty function means the type has no such screen; the callers then
// fall back to the segment data view or show nothing.
struct SetTypeScreens {
    // The set's screen in the viewer run (the claim listing for 837 ...).
    std::function<void(Platform&, ViewerContext&)> open;
    // The lines of the X12 File Utility tab's item list for a store whose items are numbered over the whole file.
    std::function<std::vector<std::string>(const SegmentStore&, const std::vector<std::size_t>&)> listLines;
    // The detail text of item `item` shown in the tab's pane.
    std::function<std::string(Platform&, const SegmentStore&, const std::vector<std::size_t>&, std::int64_t item)>
        detail;
    // "Select" in the tab: the interactive view of item `item` of the file `file`.
    std::function<void(Platform&, const SegmentStore&, const std::vector<std::size_t>&, std::int64_t item,
                       const std::string& file)>
        select;
};

// Registers (or replaces) the screens of set type `type`.
void registerSetType(std::string_view type, SetTypeScreens screens);
// The screens of set type `type`; nullptr when no feature registered it.
const SetTypeScreens* setTypeScreens(std::string_view type);

}  // namespace edi::x12
