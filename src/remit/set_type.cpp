/*
 * Builds the 835 entry of the set-type registry: four lambdas that each wrap the store and item
 * index given by the caller in a new RemitData for that one call, then pass it to the remittance
 * listing or the claim payment view. Each RemitData covers every row of the store (store.size())
 * and uses the store's own delimiters. Nothing is kept between calls.
 */
#include "remit/set_type.h"

#include "remit/listing.h"

namespace edi::remit {

x12::SetTypeScreens remitSetScreens() {
    x12::SetTypeScreens s;
    s.open = [](Platform& port, x12::ViewerContext& c) {
        openRemitListing(port, *c.store, c.itemIndex, c.delims,
                         {c.type.empty() ? "835" : c.type, c.version, c.file, c.quiet});
    };
    s.listLines = [](const x12::SegmentStore& store, const std::vector<std::size_t>& index) {
        RemitData data(store, index, store.size(), store.delims());
        return buildRemitListing(data).rows;
    };
    s.detail = [](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                  std::int64_t item) {
        RemitData data(store, index, store.size(), store.delims());
        return claimPaymentView(port, data, item, 100);
    };
    s.select = [](Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                  std::int64_t item, const std::string& file) {
        RemitData data(store, index, store.size(), store.delims());
        claimPaymentView(port, data, item, 2, nullptr, 1, file);
    };
    return s;
}

}  // namespace edi::remit
