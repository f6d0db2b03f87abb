#pragma once
// The claim field model: the value of a named 837 field for one claim of a loaded file. Fields are resolved once
// against the claim field table (claims/field_table.h) and evaluated by ClaimFieldReader, one generic search per
// search kind. The reader keeps what it learned about the current item (its rows, its CLM and LX rows) and, when
// indexed, where each billing-provider hierarchy and each interchange begins; the answers are the same as the
// scans the system defines. The CTL39406.. functions are the stateless entry points of the system.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "claims/field_table.h"
#include "x12/segment_store.h"

namespace edi::claims {

class ClaimFieldReader {
  public:
    // Indexed: hierarchy runs and interchanges are found through indexes built on first use (for many lookups);
    // Walk: found by walking back from the item (for a single lookup).
    enum class Lookup { Indexed, Walk };

    // A reader over `store` and its item `index` (entry i is the first row of item i); rows from `rowCount` on are
    // never examined. The store and the index must outlive the reader.
    ClaimFieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                     x12::Delims delims, Lookup lookup = Lookup::Indexed);

    // A claim-level value (groups 201 to 246 and 300) of claim `occurrence` of `item`, as CTL39406AB reads it.
    std::string claimValue(const ResolvedField& field, std::int64_t item, std::int64_t occurrence);
    // A header-level value (groups 101 to 111, 239 to 244 and 0) for `item`, as CTL39406AA reads it.
    std::string headerValue(const ResolvedField& field, std::int64_t item);
    // The value as callers of many fields read it: claim-level when the group is above 200, else header-level.
    std::string value(const ResolvedField& field, std::int64_t item, std::int64_t occurrence);

    // Number of CLM rows of the item (CTL39406CO); 0 for an item of 0 or less.
    std::size_t claimCount(std::int64_t item);
    // Number of SV1, SV2 and SV3 rows of the item (CTL39406DW).
    std::size_t lineCount(std::int64_t item);
    // Number of entries of the item index.
    std::size_t itemCount() const { return index_.size(); }

  private:
    struct Seg;
    struct ItemRows {
        std::int64_t number = 0;
        std::size_t first = 0, end = 0;        // the item's rows are [first, end)
        std::size_t hl22 = 0;                  // its subscriber HL, 0 when none
        std::size_t firstHl = 0;               // its first HL, 0 when none
        std::vector<std::size_t> clms;         // its CLM rows
        std::vector<std::uint64_t> keys;       // identifier keys of its rows
        int is5010 = -1;                       // interchange ISA12 "00501": -1 not yet known
        std::size_t runStart = 0, runEnd = 0;  // its hierarchy run [runStart, runEnd); 0 when not yet known
        std::int64_t zoneOccurrence = -1;      // the claim zone whose LX rows are in `lines`
        std::vector<std::pair<std::size_t, std::int64_t>> lines;  // LX rows of that zone with LX01 as a number
    };

    bool selectItem(std::int64_t item);
    std::uint64_t key(std::size_t r) const;
    bool is(std::size_t r, const Seg& s) const;
    std::string_view elementOf(std::size_t r, std::size_t n) const;
    bool qualifies(std::size_t r, std::string_view qual) const;
    std::string_view fieldOf(std::size_t r, std::size_t element, std::size_t sub) const;
    std::string_view qualifierOf(const Source& s);
    std::size_t followerAfter(std::size_t anchor, const Seg& anchorSeg, bool stopAtAnchor, const Seg& follower,
                              std::string_view followerQual, std::size_t end) const;
    std::size_t itemAnchor(const Seg& seg, std::string_view qual, std::int64_t occurrence) const;
    void ensureZone(std::int64_t occurrence);
    void ensureRun();
    void ensureIndex();
    std::size_t runProvider(std::string_view qual);

    std::string evaluate(const ResolvedField& f, std::int64_t occurrence);
    std::string_view readSource(const ResolvedField& f, const Source& s, std::int64_t occurrence);
    std::string claimType(std::int64_t occurrence);
    std::string claimTotal(const Source& s);
    std::string claimUserValue(const ResolvedField& f, std::int64_t occurrence);
    std::string headerUserValue(const ResolvedField& f);
    std::string transform(const ResolvedField& f, std::string_view raw) const;

    const x12::SegmentStore& store_;
    const std::vector<std::size_t>& index_;
    std::size_t limit_;  // rows below this are examined
    x12::Delims delims_;
    Lookup lookup_;
    ItemRows item_;
    bool indexed_ = false;
    std::vector<std::size_t> runChanges_;  // rows whose provider_no differs from the row before
    std::vector<std::size_t> isaRows_;
    std::unordered_map<std::string, std::string> headerValues_;  // header values do not depend on the item
};

// CTL39406AB: claim field value of claim `occurrence` of `item` (groups 201 to 246 and 300), "" otherwise.
std::string CTL39406AB(std::int64_t occurrence, const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                       std::size_t rowCount, std::int64_t item, std::string_view name, const x12::Delims& delims);
// CTL39406AA: header field value for `item` (groups 101 to 111, 239 to 244 and user-defined group 0).
std::string CTL39406AA(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item, std::string_view name, const x12::Delims& delims);
// CTL39406CO: number of CLM segments of the item.
std::size_t CTL39406CO(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item);
// CTL39406DW: number of SV1, SV2 and SV3 segments of the item.
std::size_t CTL39406DW(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item);

}  // namespace edi::claims
