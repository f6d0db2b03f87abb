#pragma once
// What a caller hands the export and the field-select printouts: the loaded store with its item index and counter
// selector, the transaction type, the product code named in the log headings, the working folder and the run context.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/recent_lists.h"
#include "x12/segment_store.h"

namespace edi::exports {

// The output kinds of the export: the letters the output-format dialog returns.
inline constexpr std::string_view kCsv = "A";
inline constexpr std::string_view kXml = "B";

// The five texts an export run carries for the run values: item 1 is the path of the loaded file, items 2 to 5 are
// empty.
using RunContext = std::array<std::string, 5>;

// An export or field-select request. The store and the item index must outlive the request.
struct ExportRequest {
    // A request over `store` and its item `index` on counter `selector` for transaction type `type`; the other
    // members keep their defaults until set.
    ExportRequest(const x12::SegmentStore& store_, const std::vector<std::size_t>& index_, std::string type_,
                  int selector_ = 1)
        : store(store_), index(index_), selector(selector_), type(std::move(type_)) {}

    const x12::SegmentStore& store;
    const std::vector<std::size_t>& index;  // the item index on `selector`
    int selector = 1;                       // 1 file_item, 2 set_item, 3 ichg_item
    std::string type;                       // the transaction type (ST01 of the first set)
    std::string productCode = std::string(kProductCode);
    std::string folder;  // the working folder ("" = the working directory); maps, settings and logs are there
    RunContext context;
    int function = 1;  // the caller's function code, for the debug log (the X12 File Utility passes 1)
};

}  // namespace edi::exports
