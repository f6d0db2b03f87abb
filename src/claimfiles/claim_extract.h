#pragma once
// The claim extract: one item of a loaded 837 (a claim item) or 835 (a claim payment) cut out of the file with the
// envelope and header segments of its transaction set, closed by a new SE, GE and IEA that count what it holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "x12/segment_store.h"

namespace edi::claimfiles {

// What an extract of one item copies: the rows, in order, and the values of the trailer it writes.
struct ExtractPlan {
    std::vector<std::size_t> rows;  // the copied rows: interchange and group header, ST, set header, the item
    bool found = false;             // the item has rows in the store
    std::size_t isaRow = 0;         // the copied ISA, GS and ST rows (0: the store has none before the item)
    std::size_t gsRow = 0;
    std::size_t stRow = 0;
    std::size_t trailerRow = 0;  // the row whose leading line break the written SE, GE and IEA repeat (0: none)
    std::string setType;         // ST01 of the item's set
};

// The rows of the extract of item `item` (numbered by set_item) among rows 1 to `rowCount` of `store`. `firstRow`,
// when it is the item's first row (an item index entry), spares the search for it. Only the item's own interchange,
// group and set are copied, and of the set's hierarchy only the levels the item belongs to: an 837 item keeps the
// billing-provider level its subscriber level names as parent, an 835 claim payment the header number (LX) loop it
// stands in.
ExtractPlan extractPlan(const x12::SegmentStore& store, std::size_t rowCount, std::int64_t item,
                        std::size_t firstRow = 0);

// The texts of the copied rows as the file `file` holds them, in the order of plan.rows. The loader makes every comma
// of a file a blank; a copy of a claim carries the sender's own bytes. nullopt when the file no longer holds the text
// the store was loaded from (it changed or cannot be read, or the store was not loaded from it).
std::optional<std::vector<std::string>> fileTexts(const x12::SegmentStore& store, const ExtractPlan& plan,
                                                  const std::string& file);

// The text of an extract plan: every copied row's segment text (from `texts` when given, one per copied row) followed
// by the terminator, the line break before a segment kept as the file has it and none before the first; then SE with
// the number of segments from ST to SE and ST02, GE with 1 and the copied GS06, IEA with 1 and the copied ISA13 (GE
// and IEA only after a copied GS and ISA). No end-of-file byte. `segments` receives the number of segments written.
std::string extractText(const x12::SegmentStore& store, const ExtractPlan& plan, x12::Delims delims,
                        std::size_t* segments = nullptr, const std::vector<std::string>* texts = nullptr);

// CTL394CONVF: the text of the claim extract of item `item` (an 837 claim item or an 835 claim payment, numbered by
// set_item) of `store`, rows 1 to `rowCount`, written with `delims`; "" when the item has no rows.
std::string claimExtractText(const x12::SegmentStore& store, std::size_t rowCount, x12::Delims delims,
                             std::int64_t item);

}  // namespace edi::claimfiles
