#pragma once
// The remittance field model: the named values of a loaded 835. The field table is data
// (data/remit/field_table.tsv, read once through the field-table engine of src/fields): transaction-level fields
// read from the first matching segment of the loaded data, claim-level fields read from one claim payment's rows
// and service-line fields read from one SVC and the rows after it. A claim payment is the run of rows that carry
// its number under the chosen counter (1 file_item, 2 set_item, 3 ichg_item); the item index of the loaded data
// gives the row its search starts at. The CTL39407.. functions are the stateless entry points of the system.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_reader.h"
#include "fields/field_table.h"
#include "x12/segment_store.h"

namespace edi::remit {

// The counter selectors: which row numbering makes a claim payment's rows.
inline constexpr int kFileItem = 1;
inline constexpr int kSetItem = 2;
inline constexpr int kIchgItem = 3;

// The level of a field of the table, by its group.
enum class FieldLevel { Transaction = 1, Claim = 2, Line = 3 };

// The remittance field table with the layout of 835 items and its code lists.
const fields::FieldTable& remitFields();

// A field name written in the code, as a template argument: named<"SUBFNAME">().
template <std::size_t N>
struct FieldName {
    char text[N];
    // The name of a string literal.
    constexpr FieldName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
};

// The field `Name` resolved against the remittance table once for the program's run, for the screens and reports
// that read the same names for every claim.
template <FieldName Name>
const fields::ResolvedField& named() {
    static const fields::ResolvedField field =
        remitFields().resolve(std::string_view(Name.text, sizeof(Name.text) - 1));
    return field;
}

// One CAS triple of a service line or claim: its group code, reason code, amount and quantity.
struct CasTriple {
    std::string_view group, code, amount, quantity;
};

// A loaded 835 as the field lookups, listing and views read it: the store, its item index (built on file_item)
// and one field reader per counter selector; every name is resolved against the table once per run.
class RemitData {
  public:
    // `rowCount`: rows from this one on are never examined (the listings pass the store's size).
    RemitData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
              x12::Delims delims);
    RemitData(const RemitData&) = delete;
    RemitData& operator=(const RemitData&) = delete;

    // CTL39407AC: a transaction-level field ("" for a name of another level).
    std::string transField(std::string_view name);
    // CTL39407AB: a claim-level field of claim `n` under counter `selector`.
    std::string claimField(std::int64_t n, std::string_view name, int selector);
    // CTL39407AE: a service-line field of line `k` of claim `n` (a number written after the name overrides k).
    std::string lineField(std::int64_t n, std::string_view name, std::int64_t k, int selector);
    // Any field by its level: transaction fields, claim fields of claim n, line fields of line k of claim n.
    std::string field(std::int64_t n, std::string_view name, std::int64_t k, int selector);

    // The lookups above for names resolved once against the table (remitFields().resolve or named<>()), for callers
    // of many claims: no name is looked up.
    std::string transField(const fields::ResolvedField& f) { return transValue(f); }
    // The same value without a copy: the data keeps each transaction value for its whole life.
    const std::string& transValue(const fields::ResolvedField& f);
    // remitClaimField for a resolved name.
    std::string claimField(std::int64_t n, const fields::ResolvedField& f, int selector);
    // remitServiceLineField for a resolved name.
    std::string lineField(std::int64_t n, const fields::ResolvedField& f, std::int64_t k, int selector);
    // Any field by its level, for a resolved name.
    std::string field(std::int64_t n, const fields::ResolvedField& f, std::int64_t k, int selector);

    // CTL39407AA: number of rows with identifier `id`.
    std::size_t segmentCount(std::string_view id) const;
    // CTL39407AQ: the row of the n-th row with identifier `id`; 0 when there is none.
    std::size_t nthRow(std::string_view id, std::int64_t n) const;
    // CTL39407A: number of SVC rows of claim n.
    std::size_t lineCount(std::int64_t n, int selector);
    // CTL39407O: number of PLB rows that carry claim n.
    std::size_t plbCount(std::int64_t n, int selector);
    // The PLB rows that carry claim n, in order.
    std::vector<std::size_t> plbRows(std::int64_t n, int selector);
    // CTL39407D: m = 0: the number of SVC01 components after the procedure code of line k; m >= 1: the m-th of them.
    std::string modifiers(std::int64_t n, std::int64_t k, std::int64_t m, int selector);
    // CTL39407B: component `c` of SVC01 of line k (1 the qualifier, 2 the procedure code ...).
    std::string svcComponent(std::int64_t n, std::int64_t k, std::int64_t c, int selector);
    // CTL39407AL: `value` when a service line of claim n has field `name` equal to it (trimmed, case ignored).
    std::string lineMatch(std::int64_t n, std::string_view name, std::string_view value, int selector);
    // The CAS triples of line k of claim n, segment by segment, triples 1 to 6 with a reason code.
    std::vector<CasTriple> lineCas(std::int64_t n, std::int64_t k, int selector);

    // Number of claim payments of the item index.
    std::size_t claimCount() const { return index_.size(); }
    // Element `e` of row `r` (0: the identifier); component `c` when c > 0.
    std::string_view elementOf(std::size_t r, std::size_t e, std::size_t c = 0) const;

    const x12::SegmentStore& store() const { return store_; }
    const std::vector<std::size_t>& index() const { return index_; }
    std::size_t rowCount() const { return rowCount_; }
    x12::Delims delims() const { return delims_; }

  private:
    // The rows of claim n under one counter: its run [first, end) from the first row at or after its index row
    // that carries n, and its SVC and PLB rows. Kept for the last claim asked for, as the views ask for one claim
    // many times.
    struct ClaimRows {
        std::int64_t n = 0;
        int selector = 0;
        bool atIndex = false;  // the index row itself carries n (line scans read nothing otherwise)
        std::size_t first = 0, end = 0;
        std::vector<std::size_t> svc, plb;
    };
    const ClaimRows& claimRows(std::int64_t n, int selector) const;
    // The SVC row of line k of claim n and the row that ends the line; {0, 0} when there is none.
    std::pair<std::size_t, std::size_t> lineRows(std::int64_t n, std::int64_t k, int selector) const;
    const fields::ResolvedField& resolve(std::string_view name);
    // The field reader of a counter selector, made on first use.
    fields::FieldReader& reader(int selector) {
        if (selector >= 1 && selector <= 3)
            if (const auto& r = readers_[static_cast<std::size_t>(selector - 1)]) return *r;
        return makeReader(selector);
    }
    fields::FieldReader& makeReader(int selector);

    const x12::SegmentStore& store_;
    const std::vector<std::size_t>& index_;
    std::size_t rowCount_;
    x12::Delims delims_;
    std::vector<std::size_t> firstRow_{1};  // the transaction reader's index: no item is needed
    fields::FieldReader transReader_;
    std::array<std::unique_ptr<fields::FieldReader>, 3> readers_;
    // Names given as text, resolved on first use: an open-addressed table of FNV hashes, so a lookup is one short
    // hash, one probe and one comparison.
    struct NameSlot {
        std::uint64_t hash = 0;
        std::unique_ptr<fields::ResolvedField> field;  // null: an empty slot
    };
    NameSlot& slot(std::string_view name);
    std::vector<NameSlot> slots_ = std::vector<NameSlot>(512);
    std::size_t used_ = 0;
    // Transaction values, read once per run: a transaction field such as the first PLB's lies near the end of the
    // data, and reading it again for every claim would read the whole file once per claim. Kept by what the value
    // depends on: the row and the suffix (a map's values never move).
    using TransKey = std::pair<const fields::FieldRow*, std::array<std::int64_t, 7>>;
    std::map<TransKey, std::string> trans_;
    // The values of transaction names without a suffix (by far the most asked for), by their row of the table.
    std::vector<std::string> plainTrans_;
    std::vector<std::uint8_t> plainRead_;
    mutable ClaimRows claimRows_;
};

// CTL39407AC: transaction-level field `name` of the loaded data.
std::string remitTransactionField(const x12::SegmentStore& store, std::size_t rowCount,
                                  const std::vector<std::size_t>& index, x12::Delims delims, std::string_view name);
// CTL39407AB: claim-level field `name` of claim n under counter `selector`.
std::string remitClaimField(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                            x12::Delims delims, std::int64_t n, std::string_view name, int selector);
// CTL39407AE: service-line field `name` of line k of claim n under counter `selector`.
std::string remitServiceLineField(const x12::SegmentStore& store, std::size_t rowCount,
                                  const std::vector<std::size_t>& index, x12::Delims delims, std::int64_t n,
                                  std::string_view name, std::int64_t k, int selector);
// CTL39407AA: number of rows with identifier `id`.
std::size_t countRowsWithId(const x12::SegmentStore& store, std::size_t rowCount, std::string_view id);
// CTL39407A: number of SVC rows of claim n.
std::size_t countSvcRows(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                         std::int64_t n, int selector);
// CTL39407O: number of PLB rows that carry claim n.
std::size_t countPlbRows(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                         std::int64_t n, int selector);

// CTL00015: the text of claim adjustment reason code `code`; the code itself when unknown.
std::string reasonCodeText(std::string_view code);
// CTL00016: the text of remittance advice remark code `code`; the code itself when unknown.
std::string remarkCodeText(std::string_view code);
// CTL39407AG: appends the wrapped "Reason Description = " lines of reason code `code` to `lines`.
void appendReasonDescription(std::string_view code, std::vector<std::string>& lines);
// CTL39407AH: appends the wrapped "Remark Description = " lines of remark code `code` to `lines`.
void appendRemarkDescription(std::string_view code, std::vector<std::string>& lines);

}  // namespace edi::remit
