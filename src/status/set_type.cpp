/*
 * Builds the screen callbacks of a 277 set. The open callback runs the full listing with the
 * viewer's own field lists. The list, detail and select callbacks each build a new StatusData over
 * the whole store and read their columns or layout from the viewer settings on every call.
 */
#include "status/set_type.h"

#include "base/settings.h"
#include "status/claim_status.h"

namespace edi::status {

namespace {

// Selectors 104 to 107 are read in this order because screenLayout takes the four parallel lists
// as names, widths, rows and columns.
std::vector<LayoutEntry> settingsLayout() {
    std::vector<std::vector<std::string>> lists;
    for (int selector = 104; selector <= 107; ++selector) lists.push_back(readViewerSetting(selector).list);
    return screenLayout(lists);
}

}  // namespace

x12::SetTypeScreens statusSetScreens() {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) {
        claimStatusListing(port, *c.store, c.itemIndex, c.delims, c.fieldLists, c.type, c.file);
    };
    s.listLines = [](const x12::SegmentStore& store, const std::vector<std::size_t>& index) {
        // Passing store.size() as the row count lets every row of the store be examined.
        StatusData data(store, index, store.size(), store.delims());
        return listingRows(data, listingColumns(readViewerSetting(100).list, readViewerSetting(101).list));
    };
    s.detail = [](Platform&, const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::int64_t item) {
        StatusData data(store, index, store.size(), store.delims());
        std::string text;
        // Each response line gets its own LF, the last one included.
        for (const std::string& line : responseLines(data, item, settingsLayout())) text += line + "\n";
        return text;
    };
    s.select = [](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                  std::int64_t item, const std::string&) {
        StatusData data(store, index, store.size(), store.delims());
        showStatusResponse(port, data, item, settingsLayout());
    };
    return s;
}

}  // namespace edi::status
