/*
 * Reads named 837 field values for one item through a fields::FieldReader built on the claim field
 * table's layout, and chooses the read by the resolved field's group. Claim groups 201 to 246 with
 * a table row go to the engine with a claim occurrence, and group 300 reads user-defined fields
 * anchored in that claim. Header groups 101 to 111 with a row, and row-less group 0 user fields,
 * are read once per reader and cached by name. The free functions each build a fresh walking
 * reader, so no cache outlives one of their calls.
 */
#include "claims/claim_fields.h"

#include "fields/value_forms.h"

namespace edi::claims {

ClaimFieldReader::ClaimFieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                                   std::size_t rowCount, x12::Delims delims, Lookup lookup)
    : reader_(store, index, rowCount, delims, claimFields().layout(), lookup) {}

// Tries each user-defined field in order and returns the first non-empty element. A position such
// as "3" reads the element at index 2 of the segment that has the field's ID and qualifier in
// claim `occurrence` of the selected item. A position below 1, or no anchor (row 0), skips that
// field.
std::string ClaimFieldReader::claimUserValue(const ResolvedField& f, std::int64_t occurrence) {
    for (const UserField& u : f.userFields) {
        const std::int64_t position = fields::leadingNumber(u.position);
        if (position < 1) continue;
        const std::size_t r = reader_.itemAnchor(fields::segmentId(u.segment), u.qualifier, occurrence);
        if (!r) continue;
        std::string_view v = reader_.elementOf(r, static_cast<std::size_t>(position - 1));
        if (!v.empty()) return std::string(v);
    }
    return {};
}

// Works like claimUserValue, but the anchor is the first matching segment found by firstAnchor
// rather than one inside a claim. That is why headerValue can cache the result for every item.
std::string ClaimFieldReader::headerUserValue(const ResolvedField& f) {
    for (const UserField& u : f.userFields) {
        const std::int64_t position = fields::leadingNumber(u.position);
        // Nothing can be read at position 0, and HL segments are never read this way: no need to scan.
        if (position < 1 || u.segment == "HL") continue;
        const std::size_t r = reader_.firstAnchor(fields::segmentId(u.segment), u.qualifier);
        if (!r) continue;
        std::string_view v = reader_.elementOf(r, static_cast<std::size_t>(position - 1));
        if (!v.empty()) return std::string(v);
    }
    return {};
}

// An item the engine cannot select gives "". Only table rows of groups 201 to 246 and user fields
// of group 300 are read here; a header group such as 105 gives "" rather than falling through to
// headerValue.
std::string ClaimFieldReader::claimValue(const ResolvedField& field, std::int64_t item, std::int64_t occurrence) {
    if (!reader_.selectItem(item)) return {};
    const int group = field.group;
    if (group >= 201 && group <= 246 && field.row) return reader_.value(field, item, occurrence);
    if (group == 300) return claimUserValue(field, occurrence);
    return {};
}

std::string ClaimFieldReader::headerValue(const ResolvedField& field, std::int64_t item) {
    if (!reader_.selectItem(item)) return {};
    const int group = field.group;
    // Groups 239 to 244 are read at occurrence 1 on each call and are not cached.
    if (group >= 239 && group <= 244 && field.row) return reader_.value(field, item, 1);
    const bool header = group >= 101 && group <= 111 && field.row;
    // Only header groups with a table row and row-less group 0 (user-defined) get past this point;
    // anything else, such as group 0 with a row, is "".
    if (!header && !(group == 0 && !field.row)) return {};
    // Header values come from the start of the store whatever the item: each is read once per reader.
    auto found = headerValues_.find(field.name);
    // A cached name returns its first result, an empty one included, with no new read.
    if (found != headerValues_.end()) return found->second;
    std::string v = header ? reader_.value(field, item, 1) : headerUserValue(field);
    headerValues_.emplace(field.name, v);
    return v;
}

std::string ClaimFieldReader::value(const ResolvedField& field, std::int64_t item, std::int64_t occurrence) {
    // Above 200 also covers 239 to 244 and 300, so through this entry those groups read at
    // `occurrence`; group 0 and groups 101 to 111 take the header path.
    return field.group > 200 ? claimValue(field, item, occurrence) : headerValue(field, item);
}

std::size_t ClaimFieldReader::claimCount(std::int64_t item) {
    return reader_.occurrenceCount(item);
}

std::size_t ClaimFieldReader::lineCount(std::int64_t item) {
    // The three service segment IDs are built once; countInItem counts rows of any of them within
    // the item.
    static const fields::SegmentId kServices[] = {fields::segmentId("SV1"), fields::segmentId("SV2"),
                                                  fields::segmentId("SV3")};
    return reader_.countInItem(item, kServices);
}

std::string claimField(std::int64_t occurrence, const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                       std::size_t rowCount, std::int64_t item, std::string_view name, const x12::Delims& delims) {
    // Items are numbered from 1: an item of 0 or less returns "" before any reader is built.
    if (item <= 0) return {};
    ClaimFieldReader reader(store, index, rowCount, delims, ClaimFieldReader::Lookup::Walk);
    return reader.claimValue(resolveField(name), item, occurrence);
}

std::string claimHeaderField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                             std::size_t rowCount, std::int64_t item, std::string_view name,
                             const x12::Delims& delims) {
    if (item <= 0) return {};
    ClaimFieldReader reader(store, index, rowCount, delims, ClaimFieldReader::Lookup::Walk);
    return reader.headerValue(resolveField(name), item);
}

std::size_t countClaims(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                        std::int64_t item) {
    // The delimiters come from the store itself here, whereas claimField takes them from its
    // caller.
    ClaimFieldReader reader(store, index, rowCount, store.delims(), ClaimFieldReader::Lookup::Walk);
    return reader.claimCount(item);
}

std::size_t countServiceLines(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                              std::size_t rowCount, std::int64_t item) {
    ClaimFieldReader reader(store, index, rowCount, store.delims(), ClaimFieldReader::Lookup::Walk);
    return reader.lineCount(item);
}

}  // namespace edi::claims
