/*
 * Finds the segment rows that hold a named field's value in a segment store and turns the element
 * found there into text. selectItem loads one item (the consecutive rows carrying one item number)
 * and builds per-item caches: row keys, a bit set of keys, chains linking the rows of each key,
 * the level and occurrence rows, and lazily the separator maps and line lists; these stay until
 * another item is selected. searchSource picks a search by the field row's SearchKind; each search
 * returns a row number (rows count from 1) or 0 for none, readAt takes the element from it, and
 * evaluate combines sources and applies transform. File-wide anchors, and in Indexed mode an index
 * of run starts and ISA rows, are built on first need and kept for the reader's life.
 */
#include "fields/field_reader.h"

#include <algorithm>

#include "fields/value_forms.h"
#include "x12/elements.h"

namespace edi::fields {

using x12::SegKind;

namespace {
// Rows longer than this, and the rows of an item after this many of its bytes, are read by scanning their text: the
// map of a hostile item of gigabytes stays small.
constexpr std::size_t kMappedRowLimit = std::size_t{1} << 16;
// Both limits are bytes of segment text: a row over 65536 bytes, or one that would push the item's
// mapped total past 4194304 bytes, is marked kScanned.
constexpr std::size_t kMappedItemLimit = std::size_t{1} << 22;
}  // namespace

// limit_ is one past the last row searched; capping it at size() + 1 keeps every walk inside the
// store when rowCount is larger.
FieldReader::FieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                         x12::Delims delims, const ItemLayout& layout, Lookup lookup)
    : store_(store),
      index_(index),
      limit_(std::min(rowCount, store.size() + 1)),
      delims_(delims),
      layout_(layout),
      lookup_(lookup) {}

// ---- the item and its rows

bool FieldReader::selectItem(std::int64_t item) {
    // Item numbers start at 1; a number past the index is clamped, so item 12 of a 10-entry index
    // reads item 10.
    if (item <= 0 || index_.empty()) return false;
    item = std::min<std::int64_t>(item, static_cast<std::int64_t>(index_.size()));
    // Selecting the current item again keeps all its caches.
    if (item == item_.number) return true;
    ItemRows& it = item_;
    resetItem(it, item);
    it.first = index_[static_cast<std::size_t>(item - 1)];
    // With seekItem the index entry is only a starting point: rows are skipped until one carries
    // the item's number; if none does before limit_, the item has no rows.
    if (layout_.seekItem)
        while (it.first > 0 && it.first < limit_ && store_.value(it.first, layout_.items) != item) ++it.first;
    it.end = it.first;
    // An index entry of 0 leaves the item selected but empty, so every item search finds nothing.
    if (it.first == 0) return true;
    while (it.end < limit_ && store_.value(it.end, layout_.items) == item) ++it.end;
    const std::size_t rows = it.end - it.first;
    it.keys.reserve(rows);
    it.texts.resize(rows);
    it.at.resize(rows);
    it.count.resize(rows);
    // Rows are mapped lazily by mapRow; kUnmapped marks a row not yet looked at.
    it.mapped.assign(rows, kUnmapped);
    // Without a start level the item starts at its first row; otherwise start stays 0 until an HL
    // whose third element equals startLevel, and item searches need it nonzero.
    if (layout_.startLevel.empty()) it.start = it.first;
    const bool occurrences = !layout_.occurrence.text.empty();
    for (std::size_t r = it.first; r < it.end; ++r) {
        it.keys.push_back(segmentKey(store_.segId(r)));
        // idBits gathers one bit per key, the summary that lets a search rule out a segment absent
        // from the item.
        it.idBits |= keyBit(it.keys.back());
        // Chains use indices relative to the item's first row, which is what nextSame and idFirst
        // hold.
        chainRow(static_cast<std::uint32_t>(r - it.first), it.keys.back());
        if (store_.kind(r) == SegKind::HL) {
            if (!it.firstLevel) it.firstLevel = r;
            if (!it.start && elementOf(r, 3) == layout_.startLevel) it.start = r;
        } else if (occurrences && it.keys.back() == layout_.occurrence.key) {
            it.occurrences.push_back(r);
        }
    }
    return true;
}

// is5010 and zoneOccurrence at -1 mean not yet computed; runEnd 0 means the run is not yet known.
void FieldReader::resetItem(ItemRows& it, std::int64_t item) {
    it.number = item;
    it.first = it.end = it.start = it.firstLevel = 0;
    it.occurrences.clear();
    it.keys.clear();
    it.is5010 = -1;
    it.runStart = it.runEnd = 0;
    it.zoneOccurrence = -1;
    it.lines.clear();
    it.texts.clear();
    it.at.clear();
    it.count.clear();
    it.seps.clear();
    it.mapped.clear();
    it.mappedBytes = 0;
    it.idBits = 0;
    it.chained = true;
    it.idKeys.clear();
    it.idFirst.clear();
    it.idLast.clear();
    it.nextSame.clear();
}

void FieldReader::chainRow(std::uint32_t i, std::uint64_t k) {
    // Searches for an anchor or a follower then visit the rows of its identifier only (the item's REF or AMT rows)
    // instead of every row of the item.
    ItemRows& it = item_;
    // nextSame grows by one entry per row, so its index is the row's item index; kNoRow ends a
    // chain.
    it.nextSame.push_back(kNoRow);
    if (!it.chained) return;
    // A plain scan of at most kChainedKeys keys.
    for (std::size_t j = 0; j < it.idKeys.size(); ++j) {
        if (it.idKeys[j] != k) continue;
        // Appends row i to its key's chain: the former last row now points to i.
        it.nextSame[it.idLast[j]] = i;
        it.idLast[j] = i;
        return;
    }
    // Past kChainedKeys distinct keys, chaining is given up for the whole item and every search
    // walks the rows instead.
    if (it.idKeys.size() == kChainedKeys) {
        it.chained = false;
        return;
    }
    it.idKeys.push_back(k);
    it.idFirst.push_back(i);
    it.idLast.push_back(i);
}

// Returns the item index of the first row of `key` at or after `from`, or kNoRow; REF rows at
// indices 2, 5 and 9 with from 4 give 5.
std::uint32_t FieldReader::firstWithKey(std::uint64_t key, std::size_t from) const {
    const ItemRows& it = item_;
    for (std::size_t j = 0; j < it.idKeys.size(); ++j) {
        if (it.idKeys[j] != key) continue;
        std::uint32_t i = it.idFirst[j];
        while (i != kNoRow && i < from) i = it.nextSame[i];
        return i;
    }
    return kNoRow;
}

void FieldReader::mapRow(std::size_t i) const {
    // Every lookup of the item reads elements of its few rows: the separators of a row are found once, so an element
    // is one subtraction instead of a scan of the text.
    const ItemRows& it = item_;
    const std::string_view text = store_.segText(it.first + i);
    // A row over the limits is left unmapped for good; its elements are read by scanning its text.
    if (text.size() > kMappedRowLimit || it.mappedBytes + text.size() > kMappedItemLimit) {
        it.mapped[i] = kScanned;
        return;
    }
    it.texts[i] = text;
    // All rows share one seps array: at[i] is where row i's separator positions begin and count[i]
    // how many it has, so a row "REF*EA*123" with '*' as separator adds positions 3 and 6 and
    // count 2.
    it.at[i] = static_cast<std::uint32_t>(it.seps.size());
    const char sep = delims_.elem;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == sep) it.seps.push_back(static_cast<std::uint32_t>(k));
    it.count[i] = static_cast<std::uint32_t>(it.seps.size() - it.at[i]);
    it.mappedBytes += text.size();
    it.mapped[i] = kMapped;
}

std::uint64_t FieldReader::storeKey(std::size_t r) const {
    return segmentKey(store_.segId(r));
}

bool FieldReader::sameLongId(std::size_t r, const SegmentId& s) const {
    return store_.segId(r) == s.text;
}

bool FieldReader::isLevel(std::size_t r) const {
    return store_.kind(r) == SegKind::HL;
}

std::string_view FieldReader::scannedElement(std::size_t r, std::size_t n) const {
    // Element 0 is the segment identifier itself; other elements are read from the raw text.
    return n == 0 ? store_.segId(r) : x12::element(store_.segText(r), n, delims_.elem);
}

namespace {

// Equal texts compared byte by byte: qualifiers and codes are a few bytes, fewer than a call of memcmp is worth.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

bool FieldReader::qualifies(std::size_t r, std::string_view qual) const {
    // An empty qualifier accepts every row.
    if (qual.empty()) return true;
    const std::string_view first = elementOf(r, 1);
    if (layout_.qualifiers == QualifierMatch::Exact) return sameText(first, qual);
    // Without Exact matching the qualifier need only be a prefix of the first element: qualifier
    // "DK" accepts "DK1".
    return first.size() >= qual.size() && sameText(first.substr(0, qual.size()), qual);
}

bool FieldReader::holds(std::size_t r, const Condition& cond) const {
    if (!cond.element) return true;
    const std::string_view v = elementOf(r, cond.element), values = cond.values;
    // One of the comma-separated values (an empty one included) equals the element.
    std::size_t start = 0;
    // i runs up to values.size() inclusive so the value after the last comma is tested too; "A,,B"
    // tests "A", "" and "B", so an empty element can match.
    for (std::size_t i = 0; i <= values.size(); ++i) {
        if (i < values.size() && values[i] != ',') continue;
        if (sameText(values.substr(start, i - start), v)) return true;
        start = i + 1;
    }
    return false;
}

std::string_view FieldReader::fieldOf(std::size_t r, std::size_t element, std::size_t sub) const {
    std::string_view e = elementOf(r, element);
    // Sub-element 0 means the whole element.
    return sub == 0 ? e : x12::piece(e, delims_.sub, sub);
}

std::string_view FieldReader::qualifierOf(const Source& s) {
    // Only a source with a 5010 qualifier depends on the interchange version; the answer is cached
    // per item.
    if (s.qual5010.empty()) return s.qual;
    if (item_.is5010 < 0) {
        // The interchange that holds the item is the last ISA at or before the item's first row.
        std::size_t isa = 0;
        if (lookup_ == Lookup::Indexed) {
            ensureIndex();
            auto it = std::upper_bound(isaRows_.begin(), isaRows_.end(), item_.first);
            if (it != isaRows_.begin()) isa = *(it - 1);
        } else {
            // Walks back from the item's first row; an item with first row 0 has no interchange.
            for (std::size_t r = std::min(item_.first, store_.size()); r >= 1 && !isa; --r)
                if (store_.kind(r) == SegKind::ISA) isa = r;
        }
        // The version is element 12 of that ISA; an item with no ISA before it counts as not 5010.
        item_.is5010 = isa && elementOf(isa, 12) == "00501";
    }
    return item_.is5010 ? s.qual5010 : s.qual;
}

// Built once per reader in one pass, both lists ascending for upper_bound: runChanges_ holds each
// row whose run number differs from the row before (row 1 included), isaRows_ every ISA row.
void FieldReader::ensureIndex() {
    if (indexed_) return;
    indexed_ = true;
    for (std::size_t r = 1; r <= store_.size(); ++r) {
        if (r == 1 || store_.num(r, layout_.runs) != store_.num(r - 1, layout_.runs)) runChanges_.push_back(r);
        if (store_.kind(r) == SegKind::ISA) isaRows_.push_back(r);
    }
}

void FieldReader::ensureRun() {
    // A known run always ends past its first row, so a nonzero runEnd means it was already found
    // for this item.
    if (item_.runEnd || item_.first == 0 || item_.first > store_.size()) return;
    const std::size_t first = item_.first;
    if (lookup_ == Lookup::Indexed) {
        ensureIndex();
        auto it = std::upper_bound(runChanges_.begin(), runChanges_.end(), first);
        // runChanges_ starts with row 1 and first is at least 1, so it never equals begin();
        // starts 1, 7 and 12 with first 9 give the run 7 to 12.
        item_.runStart = *(it - 1);
        item_.runEnd = it == runChanges_.end() ? store_.size() + 1 : *it;
    } else {
        const std::int64_t p = store_.num(first, layout_.runs);
        std::size_t start = first;
        while (start > 1 && store_.num(start - 1, layout_.runs) == p) --start;
        std::size_t end = first + 1;
        while (end <= store_.size() && store_.num(end, layout_.runs) == p) ++end;
        item_.runStart = start;
        item_.runEnd = end;
    }
    // The run is clipped to the rows the reader may search.
    item_.runEnd = std::min(item_.runEnd, limit_);
}

// The anchor of the item's run: after the first level row of the run, still inside the run.
std::size_t FieldReader::runAnchor(const SegmentId& seg, std::string_view qual) {
    ensureRun();
    std::size_t r = item_.runStart;
    // runStart 0 means the item has no run.
    if (!r) return 0;
    while (r < item_.runEnd && !isLevel(r)) ++r;
    for (++r; r < item_.runEnd; ++r)
        if (is(r, seg) && qualifies(r, qual)) return r;
    return 0;
}

void FieldReader::ensureZone(std::int64_t occurrence) {
    // Lines are listed once per occurrence; asking for another occurrence rebuilds the list.
    if (item_.zoneOccurrence == occurrence) return;
    item_.zoneOccurrence = occurrence;
    item_.lines.clear();
    std::size_t from = item_.first, to = item_.end;
    if (!layout_.occurrence.text.empty()) {
        const auto& occ = item_.occurrences;
        // An occurrence outside 1 to the number of occurrence rows leaves the list empty, as does
        // any occurrence but 1 when the layout has no occurrence segment.
        if (occurrence < 1 || static_cast<std::size_t>(occurrence) > occ.size()) return;
        // The zone runs from the row after the k-th occurrence row up to and including the next one.
        const std::size_t k = static_cast<std::size_t>(occurrence);
        from = occ[k - 1] + 1;
        // Occurrence rows 10 and 20 in an item ending at 30 give occurrence 1 rows 11 to 20 and
        // occurrence 2 rows 21 to 29.
        to = k < occ.size() ? occ[k] + 1 : item_.end;
    } else if (occurrence != 1) {
        return;
    }
    std::int64_t count = 0;
    for (std::size_t r = from; r < to; ++r) {
        if (!is(r, layout_.line)) continue;
        ++count;
        // ByValue takes the number from the line's first element; otherwise lines are numbered 1,
        // 2, 3 in zone order.
        item_.lines.emplace_back(r,
                                 layout_.lineNumbers == LineNumbers::ByValue ? leadingNumber(elementOf(r, 1)) : count);
    }
}

// ---- searches

std::size_t FieldReader::followerAfter(std::size_t anchor, const SegmentId& anchorSeg, bool stopAtAnchor,
                                       const SegmentId& follower, std::string_view followerQual, std::size_t end,
                                       const Condition& cond, std::int64_t nth,
                                       std::span<const SegmentId> stops) const {
    // Inside the item, a follower its rows lack is found nowhere.
    if (anchor >= item_.first && end <= item_.end && !itemMayHave(follower)) return 0;
    // nth counts followers that pass qualifier and condition: nth 2 returns the second such row.
    std::int64_t seen = 0;
    // The chained path applies only when the anchor and end lie inside the item and nothing but
    // end can stop the walk.
    if (!stopAtAnchor && item_.chained && anchor >= item_.first && anchor < item_.end && end <= item_.end &&
        stops.empty()) {
        // A walk to the end of the item visits the follower's rows only. (A walk that the next anchor ends, such as
        // one service line's, is short: it reads its few rows.)
        for (std::uint32_t i = firstWithKey(follower.key, anchor - item_.first + 1); i != kNoRow;
             i = item_.nextSame[i]) {
            const std::size_t r = item_.first + i;
            if (r >= end) return 0;
            // Rows with the long key share it, so the full identifier text is compared.
            if (follower.key == kLongKey && !sameLongId(r, follower)) continue;
            if (qualifies(r, followerQual) && holds(r, cond) && ++seen >= nth) return r;
        }
        return 0;
    }
    // The plain walk returns 0 at end, at the next anchor row when stopAtAnchor, or at any row of
    // a stop segment.
    for (std::size_t r = anchor + 1; r < end; ++r) {
        if (stopAtAnchor && is(r, anchorSeg)) return 0;
        for (const SegmentId& stop : stops)
            if (is(r, stop)) return 0;
        if (is(r, follower) && qualifies(r, followerQual) && holds(r, cond) && ++seen >= nth) return r;
    }
    return 0;
}

std::size_t FieldReader::itemAnchor(const SegmentId& seg, std::string_view qual, std::int64_t occurrence,
                                    const Condition& cond) const {
    if (!item_.start || !itemMayHave(seg)) return 0;
    // The first occurrence-1 rows of seg are skipped whatever their qualifier; from the
    // occurrence-th on, the first row passing qualifier and condition is returned: with REF rows
    // EA, EA, BB, occurrence 2 and qualifier BB, the third row is found.
    std::int64_t counter = 1;
    if (item_.chained) {
        // The chain is entered at the item's start row, so rows before the start level are not
        // counted.
        for (std::uint32_t i = firstWithKey(seg.key, item_.start - item_.first); i != kNoRow; i = item_.nextSame[i]) {
            const std::size_t r = item_.first + i;
            if (seg.key == kLongKey && !sameLongId(r, seg)) continue;
            if (counter < occurrence) {
                ++counter;
                continue;
            }
            if (counter == occurrence && qualifies(r, qual) && holds(r, cond)) return r;
        }
        return 0;
    }
    for (std::size_t r = item_.start; r < item_.end; ++r) {
        if (!is(r, seg)) continue;
        if (counter < occurrence) {
            ++counter;
            continue;
        }
        if (counter == occurrence && qualifies(r, qual) && holds(r, cond)) return r;
    }
    return 0;
}

std::size_t FieldReader::firstAnchor(const SegmentId& seg, std::string_view qual) const {
    for (std::size_t r = 1; r < limit_; ++r)
        if (is(r, seg) && qualifies(r, qual)) return r;
    return 0;
}

std::size_t FieldReader::searchFile(const FieldRow& row, const Source& s, std::string_view qual) const {
    std::size_t anchor = 0;
    bool known = false;
    // A scan's result, a miss (row 0) included, is kept under everything that steers the scan, so
    // later items reuse it.
    for (const FileAnchor& a : fileAnchors_) {
        if (a.key == s.anchor.key && a.text == s.anchor.text && a.qual == qual &&
            a.condElement == s.anchorCond.element && a.condValues == s.anchorCond.values && a.bound == row.bound) {
            anchor = a.row;
            known = true;
            break;
        }
    }
    if (!known) {
        std::int64_t levels = 1;
        for (std::size_t r = 1; r < limit_ && !anchor; ++r) {
            // levels starts at 1 and rises at each HL; the scan stops at the HL that makes it
            // exceed bound, so bound 1 stops at the first HL and bound 2 at the second.
            if (row.bound && isLevel(r) && ++levels > row.bound) break;
            if (is(r, s.anchor) && qualifies(r, qual) && holds(r, s.anchorCond)) anchor = r;
        }
        fileAnchors_.push_back(
            {s.anchor.key, s.anchor.text, qual, s.anchorCond.values, s.anchorCond.element, row.bound, anchor});
    }
    // An anchor whose guard element is empty gives nothing.
    if (!anchor || (row.anchorGuard && elementOf(anchor, row.anchorGuard).empty())) return 0;
    if (s.follower.text.empty()) return anchor;
    // The follower walk is not bounded by level rows.
    return followerAfter(anchor, s.anchor, !qual.empty(), s.follower, s.followerQual, limit_, s.followerCond, 1,
                         row.stops);
}

std::size_t FieldReader::searchFileNth(const Source& s, std::string_view qual, std::int64_t n) const {
    // n below 1 never matches, so it gives 0.
    std::int64_t seen = 0;
    for (std::size_t r = 1; r < limit_; ++r)
        if (is(r, s.anchor) && qualifies(r, qual) && holds(r, s.anchorCond) && ++seen == n) return r;
    return 0;
}

std::size_t FieldReader::searchItemBlock(const Source& s, std::string_view qual, std::int64_t n) const {
    // The block of anchors that opens the item: counting stops at the first line and, once an anchor was seen, at
    // the first row of another segment.
    if (!item_.start || n < 1 || !itemMayHave(s.anchor)) return 0;
    std::int64_t seen = 0;
    for (std::size_t r = item_.start; r < item_.end; ++r) {
        if (!layout_.line.text.empty() && is(r, layout_.line)) return 0;
        if (!is(r, s.anchor)) {
            if (seen) return 0;
            continue;
        }
        // The n-th anchor of the block decides alone: if it fails qualifier or condition, no later
        // row is tried.
        if (++seen == n) return qualifies(r, qual) && holds(r, s.anchorCond) ? r : 0;
    }
    return 0;
}

std::size_t FieldReader::searchFileRepeat(const Source& s, std::string_view qual, std::int64_t n) const {
    // Counts followers after the file's first qualifying anchor, up to the next level row.
    std::size_t r = firstAnchor(s.anchor, qual);
    if (!r) return 0;
    std::int64_t repeats = 0;
    for (++r; r < limit_; ++r) {
        if (isLevel(r)) return 0;
        if (is(r, s.follower) && ++repeats == n) return r;
    }
    return 0;
}

std::size_t FieldReader::searchItem(const Source& s, std::string_view qual, std::int64_t occurrence,
                                    bool stopAtSameAnchor) const {
    const std::size_t anchor = itemAnchor(s.anchor, qual, occurrence, s.anchorCond);
    if (!anchor || s.follower.text.empty()) return anchor;
    // Without stopAtSameAnchor, or without a qualifier, the common walk is used.
    if (!stopAtSameAnchor || qual.empty())
        return followerAfter(anchor, s.anchor, !qual.empty(), s.follower, s.followerQual, item_.end, s.followerCond);
    // Only the next anchor of the same kind ends the walk: the follower may itself be a row of the anchor's segment.
    for (std::size_t r = anchor + 1; r < item_.end; ++r) {
        if (is(r, s.anchor) && qualifies(r, qual)) return 0;
        if (is(r, s.follower) && qualifies(r, s.followerQual) && holds(r, s.followerCond)) return r;
    }
    return 0;
}

std::size_t FieldReader::searchItemChain(const Source& s, std::string_view qual) const {
    // The chain starts at the item's first anchor, whatever the occurrence.
    std::size_t anchor = item_.first;
    while (anchor < item_.end && !(is(anchor, s.anchor) && qualifies(anchor, qual))) ++anchor;
    // The chain needs a qualifying anchor in the item, then a follower after it; the result is the
    // first row of s.second after that follower.
    if (anchor >= item_.end) return 0;
    std::size_t r = followerAfter(anchor, s.anchor, !qual.empty(), s.follower, s.followerQual, item_.end);
    if (!r) return 0;
    for (++r; r < item_.end; ++r)
        if (is(r, s.second)) return r;
    return 0;
}

std::size_t FieldReader::searchItemRepeat(const Source& s, std::string_view qual, std::int64_t occurrence,
                                          std::int64_t n) const {
    // Counting ends at the next anchor row of any qualifier.
    const std::size_t anchor = itemAnchor(s.anchor, qual, occurrence);
    if (!anchor) return 0;
    std::int64_t repeats = 0;
    for (std::size_t r = anchor + 1; r < item_.end; ++r) {
        if (is(r, s.anchor)) return 0;
        if (is(r, s.follower) && ++repeats == n) return r;
    }
    return 0;
}

std::size_t FieldReader::searchItemLettered(const Source& s, std::string_view qual, std::int64_t occurrence,
                                            int letter) const {
    // From the occurrence-th anchor row on, qualifying rows are counted until the letter-th one.
    if (!item_.start) return 0;
    std::int64_t counter = 1;
    int matched = 0;
    for (std::size_t r = item_.start; r < item_.end; ++r) {
        if (!is(r, s.anchor)) continue;
        if (counter < occurrence) {
            ++counter;
            continue;
        }
        if (counter == occurrence && qualifies(r, qual) && ++matched == letter) return r;
    }
    return 0;
}

std::size_t FieldReader::lineAnchor(const FieldRow& row, std::int64_t occurrence, std::int64_t number, bool& first) {
    ensureZone(occurrence);
    // The first line of the zone serves a row without a line number; later lines then do not end the walk.
    first = row.line == LineChoice::First;
    // A fixed line choice replaces the number passed in with the row's own line number.
    if (row.line == LineChoice::Fixed) number = row.lineNumber;
    for (const auto& [r, n] : item_.lines)
        if (first || n == number) return r;
    return 0;
}

std::size_t FieldReader::searchLine(const FieldRow& row, const Source& s, std::int64_t occurrence, std::int64_t number,
                                    std::int64_t nth) {
    bool first = false;
    const std::size_t anchor = lineAnchor(row, occurrence, number, first);
    if (!anchor || s.follower.text.empty()) return anchor;
    // A numbered line's walk ends at the next anchor; the first-line walk does not.
    return followerAfter(anchor, s.anchor, !first, s.follower, s.followerQual, item_.end, s.followerCond, nth);
}

void FieldReader::searchSources(const ResolvedField& f, const Source* first, std::size_t count, std::int64_t occurrence,
                                std::int64_t line, std::size_t* rows) {
    // The same anchor and the same follower rows for every source: the walk is made once and each follower row is
    // tested against every source's condition, so each source gets the row its own walk would have found.
    const FieldRow& row = *f.row;
    const Source& s = *first;
    // Every row starts at 0, the answer for a source whose follower is never found.
    std::fill(rows, rows + count, std::size_t{0});
    std::size_t anchor = 0;
    bool stopAtAnchor = false;
    std::int64_t nth = 1;
    const std::string_view qual = qualifierOf(s);
    if (row.search == SearchKind::Item) {
        anchor = itemAnchor(s.anchor, qual, occurrence, s.anchorCond);
        stopAtAnchor = !qual.empty();
    } else {
        bool firstLine = false;
        anchor =
            lineAnchor(row, occurrence, row.line == LineChoice::Caller && f.number <= 0 ? line : f.number, firstLine);
        stopAtAnchor = !firstLine;
        nth = f.repeat;
    }
    if (!anchor || !itemMayHave(s.follower)) return;
    // seen counts each source's matches separately, so count may not exceed kSharedWalk; open
    // counts sources still without a row and ends the walk once it reaches 0.
    std::int64_t seen[kSharedWalk] = {};
    std::size_t open = count;
    for (std::size_t r = anchor + 1; r < item_.end && open; ++r) {
        if (stopAtAnchor && is(r, s.anchor)) return;
        if (!is(r, s.follower) || !qualifies(r, s.followerQual)) continue;
        for (std::size_t i = 0; i < count; ++i) {
            if (rows[i] || !holds(r, first[i].followerCond) || ++seen[i] < nth) continue;
            rows[i] = r;
            --open;
        }
    }
}

std::size_t FieldReader::searchRun(const Source& s, std::string_view qual) {
    const std::size_t anchor = runAnchor(s.anchor, qual);
    if (!anchor || s.follower.text.empty()) return anchor;
    // The follower's qualifier is ignored and the walk passes later anchors, bounded only by the
    // run's end.
    return followerAfter(anchor, s.anchor, false, s.follower, {}, item_.runEnd);
}

std::size_t FieldReader::searchRunCoded(const FieldRow& row, const Source& s, std::string_view qual, std::int64_t n) {
    // Followers numbered in the order of the code list, each code counted once.
    const std::size_t anchor = runAnchor(s.anchor, qual);
    if (!anchor || n < 1 || !row.order) return 0;
    std::int64_t present = 0;
    // Each code counts at most once, by its first follower row before the next anchor: list A, B,
    // C with rows for C and A gives the A row for n 1 and the C row for n 2.
    for (const std::string& code : row.order->codes()) {
        for (std::size_t r = anchor + 1; r < item_.runEnd && !is(r, s.anchor); ++r) {
            if (is(r, s.follower) && elementOf(r, 1) == code) {
                if (++present == n) return r;
                break;
            }
        }
    }
    return 0;
}

std::size_t FieldReader::searchRunRepeat(const FieldRow& row, const Source& s, std::string_view qual, std::int64_t n) {
    const std::size_t anchor = runAnchor(s.anchor, qual);
    if (!anchor) return 0;
    std::int64_t repeats = 0;
    for (std::size_t r = anchor + 1; r < item_.runEnd; ++r) {
        // Counting ends at the next anchor, or at an HL of the row's stop level when one is set.
        if (is(r, s.anchor) || (isLevel(r) && !row.stopLevel.empty() && elementOf(r, 3) == row.stopLevel)) return 0;
        if (is(r, s.follower) && ++repeats == n) return r;
    }
    return 0;
}

std::size_t FieldReader::searchUnit(const Source& s, std::string_view qual) const {
    if (!item_.firstLevel) return 0;
    // The anchor is the first qualifying seg row after the item's first level row, anywhere in the
    // item.
    const std::size_t anchor = followerAfter(item_.firstLevel, s.anchor, false, s.anchor, qual, item_.end);
    if (!anchor || s.follower.text.empty()) return anchor;
    return followerAfter(anchor, s.anchor, false, s.follower, {}, item_.end);
}

std::size_t FieldReader::searchUnitRepeat(const Source& s, std::string_view qual, std::int64_t n) const {
    if (!item_.firstLevel) return 0;
    const std::size_t anchor = followerAfter(item_.firstLevel, s.anchor, false, s.anchor, qual, item_.end);
    if (!anchor) return 0;
    std::int64_t repeats = 0;
    for (std::size_t r = anchor + 1; r < item_.end; ++r) {
        // Repeats are counted only up to the next level row.
        if (isLevel(r)) return 0;
        if (is(r, s.follower) && ++repeats == n) return r;
    }
    return 0;
}

std::string_view FieldReader::readSource(const ResolvedField& f, const Source& s, std::int64_t occurrence,
                                         std::int64_t line) {
    return readAt(f, s, searchSource(f, s, occurrence, line));
}

std::size_t FieldReader::searchSource(const ResolvedField& f, const Source& s, std::int64_t occurrence,
                                      std::int64_t line) {
    const FieldRow& row = *f.row;
    const std::string_view qual = qualifierOf(s);
    std::size_t r = 0;
    switch (row.search) {
        // OccurrenceSum rows are summed by evaluate before any search, so no row is found here.
        case SearchKind::Empty:
        case SearchKind::OccurrenceSum:
            return 0;
        case SearchKind::File:
            r = searchFile(row, s, qual);
            break;
        case SearchKind::FileRepeat:
            r = searchFileRepeat(s, qual, f.number);
            break;
        case SearchKind::Item:
            r = searchItem(s, qual, occurrence, row.stopAtSameAnchor);
            break;
        case SearchKind::ItemChain:
            r = searchItemChain(s, qual);
            break;
        case SearchKind::ItemRepeat:
            r = searchItemRepeat(s, qual, occurrence, f.number);
            break;
        case SearchKind::ItemLettered:
            r = searchItemLettered(s, qual, occurrence, f.letter);
            break;
        case SearchKind::Line:
            // A caller's-line row reads the line its suffix names, else the caller's.
            r = searchLine(row, s, occurrence, row.line == LineChoice::Caller && f.number <= 0 ? line : f.number,
                           f.repeat);
            break;
        case SearchKind::FileNth:
            r = searchFileNth(s, qual, f.number);
            break;
        case SearchKind::ItemBlock:
            r = searchItemBlock(s, qual, f.number);
            break;
        case SearchKind::Run:
            r = searchRun(s, qual);
            break;
        case SearchKind::RunCoded:
            r = searchRunCoded(row, s, qual, f.number);
            break;
        case SearchKind::RunRepeat:
            r = searchRunRepeat(row, s, qual, f.number);
            break;
        case SearchKind::Unit:
            r = searchUnit(s, qual);
            break;
        case SearchKind::UnitRepeat:
            r = searchUnitRepeat(s, qual, f.number);
            break;
    }
    return r;
}

std::string_view FieldReader::readAt(const ResolvedField& f, const Source& s, std::size_t r) const {
    const FieldRow& row = *f.row;
    // A row whose guard element is empty gives nothing.
    if (!r || (row.valueGuard && elementOf(r, row.valueGuard).empty())) return {};
    const bool elementFromSuffix = row.suffix == SuffixKind::TwoDigits || row.suffix == SuffixKind::LetterNumber;
    std::size_t element = elementFromSuffix ? static_cast<std::size_t>(f.composite) : s.element;
    // TwoDigits and LetterNumber suffixes take the element from the field name; with triples each
    // later triple moves three elements on, at most 99 steps, so triple 3 of element 2 reads
    // element 8.
    if (row.triples && f.triple > 1) element += 3 * static_cast<std::size_t>(std::min<std::int64_t>(f.triple - 1, 99));
    const std::size_t sub = row.suffix == SuffixKind::SubElement ? static_cast<std::size_t>(f.number) : s.sub;
    return fieldOf(r, element, sub);
}

std::string FieldReader::occurrenceSum(const Source& s) const {
    DecimalSum sum;
    // One occurrence when the layout has none; missing anchors add nothing, and the total is
    // returned even when zero.
    const std::size_t count = layout_.occurrence.text.empty() ? 1 : item_.occurrences.size();
    for (std::size_t k = 1; k <= count; ++k) {
        const std::size_t r = itemAnchor(s.anchor, s.qual, static_cast<std::int64_t>(k));
        if (r) sum.add(fieldOf(r, s.element, s.sub));
    }
    return sum.text();
}

std::string FieldReader::transform(const ResolvedField& f, std::string_view raw) const {
    const FieldRow& row = *f.row;
    switch (row.transform) {
        case Transform::None:
            return std::string(raw);
        case Transform::Codes:
            return row.codes ? row.codes->text(raw) : std::string(raw);
        case Transform::Describe:
            return row.list ? row.list->describe(raw) : std::string();
        case Transform::Listed:
            return row.list ? row.list->listed(raw) : std::string();
        case Transform::DollarsCents:
            return dollarsAndCents(raw);
        case Transform::FirstDate:
            return spacedFirstDate(raw);
        case Transform::SecondDate:
            return spacedSecondDate(raw);
        case Transform::SlashedDate:
            return slashedDate(raw);
        case Transform::Diagnosis:
            return spacedDiagnosis(raw);
        case Transform::Pieces: {
            std::string out;
            // The listed sub-element pieces are joined in row order with no separator between
            // them.
            for (std::uint16_t p : row.pieces) out.append(x12::piece(raw, delims_.sub, p));
            return out;
        }
        case Transform::Range:
            // rangeStart counts from 1: start 3 and length 2 of "ABCDEF" give "CD"; 0 keeps the
            // whole value and a start past the end gives empty.
            if (f.rangeStart == 0) return std::string(raw);
            if (f.rangeStart > raw.size()) return {};
            return std::string(raw.substr(f.rangeStart - 1, f.rangeLength));
    }
    return std::string(raw);
}

std::string FieldReader::evaluate(const ResolvedField& f, std::int64_t occurrence, std::int64_t line) {
    const FieldRow& row = *f.row;
    // A name whose suffix did not resolve has no value.
    if (!f.suffixOk) return {};
    // A row with a fixed occurrence ignores the caller's.
    if (row.occurrence) occurrence = row.occurrence;
    if (row.search == SearchKind::OccurrenceSum)
        return row.sources.empty() ? std::string() : occurrenceSum(row.sources[0]);
    if (!row.walks.empty()) return evaluateWalks(f, occurrence, line);
    if (row.sum) {
        // Every source adds its amount; a zero total names nothing.
        DecimalSum sum;
        for (const Source& s : row.sources) sum.add(readSource(f, s, occurrence, line));
        return sum.isZero() ? std::string() : sum.text();
    }
    // The first source with a non-empty value wins, and only it is transformed.
    for (const Source& s : row.sources) {
        const std::string_view raw = readSource(f, s, occurrence, line);
        if (!raw.empty()) return transform(f, raw);
    }
    // Nothing found: a code-text table may still name the absence.
    if (row.transform == Transform::Codes && row.codes) return row.codes->text({});
    return {};
}

std::string FieldReader::evaluateWalks(const ResolvedField& f, std::int64_t occurrence, std::int64_t line) {
    // Runs of sources that share one walk (the six triples of a CAS, each with its reason code) are searched
    // together; the value is still the first source's that finds one, or the sum of all.
    const FieldRow& row = *f.row;
    std::size_t rows[kSharedWalk];
    DecimalSum sum;
    std::size_t i = 0;
    // Each walks entry is a count of consecutive sources; i is the first source of the current
    // run.
    for (const std::uint8_t count : row.walks) {
        if (count == 1) {
            // A single source goes through searchSource, so every search kind serves it; a shared
            // walk covers only item and line walks.
            rows[0] = searchSource(f, row.sources[i], occurrence, line);
        } else {
            searchSources(f, &row.sources[i], count, occurrence, line, rows);
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::string_view raw = readAt(f, row.sources[i + k], rows[k]);
            if (row.sum) {
                sum.add(raw);
            } else if (!raw.empty()) {
                return transform(f, raw);
            }
        }
        i += count;
    }
    if (row.sum) return sum.isZero() ? std::string() : sum.text();
    if (row.transform == Transform::Codes && row.codes) return row.codes->text({});
    return {};
}

// ---- entry points

std::string FieldReader::fileValue(const ResolvedField& field) {
    if (!field.row) return {};
    const SearchKind k = field.row->search;
    if (k != SearchKind::File && k != SearchKind::FileRepeat) return {};
    return evaluate(field, 1, 0);
}

std::size_t FieldReader::occurrenceCount(std::int64_t item) {
    if (!selectItem(item)) return 0;
    // An item without occurrence rows in its layout counts as one occurrence; an unselectable item
    // as none.
    return layout_.occurrence.text.empty() ? 1 : item_.occurrences.size();
}

std::size_t FieldReader::countInItem(std::int64_t item, std::span<const SegmentId> ids) {
    if (!selectItem(item)) return 0;
    // Rows are counted by key alone, without comparing identifier text.
    return static_cast<std::size_t>(std::count_if(item_.keys.begin(), item_.keys.end(), [&](std::uint64_t k) {
        return std::any_of(ids.begin(), ids.end(), [k](const SegmentId& id) { return id.key == k; });
    }));
}

}  // namespace edi::fields
