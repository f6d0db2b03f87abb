#include "claims/claim_fields.h"

#include <algorithm>

#include "x12/elements.h"

namespace edi::claims {

using x12::NumField;
using x12::SegKind;

namespace {

constexpr std::uint64_t kLongKey = ~std::uint64_t{0};

// Identifiers of up to seven bytes packed with their length into one number, so the scans compare numbers; longer
// identifiers share one key and are compared as texts.
std::uint64_t keyOf(std::string_view id) {
    if (id.size() > 7) return kLongKey;
    std::uint64_t k = static_cast<std::uint64_t>(id.size()) << 56;
    for (std::size_t i = 0; i < id.size(); ++i)
        k |= static_cast<std::uint64_t>(static_cast<unsigned char>(id[i])) << (8 * i);
    return k;
}

}  // namespace

struct ClaimFieldReader::Seg {
    std::string_view text;
    std::uint64_t key;
    explicit Seg(std::string_view id) : text(id), key(keyOf(id)) {}
};

namespace {
const ClaimFieldReader::Lookup kIndexed = ClaimFieldReader::Lookup::Indexed;
}

ClaimFieldReader::ClaimFieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                                   std::size_t rowCount, x12::Delims delims, Lookup lookup)
    : store_(store), index_(index), limit_(std::min(rowCount, store.size() + 1)), delims_(delims), lookup_(lookup) {}

// ---- the item and its rows

bool ClaimFieldReader::selectItem(std::int64_t item) {
    if (item <= 0 || index_.empty()) return false;
    item = std::min<std::int64_t>(item, static_cast<std::int64_t>(index_.size()));
    if (item == item_.number) return true;
    ItemRows& it = item_;
    it = ItemRows{};
    it.number = item;
    it.first = index_[static_cast<std::size_t>(item - 1)];
    it.end = it.first;
    if (it.first == 0) return true;
    while (it.end < limit_ && store_.value(it.end, NumField::SetItem) == item) ++it.end;
    it.keys.reserve(it.end - it.first);
    for (std::size_t r = it.first; r < it.end; ++r) {
        it.keys.push_back(keyOf(store_.segId(r)));
        if (store_.kind(r) == SegKind::HL) {
            if (!it.firstHl) it.firstHl = r;
            if (!it.hl22 && elementOf(r, 3) == "22") it.hl22 = r;
        } else if (it.keys.back() == keyOf("CLM")) {
            it.clms.push_back(r);
        }
    }
    return true;
}

std::uint64_t ClaimFieldReader::key(std::size_t r) const {
    if (r >= item_.first && r < item_.end) return item_.keys[r - item_.first];
    return keyOf(store_.segId(r));
}

bool ClaimFieldReader::is(std::size_t r, const Seg& s) const {
    return key(r) == s.key && (s.key != kLongKey || store_.segId(r) == s.text);
}

std::string_view ClaimFieldReader::elementOf(std::size_t r, std::size_t n) const {
    return n == 0 ? store_.segId(r) : x12::element(store_.segText(r), n, delims_.elem);
}

bool ClaimFieldReader::qualifies(std::size_t r, std::string_view qual) const {
    return qual.empty() || elementOf(r, 1).starts_with(qual);
}

std::string_view ClaimFieldReader::fieldOf(std::size_t r, std::size_t element, std::size_t sub) const {
    std::string_view e = elementOf(r, element);
    return sub == 0 ? e : x12::piece(e, delims_.sub, sub);
}

std::string_view ClaimFieldReader::qualifierOf(const Source& s) {
    if (s.qual5010.empty()) return s.qual;
    if (item_.is5010 < 0) {
        // The interchange that holds the item is the last ISA at or before the item's first row.
        std::size_t isa = 0;
        if (lookup_ == kIndexed) {
            ensureIndex();
            auto it = std::upper_bound(isaRows_.begin(), isaRows_.end(), item_.first);
            if (it != isaRows_.begin()) isa = *(it - 1);
        } else {
            for (std::size_t r = std::min(item_.first, store_.size()); r >= 1 && !isa; --r)
                if (store_.kind(r) == SegKind::ISA) isa = r;
        }
        item_.is5010 = isa && elementOf(isa, 12) == "00501";
    }
    return item_.is5010 ? s.qual5010 : s.qual;
}

void ClaimFieldReader::ensureIndex() {
    if (indexed_) return;
    indexed_ = true;
    for (std::size_t r = 1; r <= store_.size(); ++r) {
        if (r == 1 || store_.num(r, NumField::ProviderNo) != store_.num(r - 1, NumField::ProviderNo))
            runChanges_.push_back(r);
        if (store_.kind(r) == SegKind::ISA) isaRows_.push_back(r);
    }
}

void ClaimFieldReader::ensureRun() {
    if (item_.runEnd || item_.first == 0 || item_.first > store_.size()) return;
    const std::size_t first = item_.first;
    if (lookup_ == kIndexed) {
        ensureIndex();
        auto it = std::upper_bound(runChanges_.begin(), runChanges_.end(), first);
        item_.runStart = *(it - 1);
        item_.runEnd = it == runChanges_.end() ? store_.size() + 1 : *it;
    } else {
        const std::int64_t p = store_.num(first, NumField::ProviderNo);
        std::size_t start = first;
        while (start > 1 && store_.num(start - 1, NumField::ProviderNo) == p) --start;
        std::size_t end = first + 1;
        while (end <= store_.size() && store_.num(end, NumField::ProviderNo) == p) ++end;
        item_.runStart = start;
        item_.runEnd = end;
    }
    item_.runEnd = std::min(item_.runEnd, limit_);
}

// The provider NM1 of the item's hierarchy: after the first HL of the run, still inside the run.
std::size_t ClaimFieldReader::runProvider(std::string_view qual) {
    ensureRun();
    std::size_t r = item_.runStart;
    if (!r) return 0;
    const Seg nm1("NM1");
    while (r < item_.runEnd && store_.kind(r) != SegKind::HL) ++r;
    for (++r; r < item_.runEnd; ++r)
        if (is(r, nm1) && qualifies(r, qual)) return r;
    return 0;
}

void ClaimFieldReader::ensureZone(std::int64_t occurrence) {
    if (item_.zoneOccurrence == occurrence) return;
    item_.zoneOccurrence = occurrence;
    item_.lines.clear();
    const auto& clms = item_.clms;
    if (occurrence < 1 || static_cast<std::size_t>(occurrence) > clms.size()) return;
    // The zone runs from the row after the k-th CLM up to and including the next CLM.
    const std::size_t k = static_cast<std::size_t>(occurrence);
    const std::size_t from = clms[k - 1] + 1;
    const std::size_t to = k < clms.size() ? clms[k] + 1 : item_.end;
    const Seg lx("LX");
    for (std::size_t r = from; r < to; ++r)
        if (is(r, lx)) item_.lines.emplace_back(r, leadingNumber(elementOf(r, 1)));
}

// ---- searches

std::size_t ClaimFieldReader::followerAfter(std::size_t anchor, const Seg& anchorSeg, bool stopAtAnchor,
                                            const Seg& follower, std::string_view followerQual, std::size_t end) const {
    for (std::size_t r = anchor + 1; r < end; ++r) {
        if (stopAtAnchor && is(r, anchorSeg)) return 0;
        if (is(r, follower) && qualifies(r, followerQual)) return r;
    }
    return 0;
}

// The item search: from the subscriber HL, the first k - 1 rows of the anchor's segment are passed over whatever
// their qualifier; then the first anchor with its qualifier.
std::size_t ClaimFieldReader::itemAnchor(const Seg& seg, std::string_view qual, std::int64_t occurrence) const {
    if (!item_.hl22) return 0;
    std::int64_t counter = 1;
    for (std::size_t r = item_.hl22; r < item_.end; ++r) {
        if (!is(r, seg)) continue;
        if (counter < occurrence) {
            ++counter;
            continue;
        }
        if (counter == occurrence && qualifies(r, qual)) return r;
    }
    return 0;
}

std::string_view ClaimFieldReader::readSource(const ResolvedField& f, const Source& s, std::int64_t occurrence) {
    const FieldRow& row = *f.row;
    const Seg seg(s.seg);
    const std::string_view qual = qualifierOf(s);
    std::size_t element = s.element;
    std::size_t sub = s.sub;
    if (row.suffix == SuffixKind::TwoDigits || row.suffix == SuffixKind::LetterNumber)
        element = static_cast<std::size_t>(f.composite);
    if (row.suffix == SuffixKind::SubElement) sub = static_cast<std::size_t>(f.number);
    const auto value = [&](std::size_t r) -> std::string_view {
        if (!r || (row.valueGuard && elementOf(r, row.valueGuard).empty())) return {};
        return fieldOf(r, element, sub);
    };
    const Seg follower(s.follower);
    const Seg ref("REF");
    const Seg hl("HL");
    switch (row.search) {
        case SearchKind::Empty:
        case SearchKind::ClaimType:
        case SearchKind::ClaimTotal:
            return {};
        case SearchKind::Header: {
            std::int64_t hls = 1;
            std::size_t anchor = 0;
            for (std::size_t r = 1; r < limit_ && !anchor; ++r) {
                if (store_.kind(r) == SegKind::HL && ++hls > row.bound) return {};
                if (is(r, seg) && qualifies(r, qual)) anchor = r;
            }
            if (!anchor || (row.anchorGuard && elementOf(anchor, row.anchorGuard).empty())) return {};
            if (s.follower.empty()) return value(anchor);
            return value(followerAfter(anchor, seg, !qual.empty(), follower, s.followerQual, limit_));
        }
        case SearchKind::HeaderRef: {
            std::size_t r = 1;
            while (r < limit_ && !(is(r, seg) && qualifies(r, qual))) ++r;
            std::int64_t refs = 0;
            for (++r; r < limit_; ++r) {
                if (store_.kind(r) == SegKind::HL) return {};
                if (is(r, ref) && ++refs == f.number) return value(r);
            }
            return {};
        }
        case SearchKind::Item: {
            std::size_t anchor = itemAnchor(seg, qual, occurrence);
            if (!anchor || s.follower.empty()) return value(anchor);
            return value(followerAfter(anchor, seg, !qual.empty(), follower, s.followerQual, item_.end));
        }
        case SearchKind::ItemChain: {
            std::size_t anchor = item_.first;
            while (anchor < item_.end && !(is(anchor, seg) && qualifies(anchor, qual))) ++anchor;
            if (anchor >= item_.end) return {};
            std::size_t r = followerAfter(anchor, seg, !qual.empty(), follower, s.followerQual, item_.end);
            if (!r) return {};
            const Seg second(s.second);
            for (++r; r < item_.end; ++r)
                if (is(r, second)) return value(r);
            return {};
        }
        case SearchKind::ItemRef: {
            std::size_t anchor = itemAnchor(seg, qual, occurrence);
            if (!anchor) return {};
            std::int64_t refs = 0;
            for (std::size_t r = anchor + 1; r < item_.end; ++r) {
                if (is(r, seg)) return {};
                if (is(r, ref) && ++refs == f.number) return value(r);
            }
            return {};
        }
        case SearchKind::LetteredHi: {
            if (!item_.hl22) return {};
            std::int64_t counter = 1;
            int matched = 0;
            for (std::size_t r = item_.hl22; r < item_.end; ++r) {
                if (!is(r, seg)) continue;
                if (counter < occurrence) {
                    ++counter;
                    continue;
                }
                if (counter == occurrence && qualifies(r, qual) && ++matched == f.letter) return value(r);
            }
            return {};
        }
        case SearchKind::Line: {
            ensureZone(occurrence);
            // Without a line number the claim's first line is the anchor and later LX rows do not end the walk.
            const bool anyLine = row.suffix == SuffixKind::SubElement;
            std::size_t anchor = 0;
            for (const auto& [r, number] : item_.lines) {
                if (anyLine || number == f.number) {
                    anchor = r;
                    break;
                }
            }
            if (!anchor || s.follower.empty()) return value(anchor);
            return value(followerAfter(anchor, seg, !anyLine, follower, s.followerQual, item_.end));
        }
        case SearchKind::Hierarchy:
        case SearchKind::ClaimUnit: {
            std::size_t nm1 = 0, end = 0;
            if (row.search == SearchKind::Hierarchy) {
                nm1 = runProvider(qual);
                end = item_.runEnd;
            } else if (item_.firstHl) {
                end = item_.end;
                nm1 = followerAfter(item_.firstHl, seg, false, seg, qual, end);
            }
            if (!nm1 || s.follower.empty()) return value(nm1);
            return value(followerAfter(nm1, seg, false, follower, {}, end));
        }
        case SearchKind::HierarchyCoded: {
            // Secondary IDs numbered in the order of the REF01 qualifier list, each code counted once.
            const std::size_t nm1 = runProvider(qual);
            if (!nm1 || f.number < 1) return {};
            std::int64_t present = 0;
            for (const std::string& code : codesOf(CodeList::RefQualifier)) {
                for (std::size_t r = nm1 + 1; r < item_.runEnd && !is(r, seg); ++r) {
                    if (is(r, ref) && elementOf(r, 1) == code) {
                        if (++present == f.number) return value(r);
                        break;
                    }
                }
            }
            return {};
        }
        case SearchKind::HierarchyRef: {
            const std::size_t nm1 = runProvider(qual);
            if (!nm1) return {};
            std::int64_t refs = 0;
            for (std::size_t r = nm1 + 1; r < item_.runEnd; ++r) {
                if (is(r, seg) || (store_.kind(r) == SegKind::HL && elementOf(r, 3) == "20")) return {};
                if (is(r, ref) && ++refs == f.number) return value(r);
            }
            return {};
        }
        case SearchKind::ClaimUnitRef: {
            if (!item_.firstHl) return {};
            const std::size_t nm1 = followerAfter(item_.firstHl, seg, false, seg, qual, item_.end);
            if (!nm1) return {};
            std::int64_t refs = 0;
            for (std::size_t r = nm1 + 1; r < item_.end; ++r) {
                if (is(r, hl)) return {};
                if (is(r, ref) && ++refs == f.number) return value(r);
            }
            return {};
        }
    }
    return {};
}

std::string ClaimFieldReader::claimType(std::int64_t occurrence) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"SV1", "Professional"}, {"SV2", "Institutional"}, {"SV3", "Dental"}};
    ensureZone(occurrence);
    const Seg lx("LX");
    for (const auto& [r, number] : item_.lines) {
        if (number != 1) continue;
        for (const auto& [id, text] : kTypes)
            if (followerAfter(r, lx, true, Seg(id), {}, item_.end)) return std::string(text);
        break;
    }
    return "Claim Type Error";
}

std::string ClaimFieldReader::claimTotal(const Source& s) {
    DecimalSum sum;
    const Seg seg(s.seg);
    const std::size_t claims = item_.clms.size();
    for (std::size_t k = 1; k <= claims; ++k) {
        std::size_t r = itemAnchor(seg, s.qual, static_cast<std::int64_t>(k));
        if (r) sum.add(fieldOf(r, s.element, s.sub));
    }
    return sum.text();
}

std::string ClaimFieldReader::transform(const ResolvedField& f, std::string_view raw) const {
    switch (f.row->transform) {
        case Transform::None:
            return std::string(raw);
        case Transform::Describe:
            return describe(f.row->list, raw);
        case Transform::Listed:
            return listed(f.row->list, raw);
        case Transform::YesNo:
            return CTL39406AF(raw);
        case Transform::Assignment:
            return CTL39406AG(raw);
        case Transform::RelatedCause:
            return CTL39406AH(raw);
        case Transform::ToothSurface:
            return CTL39406AE(raw);
        case Transform::Units:
            return unitsText(raw);
        case Transform::AdmissionType:
            return admissionTypeText(raw);
        case Transform::AdmissionSource:
            return admissionSourceText(raw);
        case Transform::PatientStatus:
            return patientStatusText(raw);
        case Transform::DollarsCents:
            return dollarsAndCents(raw);
        case Transform::FirstDate:
            return spacedFirstDate(raw);
        case Transform::SecondDate:
            return spacedSecondDate(raw);
        case Transform::Diagnosis:
            return spacedDiagnosis(raw);
        case Transform::TypeOfBill: {
            std::string out(x12::piece(raw, delims_.sub, 1));
            out.append(x12::piece(raw, delims_.sub, 3));
            return out;
        }
        case Transform::K3: {
            std::string_view text = raw;
            if (f.k3Start == 0) return std::string(text);
            if (f.k3Start > text.size()) return {};
            return std::string(text.substr(f.k3Start - 1, f.k3Length));
        }
    }
    return std::string(raw);
}

std::string ClaimFieldReader::evaluate(const ResolvedField& f, std::int64_t occurrence) {
    const FieldRow& row = *f.row;
    if (!f.suffixOk) return {};
    if (row.search == SearchKind::ClaimType) return claimType(occurrence);
    if (row.search == SearchKind::ClaimTotal) return claimTotal(row.sources[0]);
    for (std::uint8_t i = 0; i < row.sourceCount; ++i) {
        std::string_view raw = readSource(f, row.sources[i], occurrence);
        if (!raw.empty()) return transform(f, raw);
    }
    return {};
}

std::string ClaimFieldReader::claimUserValue(const ResolvedField& f, std::int64_t occurrence) {
    for (const UserField& u : f.userFields) {
        const std::int64_t position = leadingNumber(u.position);
        if (position < 1) continue;
        std::size_t r = itemAnchor(Seg(u.segment), u.qualifier, occurrence);
        if (!r) continue;
        std::string_view v = elementOf(r, static_cast<std::size_t>(position - 1));
        if (!v.empty()) return std::string(v);
    }
    return {};
}

std::string ClaimFieldReader::headerUserValue(const ResolvedField& f) {
    for (const UserField& u : f.userFields) {
        const std::int64_t position = leadingNumber(u.position);
        // Nothing can be read at position 0, and HL segments are never read this way: no need to scan.
        if (position < 1 || u.segment == "HL") continue;
        const Seg seg(u.segment);
        for (std::size_t r = 1; r < limit_; ++r) {
            if (!is(r, seg) || !qualifies(r, u.qualifier)) continue;
            std::string_view v = elementOf(r, static_cast<std::size_t>(position - 1));
            if (!v.empty()) return std::string(v);
            break;
        }
    }
    return {};
}

// ---- entry points

std::string ClaimFieldReader::claimValue(const ResolvedField& field, std::int64_t item, std::int64_t occurrence) {
    if (!selectItem(item)) return {};
    const int group = field.group;
    if (group == 216 || group == 218) occurrence = 1;  // subscriber and patient are the same for every claim
    if (group >= 201 && group <= 246 && field.row) return evaluate(field, occurrence);
    if (group == 300) return claimUserValue(field, occurrence);
    return {};
}

std::string ClaimFieldReader::headerValue(const ResolvedField& field, std::int64_t item) {
    if (!selectItem(item)) return {};
    const int group = field.group;
    if (group >= 239 && group <= 244 && field.row) return evaluate(field, 1);
    const bool header = group >= 101 && group <= 111 && field.row;
    if (!header && !(group == 0 && !field.row)) return {};
    // Header values come from the start of the store whatever the item: each is read once per reader.
    auto found = headerValues_.find(field.name);
    if (found != headerValues_.end()) return found->second;
    std::string v = header ? evaluate(field, 1) : headerUserValue(field);
    headerValues_.emplace(field.name, v);
    return v;
}

std::string ClaimFieldReader::value(const ResolvedField& field, std::int64_t item, std::int64_t occurrence) {
    return field.group > 200 ? claimValue(field, item, occurrence) : headerValue(field, item);
}

std::size_t ClaimFieldReader::claimCount(std::int64_t item) {
    return selectItem(item) ? item_.clms.size() : 0;
}

std::size_t ClaimFieldReader::lineCount(std::int64_t item) {
    if (!selectItem(item)) return 0;
    const std::uint64_t sv[] = {keyOf("SV1"), keyOf("SV2"), keyOf("SV3")};
    return static_cast<std::size_t>(std::count_if(
        item_.keys.begin(), item_.keys.end(), [&](std::uint64_t k) { return k == sv[0] || k == sv[1] || k == sv[2]; }));
}

std::string CTL39406AB(std::int64_t occurrence, const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                       std::size_t rowCount, std::int64_t item, std::string_view name, const x12::Delims& delims) {
    if (item <= 0) return {};
    ClaimFieldReader reader(store, index, rowCount, delims, ClaimFieldReader::Lookup::Walk);
    return reader.claimValue(resolveField(name), item, occurrence);
}

std::string CTL39406AA(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item, std::string_view name, const x12::Delims& delims) {
    if (item <= 0) return {};
    ClaimFieldReader reader(store, index, rowCount, delims, ClaimFieldReader::Lookup::Walk);
    return reader.headerValue(resolveField(name), item);
}

std::size_t CTL39406CO(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item) {
    ClaimFieldReader reader(store, index, rowCount, store.delims(), ClaimFieldReader::Lookup::Walk);
    return reader.claimCount(item);
}

std::size_t CTL39406DW(const std::vector<std::size_t>& index, const x12::SegmentStore& store, std::size_t rowCount,
                       std::int64_t item) {
    ClaimFieldReader reader(store, index, rowCount, store.delims(), ClaimFieldReader::Lookup::Walk);
    return reader.lineCount(item);
}

}  // namespace edi::claims
