#pragma once
// The claim field model: the value of a named 837 field for one claim of a loaded file. Names are resolved once
// against the claim field table (claims/field_table.h) and evaluated by the field-table engine (fields/field_reader.h)
// over 837 items; names outside the table are read as the user-defined fields of the settings file. Which entry point
// serves which field group is decided here. The CTL39406.. functions are the stateless entry points of the system.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "claims/field_table.h"
#include "fields/field_reader.h"
#include "x12/segment_store.h"

namespace edi::claims {

class ClaimFieldReader {
  public:
    // Indexed: hierarchy runs and interchanges are found through indexes built on first use (for many lookups);
    // Walk: found by walking back from the item (for a single lookup).
    using Lookup = fields::FieldReader::Lookup;

    // A reader over `store` and its item `index` (entry i is the first row of item i); rows from `rowCount` on are
    // never examined. The store and the index must outlive the reader.
    ClaimFieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                     x12::Delims delims, Lookup lookup = Lookup::Indexed);

    // A claim-level value (groups 201 to 246 and 300) of claim `occurrence` of `item`, as claimField reads it.
    std::string claimValue(const ResolvedField& field, std::int64_t item, std::int64_t occurrence);
    // A header-level value (groups 101 to 111, 239 to 244 and 0) for `item`, as claimHeaderField reads it.
    std::string headerValue(const ResolvedField& field, std::int64_t item);
    // The value as callers of many fields read it: claim-level when the group is above 200, else header-level.
    std::string value(const ResolvedField& field, std::int64_t item, std::int64_t occurrence);

    // Number of CLM rows of the item (CTL39406CO); 0 for an item of 0 or less.
    std::size_t claimCount(std::int64_t item);
    // Number of SV1, SV2 and SV3 rows of the item (CTL39406DW).
    std::size_t lineCount(std::int64_t item);
    // Number of entries of the item index.
    std::size_t itemCount() const { return reader_.itemCount(); }

  private:
    std::string claimUserValue(const ResolvedField& f, std::int64_t occurrence);
    std::string headerUserValue(const ResolvedField& f);

    fields::FieldReader reader_;
    std::unordered_map<std::string, std::string> headerValues_;  // header values do not depend on the item
};

// CTL39406AB: claim field value of claim `occurrence` of `item` (groups 201 to 246 and 300), "" otherwise.
std::string claimField(std::int64_t occurrence, const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                       std::size_t rowCount, std::int64_t item, std::string_view name, const x12::Delims& delims);
// CTL39406AA: header field value for `item` (groups 101 to 111, 239 to 244 and user-defined group 0).
std::string claimHeaderField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                             std::size_t rowCount, std::int64_t item, std::string_view name, const x12::Delims& delims);
// CTL39406CO: number of CLM segments of the item.
std::size_t countClaims(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                        std::int64_t item);
// CTL39406DW: number of SV1, SV2 and SV3 segments of the item.
std::size_t countServiceLines(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                              std::size_t rowCount, std::int64_t item);

}  // namespace edi::claims
