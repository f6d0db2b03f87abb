#pragma once
// The evaluation of named fields over a loaded file: one search per search kind, run for the rows of one item and
// one occurrence, then the row's translation or form. The reader keeps what it learned about the current item (its
// rows, start row, occurrences and the lines of one zone) and, when indexed, where each run and each interchange
// begins; its answers are those of plain scans over the store.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields/field_table.h"
#include "x12/segment_store.h"

namespace edi::fields {

class FieldReader {
  public:
    // Indexed: runs and interchanges are found through indexes built on first use (for many lookups);
    // Walk: found by walking back from the item (for a single lookup).
    enum class Lookup { Indexed, Walk };

    // A reader over `store` and its item `index` (entry i is the first row of item i) for items shaped as `layout`
    // says; rows from `rowCount` on are never examined. The store, the index and the layout must outlive the reader.
    FieldReader(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                x12::Delims delims, const ItemLayout& layout, Lookup lookup = Lookup::Indexed);

    // The value of a resolved field for occurrence `occurrence` of `item` ("" for an item of 0 or less, an unknown
    // name or a suffix that leaves nothing to read); `line` is the line read by rows that take the caller's line.
    std::string value(const ResolvedField& field, std::int64_t item, std::int64_t occurrence, std::int64_t line = 0) {
        if (!field.row || ((item != item_.number || item <= 0) && !selectItem(item))) return {};
        return evaluate(field, occurrence, line);
    }

    // The value of a resolved field whose search reads the whole store (a file search), whatever item is current
    // and whether the store has items at all; "" for any other field.
    std::string fileValue(const ResolvedField& field);

    // Makes `item` (clamped to the last item) the current item; false for an item of 0 or less or an empty index.
    bool selectItem(std::int64_t item);
    // Number of occurrences of the item (rows of the layout's occurrence segment); 0 for an item of 0 or less.
    std::size_t occurrenceCount(std::int64_t item);
    // Number of the item's rows whose segment is one of `ids`.
    std::size_t countInItem(std::int64_t item, std::span<const SegmentId> ids);
    // Number of entries of the item index.
    std::size_t itemCount() const { return index_.size(); }

    // The anchor row of the item search in the current item: from its start row the first occurrence - 1 rows of
    // `seg` are passed over, whatever their qualifier; then the first `seg` with `qual`. 0 when none.
    std::size_t itemAnchor(const SegmentId& seg, std::string_view qual, std::int64_t occurrence,
                           const Condition& cond = {}) const;
    // The first row of the store that is `seg` with `qual`, or 0.
    std::size_t firstAnchor(const SegmentId& seg, std::string_view qual) const;
    // Element `n` of row `r` (0: the segment identifier).
    std::string_view elementOf(std::size_t r, std::size_t n) const;

  private:
    struct ItemRows {
        std::int64_t number = 0;
        std::size_t first = 0, end = 0;                           // the item's rows are [first, end)
        std::size_t start = 0;                                    // where item searches start, 0 when nowhere
        std::size_t firstLevel = 0;                               // its first level row, 0 when none
        std::vector<std::size_t> occurrences;                     // rows of the occurrence segment
        std::vector<std::uint64_t> keys;                          // identifier keys of its rows
        int is5010 = -1;                                          // interchange ISA12 "00501": -1 not yet known
        std::size_t runStart = 0, runEnd = 0;                     // its run [runStart, runEnd); 0 when not yet known
        std::int64_t zoneOccurrence = -1;                         // the occurrence whose lines are in `lines`
        std::vector<std::pair<std::size_t, std::int64_t>> lines;  // line rows of that zone with their numbers
        // Where the element separators of its rows are, found the first time an element of the row is read (an item
        // of which a listing reads two fields maps two rows): row first + i has texts[i] and its separators at
        // seps[at[i]] .. seps[at[i] + count[i] - 1]; mapped[i] is kUnmapped until then, kScanned for a row that is
        // not mapped (too long, or beyond what an item maps).
        mutable std::vector<std::string_view> texts;
        mutable std::vector<std::uint32_t> at, count;
        mutable std::vector<std::uint32_t> seps;
        mutable std::vector<std::uint8_t> mapped;
        mutable std::size_t mappedBytes = 0;
        std::uint64_t idBits =
            0;  // keyBit of the key of each of its rows: a search for a segment it lacks ends at once
        // The rows of each identifier, chained: idKeys holds its distinct keys (at most kChainedKeys), idFirst the
        // offset of the first row of each, nextSame the offset of the next row with the same key (kNoRow at the
        // last). `chained` is false when the item has more distinct identifiers than that; searches then scan.
        bool chained = true;
        std::vector<std::uint64_t> idKeys;
        std::vector<std::uint32_t> idFirst, idLast, nextSame;
    };
    static constexpr std::uint32_t kNoRow = ~std::uint32_t{0};
    static constexpr std::size_t kSharedWalk = 8;  // sources searched in one walk at most (as FieldRow::walks)
    static constexpr std::size_t kChainedKeys = 32;
    // The offset (row - first) of the first row of the current item at or after offset `from` whose key is `key`;
    // kNoRow when there is none. Only for a chained item.
    std::uint32_t firstWithKey(std::uint64_t key, std::size_t from) const;
    // Adds row offset i with key k to the chains of the current item.
    void chainRow(std::uint32_t i, std::uint64_t k);
    // One bit of 64 for an identifier key.
    static std::uint64_t keyBit(std::uint64_t key) { return std::uint64_t{1} << ((key * 0x9E3779B97F4A7C15ull) >> 58); }
    // False when no row of the current item has the identifier of `s` (true is a maybe).
    bool itemMayHave(const SegmentId& s) const { return item_.idBits & keyBit(s.key); }
    // Makes `it` the empty record of `item`, keeping the memory of its lists for the next item.
    static void resetItem(ItemRows& it, std::int64_t item);
    // Records where the element separators of row `r`, the next row of the current item, are.
    void mapRow(std::size_t i) const;
    static constexpr std::uint8_t kUnmapped = 0, kMapped = 1, kScanned = 2;

    static constexpr std::uint64_t kLongKey = ~std::uint64_t{0};
    // The identifier key of row r: the item's rows have theirs at hand, other rows are read from the store.
    std::uint64_t key(std::size_t r) const;
    std::uint64_t storeKey(std::size_t r) const;
    bool is(std::size_t r, const SegmentId& s) const;
    bool sameLongId(std::size_t r, const SegmentId& s) const;
    std::string_view scannedElement(std::size_t r, std::size_t n) const;
    bool isLevel(std::size_t r) const;
    bool qualifies(std::size_t r, std::string_view qual) const;
    bool holds(std::size_t r, const Condition& cond) const;
    std::string_view fieldOf(std::size_t r, std::size_t element, std::size_t sub) const;
    std::string_view qualifierOf(const Source& s);
    std::size_t followerAfter(std::size_t anchor, const SegmentId& anchorSeg, bool stopAtAnchor,
                              const SegmentId& follower, std::string_view followerQual, std::size_t end,
                              const Condition& cond = {}, std::int64_t nth = 1,
                              std::span<const SegmentId> stops = {}) const;
    void ensureZone(std::int64_t occurrence);
    void ensureRun();
    void ensureIndex();
    std::size_t runAnchor(const SegmentId& seg, std::string_view qual);

    std::string evaluate(const ResolvedField& f, std::int64_t occurrence, std::int64_t line);
    std::string evaluateWalks(const ResolvedField& f, std::int64_t occurrence, std::int64_t line);
    std::string_view readSource(const ResolvedField& f, const Source& s, std::int64_t occurrence, std::int64_t line);
    // The row a source's search finds (0: none), and the value it reads there.
    std::size_t searchSource(const ResolvedField& f, const Source& s, std::int64_t occurrence, std::int64_t line);
    std::string_view readAt(const ResolvedField& f, const Source& s, std::size_t r) const;
    // Sources [first, first + count) of an Item or Line row that walk from one anchor to one follower segment and
    // differ only in their follower's condition and their element (FieldRow::walks): the row each finds, in one walk.
    void searchSources(const ResolvedField& f, const Source* first, std::size_t count, std::int64_t occurrence,
                       std::int64_t line, std::size_t* rows);
    // The anchor row of a Line row's line (0: none); `first` says whether later lines end its walk.
    std::size_t lineAnchor(const FieldRow& row, std::int64_t occurrence, std::int64_t number, bool& first);
    std::size_t searchFile(const FieldRow& row, const Source& s, std::string_view qual) const;
    std::size_t searchFileRepeat(const Source& s, std::string_view qual, std::int64_t n) const;
    std::size_t searchItem(const Source& s, std::string_view qual, std::int64_t occurrence,
                           bool stopAtSameAnchor = false) const;
    std::size_t searchItemChain(const Source& s, std::string_view qual) const;
    std::size_t searchItemRepeat(const Source& s, std::string_view qual, std::int64_t occurrence, std::int64_t n) const;
    std::size_t searchItemLettered(const Source& s, std::string_view qual, std::int64_t occurrence, int letter) const;
    std::size_t searchLine(const FieldRow& row, const Source& s, std::int64_t occurrence, std::int64_t number,
                           std::int64_t nth);
    std::size_t searchFileNth(const Source& s, std::string_view qual, std::int64_t n) const;
    std::size_t searchItemBlock(const Source& s, std::string_view qual, std::int64_t n) const;
    std::size_t searchRun(const Source& s, std::string_view qual);
    std::size_t searchRunCoded(const FieldRow& row, const Source& s, std::string_view qual, std::int64_t n);
    std::size_t searchRunRepeat(const FieldRow& row, const Source& s, std::string_view qual, std::int64_t n);
    std::size_t searchUnit(const Source& s, std::string_view qual) const;
    std::size_t searchUnitRepeat(const Source& s, std::string_view qual, std::int64_t n) const;
    std::string occurrenceSum(const Source& s) const;
    std::string transform(const ResolvedField& f, std::string_view raw) const;

    const x12::SegmentStore& store_;
    const std::vector<std::size_t>& index_;
    std::size_t limit_;  // rows below this are examined
    x12::Delims delims_;
    const ItemLayout& layout_;
    Lookup lookup_;
    ItemRows item_;
    // The anchors file searches found: the search reads the store from its first row, and several fields of one
    // anchor (the first PLB of a large file and its twenty elements) find it once.
    struct FileAnchor {
        std::uint64_t key;
        std::string_view text, qual, condValues;
        std::size_t condElement;
        std::int64_t bound;
        std::size_t row;
    };
    mutable std::vector<FileAnchor> fileAnchors_;
    bool indexed_ = false;
    std::vector<std::size_t> runChanges_;  // rows whose run numbering differs from the row before
    std::vector<std::size_t> isaRows_;
};

// The lookups of every search, inline: a search tests a few rows for each of the many fields of an item.

inline std::uint64_t FieldReader::key(std::size_t r) const {
    const std::size_t i = r - item_.first;
    return i < item_.keys.size() ? item_.keys[i] : storeKey(r);
}

inline bool FieldReader::is(std::size_t r, const SegmentId& s) const {
    return key(r) == s.key && (s.key != kLongKey || sameLongId(r, s));
}

inline std::string_view FieldReader::elementOf(std::size_t r, std::size_t n) const {
    const std::size_t i = r - item_.first;
    if (n != 0 && i < item_.mapped.size()) {
        if (item_.mapped[i] == kUnmapped) mapRow(i);
        if (item_.mapped[i] == kMapped) {
            // Element n lies between separators n and n + 1 (or the end of the text), as x12::element reads it.
            const std::size_t begin = item_.at[i], count = item_.count[i];
            if (n > count) return {};
            const std::string_view text = item_.texts[i];
            const std::size_t from = item_.seps[begin + n - 1] + 1;
            const std::size_t to = n < count ? item_.seps[begin + n] : text.size();
            return std::string_view(text.data() + from, to - from);
        }
    }
    return scannedElement(r, n);
}

}  // namespace edi::fields
