/*
 * Stores one compact Row per segment of a loaded X12 file. Segment texts are offsets into one
 * shared text buffer; only replaced texts, loop names and written notes are kept as separate
 * strings. The loader sizes the store with reset or resize, then fills rows through rowRef,
 * setNum, setLoopId and setSegText; readers then fetch identifiers, texts, numbers, notes and
 * elements by 1-based row number. Rows point into side tables by index: loop into loops_, note as
 * one plus an index into notes_, and textOff into own_ when kOwnText is set. derived and
 * appendRowFrom build a second store over the same text and rebase those indices.
 */
#include "x12/segment_store.h"

#include "x12/elements.h"

namespace edi::x12 {

namespace {
// These note lists are handed out by reference for rows that have no written notes: one empty
// entry normally, or four and six empty entries while prepared notes are on. They are static, so
// the returned references outlive any row.
const std::vector<std::string> kNoNote{""};
const std::vector<std::string> kPreparedSegNote(4);
const std::vector<std::string> kPreparedElemNote(6);

// This is the set of bytes trimmed from the front of an identifier. segId trims only blanks from
// its end.
bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

// Matches exactly, case included, against fourteen identifiers, and rejects any length other than
// two or three before scanning. For example "NM1" gives NM1, while "nm1", "BHT" and "N" give
// Other.
SegKind segKindOf(std::string_view id) {
    static constexpr std::pair<std::string_view, SegKind> kinds[] = {
        {"ISA", SegKind::ISA}, {"GS", SegKind::GS},   {"ST", SegKind::ST},   {"SE", SegKind::SE},
        {"GE", SegKind::GE},   {"IEA", SegKind::IEA}, {"HL", SegKind::HL},   {"CLP", SegKind::CLP},
        {"NM1", SegKind::NM1}, {"AK3", SegKind::AK3}, {"AK4", SegKind::AK4}, {"IK3", SegKind::IK3},
        {"IK4", SegKind::IK4}, {"MSG", SegKind::MSG},
    };
    if (id.size() < 2 || id.size() > 3) return SegKind::Other;
    for (const auto& [name, kind] : kinds)
        if (name == id) return kind;
    return SegKind::Other;
}

// kEmpty becomes "" and any other value its decimal text, so 42 gives "42" and -1 gives "-1".
std::string numberText(std::int64_t v) {
    return v == kEmpty ? std::string() : std::to_string(v);
}

// Each row starts as Row{}: no text, no identifier, every number empty, loop 0 ("") and no note.
SegmentStore::SegmentStore(std::shared_ptr<const TextBuffer> text, std::size_t rows, Delims delims)
    : text_(std::move(text)), rows_(rows), delims_(delims) {}

// Releasing the old capacity first gives memory back instead of keeping the largest size ever
// loaded. notes_ and own_ are emptied because no fresh row refers into them; the text, delimiters
// and loop names stay.
void SegmentStore::resize(std::size_t rows) {
    rows_.clear();
    rows_.shrink_to_fit();
    rows_.resize(rows);
    notes_.clear();
    own_.clear();
    preparedNotes_ = false;
}

// Unlike resize, this keeps the row capacity when it is already large enough; otherwise it frees
// it and reserves exactly rows. Loop names go back to the single "" entry, so index 0 keeps
// meaning no loop.
void SegmentStore::reset(std::shared_ptr<const TextBuffer> text, std::size_t rows, Delims delims) {
    text_ = std::move(text);
    delims_ = delims;
    hasDelims_ = true;
    preparedNotes_ = false;
    if (rows_.capacity() < rows) {
        rows_.clear();
        rows_.shrink_to_fit();
        rows_.reserve(rows);
    }
    rows_.assign(rows, Row{});
    loops_.assign(1, std::string());
    notes_.clear();
    own_.clear();
}

// Reads the identifier from the text before sepOff, so sepOff and the flags must be set before
// this is called. Example: CR, LF, then "NM1 *41" with sepOff 6 gives CR LF "NM1 ", which trims to
// "NM1".
std::string_view SegmentStore::segId(std::size_t r) const {
    const Row& x = row(r);
    if (x.sepOff == kNoSep) return {};
    std::string_view full = (x.flags & kOwnText) ? std::string_view(own_[x.textOff]) : text_->view().substr(x.textOff);
    std::string_view id = full.substr(0, x.sepOff);
    std::size_t b = 0;
    while (b < id.size() && isLeadingSpace(id[b])) ++b;
    std::size_t e = id.size();
    while (e > b && id[e - 1] == ' ') --e;
    return id.substr(b, e - b);
}

std::string_view SegmentStore::segText(std::size_t r) const {
    const Row& x = row(r);
    // A row whose terminator has not yet been read has no text flag and reads as "".
    if (!(x.flags & kHasText)) return {};
    if (x.flags & kOwnText) return own_[x.textOff];
    return text_->view().substr(x.textOff, x.textLen);
}

std::string_view SegmentStore::displayText(std::size_t r) const {
    std::string_view text = segText(r);
    // Only leading whitespace is dropped, so a text of nothing but whitespace shows as "".
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    return begin == std::string_view::npos ? std::string_view{} : text.substr(begin);
}

// SegPos is stored in 64 bits with kEmpty as its empty value and is returned as is. The other
// fields are 32-bit, and their kEmpty32 is widened to kEmpty.
std::int64_t SegmentStore::num(std::size_t r, NumField f) const {
    const Row& x = row(r);
    std::int32_t v;
    switch (f) {
        case NumField::SegPos:
            return x.segPos;
        case NumField::Level:
            v = x.level;
            break;
        case NumField::SetItem:
            v = x.setItem;
            break;
        case NumField::FileItem:
            v = x.fileItem;
            break;
        case NumField::IchgItem:
            v = x.ichgItem;
            break;
        case NumField::ProviderNo:
        default:
            v = x.providerNo;
            break;
    }
    return v == kEmpty32 ? kEmpty : v;
}

std::string SegmentStore::numText(std::size_t r, NumField f) const {
    return numberText(num(r, f));
}

void SegmentStore::setNum(std::size_t r, NumField f, std::int64_t v) {
    Row& x = rowRef(r);
    // Counters never leave the 32-bit range for a file of at most a few gigabytes; positions are 64-bit.
    std::int32_t v32 = v == kEmpty ? kEmpty32 : static_cast<std::int32_t>(v);
    // A field value outside the enumeration writes nothing. SegPos takes the full v, while the
    // others take v32, so a kEmpty written to them reads back as kEmpty.
    switch (f) {
        case NumField::SegPos:
            x.segPos = v;
            break;
        case NumField::Level:
            x.level = v32;
            break;
        case NumField::SetItem:
            x.setItem = v32;
            break;
        case NumField::FileItem:
            x.fileItem = v32;
            break;
        case NumField::IchgItem:
            x.ichgItem = v32;
            break;
        case NumField::ProviderNo:
            x.providerNo = v32;
            break;
    }
}

// Searches the names linearly; index 0 is always "". Indices must fit a uint8_t, so once 255 names
// are held, any new name gets 0 and reads back as "".
std::uint8_t SegmentStore::loopIndex(std::string_view loop) {
    for (std::size_t i = 0; i < loops_.size(); ++i)
        if (loops_[i] == loop) return static_cast<std::uint8_t>(i);
    if (loops_.size() >= 255) return 0;  // no store of this system uses anywhere near that many loop names
    loops_.emplace_back(loop);
    return static_cast<std::uint8_t>(loops_.size() - 1);
}

void SegmentStore::setLoopId(std::size_t r, std::string_view loop) {
    rowRef(r).loop = loopIndex(loop);
}

// Each call appends a new string to own_, and any earlier replaced text of the row stays there and
// counts in memoryBytes. After this, textOff indexes own_ rather than the shared text.
void SegmentStore::setSegText(std::size_t r, std::string_view text) {
    Row& x = rowRef(r);
    own_.emplace_back(text);
    x.textOff = own_.size() - 1;
    x.textLen = static_cast<std::uint32_t>(text.size());
    x.flags = kHasText | kOwnText;
    // The separator is looked for in the new text. For example "CLM*C1" with '*' gives sepOff 3,
    // identifier "CLM" and kind CLM; a text with no separator gives kNoSep and kind Other.
    std::size_t sep = text.find(delims_.elem);
    x.sepOff = sep == std::string_view::npos ? kNoSep : static_cast<std::uint32_t>(sep);
    x.kind = static_cast<std::uint8_t>(segKindOf(segId(r)));
}

// A written note slot wins. Only rows never noted fall back to the static lists chosen by
// preparedNotes_.
const std::vector<std::string>& SegmentStore::segNote(std::size_t r) const {
    const Row& x = row(r);
    return x.note ? notes_[x.note - 1].seg : preparedNotes_ ? kPreparedSegNote : kNoNote;
}

const std::vector<std::string>& SegmentStore::elemNote(std::size_t r) const {
    const Row& x = row(r);
    return x.note ? notes_[x.note - 1].elem : preparedNotes_ ? kPreparedElemNote : kNoNote;
}

// A note slot is made on the first write and numbered from 1, so 0 means none. A new slot starts
// both lists at {""}, so after writing only seg_note, elem_note reads {""} even while prepared
// notes are on.
void SegmentStore::setSegNote(std::size_t r, std::vector<std::string> note) {
    Row& x = rowRef(r);
    if (!x.note) {
        notes_.emplace_back();
        x.note = static_cast<std::uint32_t>(notes_.size());
    }
    notes_[x.note - 1].seg = std::move(note);
}

void SegmentStore::setElemNote(std::size_t r, std::vector<std::string> note) {
    Row& x = rowRef(r);
    if (!x.note) {
        notes_.emplace_back();
        x.note = static_cast<std::uint32_t>(notes_.size());
    }
    notes_[x.note - 1].elem = std::move(note);
}

std::string_view SegmentStore::element(std::size_t r, std::size_t n) const {
    return x12::element(segText(r), n, delims_.elem);
}

// Counts capacities rather than sizes, and counts the shared text in full, so every store that
// shares one text counts it again.
std::size_t SegmentStore::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + (text_ ? text_->memoryBytes() : 0) + rows_.capacity() * sizeof(Row);
    for (const auto& l : loops_) bytes += sizeof(l) + l.capacity();
    for (const auto& n : notes_) {
        for (const auto& t : n.seg) bytes += sizeof(t) + t.capacity();
        for (const auto& t : n.elem) bytes += sizeof(t) + t.capacity();
    }
    for (const auto& t : own_) bytes += sizeof(t) + t.capacity();
    return bytes;
}

// Shares text_ rather than copying the buffer, and copies loops_ so the loop indices of appended
// rows often match. Rows, notes and owned texts start empty.
SegmentStore SegmentStore::derived() const {
    SegmentStore out;
    out.text_ = text_;
    out.delims_ = delims_;
    out.hasDelims_ = hasDelims_;
    out.loops_ = loops_;
    out.preparedNotes_ = preparedNotes_;
    return out;
}

// Shared-text offsets are copied unchanged, which is why both stores must share the text; owned
// text, loop and note indices are rebased into this store. Example: a source row with note 3
// copies source notes_[2] to the end of notes_ and takes the new size as its note.
void SegmentStore::appendRowFrom(const SegmentStore& source, std::size_t r) {
    Row x = source.row(r);
    if (x.flags & kOwnText) {
        own_.push_back(source.own_[x.textOff]);
        x.textOff = own_.size() - 1;
    }
    // Loop 0 is "" in every store, so only named loops need a lookup.
    if (x.loop) x.loop = loopIndex(source.loops_[x.loop]);
    if (x.note) {
        notes_.push_back(source.notes_[x.note - 1]);
        x.note = static_cast<std::uint32_t>(notes_.size());
    }
    rows_.push_back(x);
}

}  // namespace edi::x12
