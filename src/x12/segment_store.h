#pragma once
// The segment store: the in-memory form of a loaded X12 file. Rows are numbered from 1; each row has the thirteen
// fields seg_id, seg_text, level, loop_id, seg_note, elem_note, reserved, set_item, seg_pos, file_item, ichg_item,
// provider_no and delims. Texts are views into one shared, immutable copy of the file; numbers are held as numbers
// with a separate "empty" value; notes are allocated only when written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/large_memory.h"

namespace edi::x12 {

// The "empty" value of a numeric field (shown as "").
inline constexpr std::int64_t kEmpty = INT64_MIN;

// The three delimiters of a file.
struct Delims {
    char term = ' ';  // segment terminator
    char elem = ' ';  // element separator
    char sub = ' ';   // sub-element separator
};

// The segment identifiers the numbering and the queries look for, recognised once when a row gets its identifier.
enum class SegKind : std::uint8_t { Other, ISA, GS, ST, SE, GE, IEA, HL, CLP, NM1, AK3, AK4, IK3, IK4, MSG };

// The kind of an identifier (exact match).
SegKind segKindOf(std::string_view id);

// The numeric fields of a row, by the name the system uses.
enum class NumField { Level, SetItem, SegPos, FileItem, IchgItem, ProviderNo };

class SegmentStore {
  public:
    SegmentStore() = default;

    // A store of `rows` rows sharing `text`, every field empty and every note list {""}.
    SegmentStore(std::shared_ptr<const TextBuffer> text, std::size_t rows, Delims delims);

    // Number of rows (n).
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // The file's delimiters (the `delims` field of every row).
    const Delims& delims() const { return delims_; }
    // False for the one-row store of a missing file, whose delims field is empty too.
    bool hasDelims() const { return hasDelims_; }
    void setHasDelims(bool on) { hasDelims_ = on; }

    // seg_id of row r: the text before the first element separator without leading blanks, tabs, CR and LF and
    // without trailing blanks; "" when the row has no identifier.
    std::string_view segId(std::size_t r) const;
    // The kind of row r's identifier.
    SegKind kind(std::size_t r) const { return static_cast<SegKind>(row(r).kind); }

    // seg_text of row r: the whole segment as read, without its terminator; "" until the terminator was read.
    std::string_view segText(std::size_t r) const;
    // seg_text of row r as screens and reports show it: without the line breaks and indentation that precede the
    // segment in the file (most files put a line break after each terminator; the store keeps those bytes).
    std::string_view displayText(std::size_t r) const;
    // loop_id of row r.
    std::string_view loopId(std::size_t r) const { return loops_[row(r).loop]; }

    // A numeric field of row r; kEmpty when empty.
    std::int64_t num(std::size_t r, NumField f) const;
    // A numeric field of row r as the decimal text the system shows ("" when empty).
    std::string numText(std::size_t r, NumField f) const;
    // A numeric field read as a number the way the system compares it: empty reads as 0.
    std::int64_t value(std::size_t r, NumField f) const {
        std::int64_t v = num(r, f);
        return v == kEmpty ? 0 : v;
    }
    void setNum(std::size_t r, NumField f, std::int64_t v);

    std::int64_t level(std::size_t r) const { return num(r, NumField::Level); }
    std::int64_t setItem(std::size_t r) const { return num(r, NumField::SetItem); }
    std::int64_t segPos(std::size_t r) const { return num(r, NumField::SegPos); }
    std::int64_t fileItem(std::size_t r) const { return num(r, NumField::FileItem); }
    std::int64_t ichgItem(std::size_t r) const { return num(r, NumField::IchgItem); }
    std::int64_t providerNo(std::size_t r) const { return num(r, NumField::ProviderNo); }

    // Sets loop_id of row r.
    void setLoopId(std::size_t r, std::string_view loop);
    // Replaces seg_text of row r (the identifier is then taken from the new text).
    void setSegText(std::size_t r, std::string_view text);

    // seg_note / elem_note of row r (entry 1 of each is the note; {""} when none was written).
    const std::vector<std::string>& segNote(std::size_t r) const;
    const std::vector<std::string>& elemNote(std::size_t r) const;
    void setSegNote(std::size_t r, std::vector<std::string> note);
    void setElemNote(std::size_t r, std::vector<std::string> note);

    // Element n (n >= 1) of row r's text.
    std::string_view element(std::size_t r, std::size_t n) const;

    // Appends a copy of row r of `source` (all thirteen fields). Both stores must share the same text.
    void appendRowFrom(const SegmentStore& source, std::size_t r);
    // An empty store that shares this store's text, delimiters and loop names, ready for appendRowFrom.
    SegmentStore derived() const;

    // Bytes held by the store: the shared text, the rows and whatever notes and replaced texts were written.
    std::size_t memoryBytes() const;

    // The shared file text the rows refer to.
    const std::shared_ptr<const TextBuffer>& text() const { return text_; }

    // --- used by the loader
    struct Row {
        std::uint64_t textOff = 0;      // first byte of the segment's accumulated text in the shared text
        std::uint32_t textLen = 0;      // length of seg_text
        std::uint32_t sepOff = kNoSep;  // offset of the first element separator from textOff; kNoSep: no seg_id
        std::int32_t level = kEmpty32;
        std::int32_t setItem = kEmpty32, fileItem = kEmpty32, ichgItem = kEmpty32, providerNo = kEmpty32;
        std::int64_t segPos = kEmpty;
        std::uint32_t note = 0;  // 0: no notes written; else 1 + index into notes_
        std::uint8_t loop = 0;   // index into loops_ (0 is "")
        std::uint8_t flags = 0;  // kHasText, kOwnText
        std::uint8_t kind = 0;   // SegKind of the identifier
    };
    static constexpr std::uint32_t kNoSep = UINT32_MAX;
    static constexpr std::int32_t kEmpty32 = INT32_MIN;
    static constexpr std::uint8_t kHasText = 1;
    static constexpr std::uint8_t kOwnText = 2;  // text lives in own_[textOff] instead of the shared text

    Row& rowRef(std::size_t r) { return rows_[r - 1]; }
    const Row& row(std::size_t r) const { return rows_[r - 1]; }
    // Index of a loop name in this store's loop names (added when new).
    std::uint8_t loopIndex(std::string_view loop);
    // Drops all rows and makes `rows` fresh ones.
    void resize(std::size_t rows);
    // Makes this store `rows` fresh rows over `text` with `delims`, reusing the row memory already held.
    void reset(std::shared_ptr<const TextBuffer> text, std::size_t rows, Delims delims);
    // While set, rows without written notes report the prepared note lists (four and six empty entries).
    void setPreparedNotes(bool on) { preparedNotes_ = on; }

  private:
    struct Notes {
        std::vector<std::string> seg{""};
        std::vector<std::string> elem{""};
    };
    std::shared_ptr<const TextBuffer> text_ = std::make_shared<const TextBuffer>();
    std::vector<Row, LargeAllocator<Row>> rows_;
    Delims delims_;
    bool hasDelims_ = true;
    bool preparedNotes_ = false;
    std::vector<std::string> loops_{""};
    std::vector<Notes> notes_;
    std::vector<std::string> own_;  // replaced segment texts
};

// The decimal text of a number as the system stores it, "" for kEmpty.
std::string numberText(std::int64_t v);

}  // namespace edi::x12
static_assert(sizeof(edi::x12::SegmentStore::Row) <= 56, "a row must stay small: the store is sized per segment");
