/*
 * Builds the screen hooks for a 270 or 271 set. The open hook runs the eligibility listing with
 * the viewer context's own type. The list-lines, detail and select hooks each build a fresh
 * EligibilityData over the whole store, using the store's size as the row count. They then hand it
 * to listingRows, eligibilityDataLines or showEligibilityData with the captured type.
 */
#include "eligibility/set_type.h"

#include "eligibility/eligibility.h"

namespace edi::eligibility {

x12::SetTypeScreens eligibilitySetScreens(const std::string& type) {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) {
        eligibilityListing(port, *c.store, c.itemIndex, c.delims, c.type, c.file);
    };
    s.listLines = [type](const x12::SegmentStore& store, const std::vector<std::size_t>& index) {
        EligibilityData data(store, index, store.size(), store.delims());
        return listingRows(data, type);
    };
    s.detail = [type](Platform&, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      std::int64_t item) {
        EligibilityData data(store, index, store.size(), store.delims());
        std::string text;
        // Each data line ends with a newline, so an item without data lines gives an empty detail
        // text.
        for (const std::string& line : eligibilityDataLines(data, item, type)) text += line + "\n";
        return text;
    };
    s.select = [type](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      std::int64_t item, const std::string&) {
        EligibilityData data(store, index, store.size(), store.delims());
        showEligibilityData(port, data, item, type);
    };
    return s;
}

}  // namespace edi::eligibility
