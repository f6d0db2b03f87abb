/*
 * Fills the set-type screen table for 837 claims with four callbacks. open starts the claim
 * listing from the viewer context. listLines, detail and select each build a fresh ClaimData over
 * the whole store and its item index, then either build listing lines or run the claim view.
 */
#include "claims/set_type.h"

#include "claims/claim_view.h"
#include "claims/listing.h"

namespace edi::claims {

x12::SetTypeScreens claimSetScreens() {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) {
        openClaimListing(port, *c.store, c.itemIndex, c.delims, c.fieldLists, {c.version, c.file, c.quiet, c.store});
    };
    s.listLines = [](const x12::SegmentStore& store, const std::vector<std::size_t>& index) {
        ClaimData data(store, index, store.size(), store.delims());
        return buildListing(data, listingColumns()).lines;
    };
    s.detail = [](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                  std::int64_t item) {
        // detail returns what claimView gives with argument 100. select passes 2 and the file name
        // instead and discards the result.
        ClaimData data(store, index, store.size(), store.delims());
        return claimView(port, data, item, 100);
    };
    s.select = [](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                  std::int64_t item, const std::string& file) {
        ClaimData data(store, index, store.size(), store.delims());
        claimView(port, data, item, 2, nullptr, false, file);
    };
    return s;
}

}  // namespace edi::claims
