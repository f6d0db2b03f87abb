#include "x12/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/text.h"
#include "x12/elements.h"

namespace edi::x12 {

namespace {

void showFileError(Platform& port, const std::string& text) {
    port.messageLines({text}, "");
}

bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// How a positioned read of bytes of the file would have gone, told from one read of it.
enum class Reach { Bytes, Missing, OpenFailed, SeekFailed, ReadFailed };

// What a read of the `count` bytes at `offset` gives, when the file was read once into `text`: the bytes it holds
// there, or the step that would have failed. A read that ends within the file's bytes is complete; one that reaches
// beyond the bytes a failed read left is the read that fails. `got` receives the bytes (fewer at the file's end).
Reach reach(const FileText& text, std::uint64_t offset, std::size_t count, std::string_view& got) {
    got = {};
    if (!text.found()) return Reach::Missing;
    if (text.status == FileStatus::OpenFailed) return Reach::OpenFailed;
    const std::uint64_t held = text.begin + text.bytes.size();
    const std::uint64_t want = std::min<std::uint64_t>(offset + count, text.size);
    if (offset >= text.begin && want <= held) {
        if (offset < want)
            got = text.bytes.view().substr(static_cast<std::size_t>(offset - text.begin),
                                           static_cast<std::size_t>(want - offset));
        return Reach::Bytes;
    }
    switch (text.status) {
        case FileStatus::SeekFailed:
            return Reach::SeekFailed;
        case FileStatus::ReadFailed:
        case FileStatus::OutOfMemory:
            return Reach::ReadFailed;
        default:
            // The file shrank after it was opened: the read finds nothing there.
            return Reach::Bytes;
    }
}

// The ISA checks' head read: the first `count` bytes, with their error texts. False when the file is not there or
// cannot be opened or read.
bool isaHead(Platform& port, const FileText& text, std::size_t count, std::string_view& head) {
    // The header is read where the interchange begins: past a byte-order mark that the file may begin with.
    switch (reach(text, byteOrderMarkLength(text), count, head)) {
        case Reach::Bytes:
            return true;
        case Reach::Missing:
            return false;
        case Reach::OpenFailed:
            showFileError(port, "<ERROR> ISA Check FC-Open #" + errorCode2(text.error));
            return false;
        default:
            showFileError(port, " <ERROR> ISA Check FC-Read #" + errorCode2(text.error));
            return false;
    }
}

bool isIsa(std::string_view head) {
    return head.size() >= 3 && upperAscii(head[0]) == 'I' && upperAscii(head[1]) == 'S' && upperAscii(head[2]) == 'A';
}

// A list of short text patterns (at most eight bytes) tested in a fixed order. Candidates are kept apart by their
// first byte, and a pattern is compared as one masked 8-byte word, so a test costs a few instructions per candidate
// whatever the length of the text. The text must be followed by at least eight readable bytes (TextBuffer pads).
template <typename Payload>
class PrefixTable {
  public:
    struct Entry {
        std::uint64_t word;
        std::uint64_t mask;
        std::uint8_t length;
        int order;
        Payload payload;
        std::string_view pattern() const { return {reinterpret_cast<const char*>(&word), length}; }
    };
    void add(std::string_view pattern, Payload payload) {
        Entry e{0, 0, static_cast<std::uint8_t>(pattern.size()), static_cast<int>(count_++), payload};
        unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::memcpy(&e.word, pattern.data(), pattern.size());
        std::memcpy(&e.mask, ones, pattern.size());
        buckets_[static_cast<unsigned char>(pattern[0])].push_back(e);
    }
    // Calls fn(entry) for each entry whose pattern `text` begins with, in table order.
    template <typename Fn>
    void forEachMatch(const char* text, std::size_t size, Fn&& fn) const {
        if (size == 0) return;
        const auto& bucket = buckets_[static_cast<unsigned char>(text[0])];
        if (bucket.empty()) return;
        std::uint64_t word;
        std::memcpy(&word, text, 8);
        for (const Entry& e : bucket)
            if (e.length <= size && (word & e.mask) == e.word) fn(e);
    }
    // The first entry in table order whose pattern `text` begins with; nullptr when none.
    const Entry* firstMatch(const char* text, std::size_t size) const {
        if (size == 0) return nullptr;
        const auto& bucket = buckets_[static_cast<unsigned char>(text[0])];
        if (bucket.empty()) return nullptr;
        std::uint64_t word;
        std::memcpy(&word, text, 8);
        for (const Entry& e : bucket)
            if (e.length <= size && (word & e.mask) == e.word) return &e;
        return nullptr;
    }

  private:
    std::array<std::vector<Entry>, 256> buckets_;
    std::size_t count_ = 0;
};

// Level classification: a fixed level, or the level carried from the previous classified row.
constexpr int kInherit = -1;

const PrefixTable<int>& levelTable() {
    static const PrefixTable<int> table = [] {
        PrefixTable<int> t;
        const std::pair<const char*, int> rows[] = {
            {"ISA", 1},        {"GS", 2},         {"ST", 3},         {"BHT", 4},        {"REF", kInherit},
            {"NM1", kInherit}, {"PER", kInherit}, {"HL", kInherit},  {"CLP", kInherit}, {"N3", kInherit},
            {"N4", kInherit},  {"SBR", 6},        {"PAT", 7},        {"DMG", kInherit}, {"CLM", 8},
            {"HI", kInherit},  {"PRV", kInherit}, {"DTP", kInherit}, {"LX", 9},         {"SV1", kInherit},
            {"SV2", kInherit}, {"SV3", kInherit}, {"SVC", kInherit}, {"SE", 3},         {"GE", 2},
            {"IEA", 1},
        };
        for (const auto& [code, level] : rows) t.add(code, level);
        return t;
    }();
    return table;
}

// Loop rules. Each is tested against the text accumulated for the current segment after every character; the
// first rule in order that the text begins with applies.
enum class LoopAction : std::uint8_t { Set, SetRemember, Relabel, UseRemembered };
struct LoopRule {
    LoopAction action;
    std::uint8_t loop;  // loop index in the store being filled
};

PrefixTable<LoopRule> loopTable(SegmentStore& store, char e, std::string_view firstLoop) {
    const std::string E(1, e);
    auto idx = [&](std::string_view loop) { return store.loopIndex(loop); };
    PrefixTable<LoopRule> t;
    t.add("PER" + E + "IC", {LoopAction::SetRemember, idx(firstLoop)});
    t.add("NM1" + E + "41", {LoopAction::SetRemember, idx(firstLoop)});
    t.add("NM1" + E + "40", {LoopAction::SetRemember, idx("1000B")});
    t.add("NM1" + E + "85", {LoopAction::SetRemember, idx("2010AA")});
    t.add("NM1" + E + "87", {LoopAction::SetRemember, idx("2010AA")});
    t.add("REF" + E + "1C", {LoopAction::SetRemember, idx("2010AA")});
    t.add("NM1" + E + "IL", {LoopAction::SetRemember, idx("2010BA")});
    t.add("NM1" + E + "PR", {LoopAction::SetRemember, idx("2010BB")});
    t.add("CLM", {LoopAction::SetRemember, idx("2300")});
    t.add("LX", {LoopAction::SetRemember, idx("2400")});
    t.add("HL", {LoopAction::Set, idx("---------")});
    t.add("PRV" + E + "PT", {LoopAction::Relabel, idx("2000A")});
    t.add("SBR", {LoopAction::Relabel, idx("2000B")});
    t.add("PAT", {LoopAction::Relabel, idx("2000B")});
    for (const char* code : {"N3", "N4", "DMG", "HI", "SV1", "SV2", "SV3", "DTP", "PRV"})
        t.add(code, {LoopAction::UseRemembered, 0});
    return t;
}

// The state the scan carries from segment to segment.
struct ScanState {
    int currentLevel = 0;
    std::uint8_t remembered = 0;
    std::uint8_t hyphens = 0;
};

// Applies the loop rules to row r whose accumulated text grew to `text` (leading white space is skipped), with the
// result the rules give when they are applied after every character. As the text grows, the first matching rule
// can only move to an earlier rule, and each rule gives the same result when applied again; so applying, in order
// of pattern length, each matching rule that comes before every shorter match gives the identical result.
void applyLoopRules(const PrefixTable<LoopRule>& table, SegmentStore& store, std::size_t r, const char* text,
                    std::size_t size, ScanState& st) {
    std::size_t b = 0;
    while (b < size && isLeadingSpace(text[b])) ++b;
    const PrefixTable<LoopRule>::Entry* matches[8];
    int n = 0;
    table.forEachMatch(text + b, size - b, [&](const PrefixTable<LoopRule>::Entry& e) {
        if (n < 8) matches[n++] = &e;
    });
    if (n == 0) return;
    // Order by pattern length (then table order); at most a handful of matches, so a plain insertion sort.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0; --j) {
            auto* x = matches[j - 1];
            auto* y = matches[j];
            bool later = x->length != y->length ? x->length > y->length : x->order > y->order;
            if (!later) break;
            std::swap(matches[j - 1], matches[j]);
        }
    }
    int best = 1 << 30;
    auto& row = store.rowRef(r);
    for (int i = 0; i < n; ++i) {
        const auto* m = matches[i];
        if (m->order >= best) continue;
        best = m->order;
        switch (m->payload.action) {
            case LoopAction::SetRemember:
                st.remembered = m->payload.loop;
                [[fallthrough]];
            case LoopAction::Set:
                row.loop = m->payload.loop;
                break;
            case LoopAction::UseRemembered:
                row.loop = st.remembered;
                break;
            case LoopAction::Relabel:
                if (r > 1 && store.rowRef(r - 1).loop == st.hyphens) {
                    store.rowRef(r - 1).loop = m->payload.loop;
                    row.loop = m->payload.loop;
                }
                break;
        }
    }
}

// Byte searches over a TextBuffer, eight bytes at a time. Segments are short (tens of bytes), where a library call
// per segment costs more than the search itself. Reading up to seven bytes past `end` is safe: a TextBuffer is
// followed by eight padding bytes.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

inline std::uint64_t zeroBytes(std::uint64_t v) {
    return (v - kOnes) & ~v & kHighs;
}

inline std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Index of the lowest flagged byte of a mask from zeroBytes (the first in memory on a little-endian machine).
inline unsigned firstFlagged(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(mask)) / 8;
    else
        return static_cast<unsigned>(std::countl_zero(mask)) / 8;
}

// The first position in [p, end) holding `a`; `end` when none.
const char* findByte(const char* p, const char* end, char a) {
    const std::uint64_t pa = kOnes * static_cast<unsigned char>(a);
    while (p < end) {
        std::uint64_t hit = zeroBytes(load8(p) ^ pa);
        if (hit) {
            const char* at = p + firstFlagged(hit);
            return at < end ? at : end;
        }
        p += 8;
    }
    return end;
}

// The first position in [p, end) holding `a` or `b`; `end` when none.
const char* findEither(const char* p, const char* end, char a, char b) {
    const std::uint64_t pa = kOnes * static_cast<unsigned char>(a);
    const std::uint64_t pb = kOnes * static_cast<unsigned char>(b);
    while (p < end) {
        std::uint64_t w = load8(p);
        std::uint64_t hit = zeroBytes(w ^ pa) | zeroBytes(w ^ pb);
        if (hit) {
            const char* at = p + firstFlagged(hit);
            return at < end ? at : end;
        }
        p += 8;
    }
    return end;
}

std::string_view trimmedId(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && isLeadingSpace(text[b])) ++b;
    std::size_t e = text.size();
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

}  // namespace

const std::vector<std::string>& loopIdentifiers() {
    static const std::vector<std::string> loops = {
        "1000A", "1000B",  "2000A", "2010AA", "2010AB", "2000B", "2010BA", "2010BB", "2010BC", "2010BD",
        "2000C", "2000CA", "2300",  "2305",   "2310A",  "2310B", "2310B",  "2310C",  "2310D",  "2310E",
        "2320",  "2330A",  "2330B", "2330C",  "2330D",  "2330E", "2330F",  "2330G",  "2330H",  "2400",
        "2420A", "2420B",  "2420C", "2420D",  "2420E",  "2420F", "2420G",  "2430",   "2440"};
    return loops;
}

bool beginsWithIsa(Platform& port, const FileText& text) {
    std::string_view head;
    return isaHead(port, text, 3, head) && isIsa(head);
}

bool beginsWithIsa(Platform& port, const std::string& file) {
    return beginsWithIsa(port, readFileText(file, 0, 3));
}

bool beginsWithIsaBlank(Platform& port, const FileText& text) {
    std::string_view head;
    return isaHead(port, text, 4, head) && head.size() >= 4 && isIsa(head) && head[3] == ' ';
}

bool beginsWithIsaBlank(Platform& port, const std::string& file) {
    return beginsWithIsaBlank(port, readFileText(file, 0, 4));
}

std::uint64_t findIsaOffset(Platform& port, const FileText& text) {
    if (!text.found()) return 0;
    std::size_t at = findNoCase(text.bytes.view(), "ISA");
    if (at != std::string_view::npos) return text.begin + at;
    // The search reads the whole file; whatever stopped it is reported as the failed open of the check.
    if (text.status != FileStatus::Ok) showFileError(port, "<ERROR> ISA Check FC-Open #" + errorCode2(text.error));
    return 0;
}

std::uint64_t findIsaOffset(Platform& port, const std::string& file) {
    return findIsaOffset(port, readFileText(file));
}

char readDelimiter(Platform& port, const std::string& file, const FileText& text, int which, std::uint64_t isaOffset) {
    if (!text.found() || which < 1 || which > 3) return ' ';
    const std::uint64_t at = isaOffset + (which == 1 ? 105 : which == 2 ? 103 : 104);
    // A file that ends before the byte leaves the blank, without a message.
    if (text.size <= at) return ' ';
    std::string_view byte;
    switch (reach(text, at, 1, byte)) {
        case Reach::Bytes:
        case Reach::Missing:
            break;
        case Reach::OpenFailed:
            showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(text.error) + " " + file);
            break;
        case Reach::SeekFailed:
            showFileError(port, "Cfile <ERROR> FC-Fseek Loop #" + errorCode2(text.error));
            break;
        case Reach::ReadFailed:
            showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(text.error));
            break;
    }
    return byte.empty() ? ' ' : byte[0];
}

char readDelimiter(Platform& port, const std::string& file, int which, std::uint64_t isaOffset) {
    if (which < 1 || which > 3) return ' ';
    const std::uint64_t at = isaOffset + (which == 1 ? 105 : which == 2 ? 103 : 104);
    return readDelimiter(port, file, readFileText(file, at, 1), which, isaOffset);
}

Delims readDelims(Platform& port, const std::string& file, const FileText& text, std::uint64_t isaOffset) {
    Delims d;
    d.term = readDelimiter(port, file, text, 1, isaOffset);
    d.elem = readDelimiter(port, file, text, 2, isaOffset);
    d.sub = readDelimiter(port, file, text, 3, isaOffset);
    return d;
}

Delims readDelims(Platform& port, const std::string& file, std::uint64_t isaOffset) {
    // The three bytes stand together (element separator, sub-element separator, terminator): one read.
    return readDelims(port, file, readFileText(file, isaOffset + 103, 3), isaOffset);
}

std::uint64_t countTerminators(Platform& port, const FileText& text, char terminator, std::uint64_t fromOffset) {
    if (!text.found()) return 0;
    std::string_view bytes = text.bytes.view();
    std::uint64_t skip = fromOffset > text.begin ? fromOffset - text.begin : 0;
    bytes.remove_prefix(static_cast<std::size_t>(std::min<std::uint64_t>(skip, bytes.size())));
    auto n = static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), terminator));
    // The count reads the whole file; a failed open is reported as the failed read it leads to.
    if (text.status != FileStatus::Ok) showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(text.error));
    return n;
}

std::uint64_t countTerminators(Platform& port, const std::string& file, char terminator, std::uint64_t fromOffset) {
    return countTerminators(port, readFileText(file), terminator, fromOffset);
}

std::string wholeFileText(Platform& port, const std::string& file) {
    FileBytes fb = readWholeFile(file);
    if (fb.openError) showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(fb.openError) + " " + file);
    if (fb.readError) showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(fb.readError));
    return std::move(fb.bytes);
}

void prepareRows(SegmentStore& store, std::size_t n) {
    if (store.size() != n) {
        store.resize(n);
    } else {
        for (std::size_t r = 1; r <= n; ++r) {
            auto& row = store.rowRef(r);
            row.sepOff = SegmentStore::kNoSep;
            row.flags = 0;
            row.level = SegmentStore::kEmpty32;
            row.loop = 0;
            row.setItem = SegmentStore::kEmpty32;
        }
    }
    store.setPreparedNotes(true);
}

void loadBytes(TextBuffer bytes, SegmentStore& store, std::size_t capacity, Delims delims, std::string_view firstLoop,
               std::uint64_t startOffset, void (*progress)(void*, std::uint64_t), void* context) {
    // Commas never reach the store: they become blanks before any other test, so a comma can be neither a
    // separator nor a terminator.
    {
        char* p = bytes.data() + std::min<std::uint64_t>(startOffset, bytes.size());
        char* end = bytes.data() + bytes.size();
        while ((p = static_cast<char*>(std::memchr(p, ',', end - p))) != nullptr) *p++ = ' ';
    }
    auto text = std::make_shared<const TextBuffer>(std::move(bytes));
    store.reset(text, capacity, delims);
    const char E = delims.elem, T = delims.term;
    const std::size_t L = text->size();
    const char* base = text->data();
    auto rules = loopTable(store, E, firstLoop);
    const auto& levels = levelTable();
    ScanState st;
    st.hyphens = store.loopIndex("---------");

    std::size_t pos = std::min<std::uint64_t>(startOffset, L);
    std::size_t segStart = pos;
    std::size_t r = 1;
    bool hasId = false;
    bool partial = false;
    while (r <= capacity) {
        std::size_t q;
        if (!hasId) {
            q = findEither(base + pos, base + L, E, T) - base;
            if (q == L) {
                partial = true;
                break;
            }
            if (base[q] == E) {
                auto& row = store.rowRef(r);
                hasId = true;
                row.textOff = segStart;
                row.sepOff = static_cast<std::uint32_t>(q - segStart);
                std::string_view id = trimmedId(std::string_view(base + segStart, q - segStart));
                if (const auto* m = levels.firstMatch(id.data(), id.size())) {
                    if (m->payload == kInherit) {
                        row.level = st.currentLevel;
                    } else {
                        row.level = m->payload;
                        st.currentLevel = m->payload;
                    }
                }
                SegKind kind = segKindOf(id);
                row.kind = static_cast<std::uint8_t>(kind);
                // HL and CLP rows remember where the segment begins in the file (1-based).
                if (kind == SegKind::HL) row.segPos = static_cast<std::int64_t>(q + 1) - 2;
                if (kind == SegKind::CLP) row.segPos = static_cast<std::int64_t>(q + 1) - 3;
                pos = q + 1;
                if (progress) progress(context, q + 1);
                continue;
            }
        } else {
            q = findByte(base + pos, base + L, T) - base;
            if (q == L) {
                partial = true;
                break;
            }
        }
        auto& row = store.rowRef(r);
        row.textOff = segStart;
        row.textLen = static_cast<std::uint32_t>(q - segStart);
        row.flags |= SegmentStore::kHasText;
        applyLoopRules(rules, store, r, base + segStart, q - segStart, st);
        if (progress) progress(context, q + 1);
        ++r;
        segStart = pos = q + 1;
        hasId = false;
    }
    if (partial) {
        // Text after the last terminator belongs to no complete segment; the rules still saw it grow.
        if (segStart < L) applyLoopRules(rules, store, r, base + segStart, L - segStart, st);
        if (progress && L > 0) progress(context, L);
    }
    numberItems(store);
}

void numberItems(SegmentStore& store) {
    const std::size_t n = store.size();
    if (n == 0) return;
    std::int64_t P = 0, S = 0;
    for (std::size_t r = 1; r < n; ++r) {
        if (store.kind(r) != SegKind::HL) continue;
        std::string_view hl03 = store.element(r, 3);
        P += hl03 == "20";
        S += hl03 == "22";
    }
    enum class SetType { Other, Claim, Subscriber, Payment, Ack997, Ack999, Message } type = SetType::Other;
    std::int64_t a = 0, f = 0, i = 0, p = 0;
    for (std::size_t r = 1; r < n; ++r) {
        SegKind kind = store.kind(r);
        bool starts = false;
        switch (kind) {
            case SegKind::ISA:
                type = SetType::Other;
                a = 0;
                i = 0;
                break;
            case SegKind::ST: {
                a = 0;
                std::string_view st01 = store.element(r, 1);
                type = st01 == "837"                                       ? SetType::Claim
                       : (st01 == "270" || st01 == "271" || st01 == "277") ? SetType::Subscriber
                       : st01 == "835"                                     ? SetType::Payment
                       : st01 == "997"                                     ? SetType::Ack997
                       : st01 == "999"                                     ? SetType::Ack999
                       : st01 == "864"                                     ? SetType::Message
                                                                           : SetType::Other;
                break;
            }
            case SegKind::HL:
                if (type == SetType::Claim) {
                    std::string_view hl03 = store.element(r, 3);
                    if (hl03 == "20") ++p;
                    starts = (P > 1 && P != S && hl03 == "22") || (P == 1 && hl03 == "22") ||
                             (P > 1 && P == S && hl03 == "20");
                } else if (type == SetType::Subscriber) {
                    starts = store.element(r, 3) == "22";
                }
                break;
            case SegKind::CLP:
                starts = type == SetType::Payment;
                break;
            case SegKind::AK3:
            case SegKind::AK4:
                starts = type == SetType::Ack997;
                break;
            case SegKind::IK3:
            case SegKind::IK4:
                starts = type == SetType::Ack999;
                break;
            case SegKind::MSG:
                starts = type == SetType::Message;
                break;
            default:
                break;
        }
        if (starts) {
            ++a;
            ++f;
            ++i;
        }
        auto& row = store.rowRef(r);
        if (a > 0) {
            row.setItem = static_cast<std::int32_t>(a);
            row.fileItem = static_cast<std::int32_t>(f);
            row.ichgItem = static_cast<std::int32_t>(i);
        } else {
            row.setItem = row.fileItem = row.ichgItem = SegmentStore::kEmpty32;
        }
        row.providerNo = static_cast<std::int32_t>(p);
    }
}

namespace {

// The loader's body once the file's bytes are in hand (or known to be missing): the meter, the messages of the
// whole-file read, the scan.
// False when memory for the rows ran out (the store is then empty and the user was told, as for a read that ran out
// of memory).
bool loadWithMeter(Platform& port, const std::string& file, FileText text, SegmentStore& store, std::size_t capacity,
                   Delims delims, const std::vector<std::string>& loops, std::uint64_t startOffset) {
    // A file too large for memory loads nothing: its header was kept for the checks only.
    if (text.status == FileStatus::OutOfMemory) text.bytes = TextBuffer();
    ProgressMeter meter(port, loadMeterMessage(file), kLoadMeterTitle, text.bytes.size());
    if (!text.found()) {
        // A folder or a device is there, only not a file: saying "not found" would send the user looking for it.
        std::error_code ec;
        if (text.status == FileStatus::NotRegular)
            showFileError(port, std::filesystem::is_directory(file, ec) ? file + " is a directory, not a file."
                                                                        : file + " is not a regular file.");
        else
            showFileError(port, file + " File Not Found (1)");
        store.reset(store.text(), capacity, delims);
        numberItems(store);
        return true;
    }
    if (text.status == FileStatus::OpenFailed)
        showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(text.error) + " " + file);
    if (text.status == FileStatus::ReadFailed || text.status == FileStatus::OutOfMemory)
        showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(text.error));
    try {
        loadBytes(
            std::move(text.bytes), store, capacity, delims, loops.empty() ? std::string_view("1000A") : loops[0],
            startOffset, [](void* m, std::uint64_t pos) { static_cast<ProgressMeter*>(m)->advanceTo(pos); }, &meter);
    } catch (const std::bad_alloc&) {
        // No memory for the rows: nothing is loaded, and no exception leaves the loader.
        store = SegmentStore();
        showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(ENOMEM));
        return false;
    }
    return true;
}

// Terminators of the loadable text from `from` on (none in the text of a file too large for memory).
std::uint64_t countTerminators(const FileText& text, char terminator, std::uint64_t from) {
    if (text.status == FileStatus::OutOfMemory) return 0;
    std::string_view bytes = text.bytes.view();
    bytes.remove_prefix(static_cast<std::size_t>(std::min<std::uint64_t>(from, bytes.size())));
    return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), terminator));
}

// The terminator count, the store and the loader of the calling order over one read of the file: the count is
// taken from the buffer the loader splits, and the rows are made once, by the loader, rather than prepared first
// and initialised again.
// `refused` is set when the text was refused for its segment count, `outOfMemory` when the rows did not fit.
SegmentStore loadFused(Platform& port, const std::string& file, FileText text, Delims d,
                       const std::vector<std::string>& loops, std::uint64_t isaOffset, bool* refused = nullptr,
                       bool* outOfMemory = nullptr) {
    std::uint64_t count = countTerminators(text, d.term, isaOffset);
    SegmentStore store;
    const std::uint64_t bytes = text.bytes.size() - std::min<std::uint64_t>(isaOffset, text.bytes.size());
    if (count > maxSegments(bytes)) {
        port.messageLines({tooManySegmentsText(file, d.term, count, bytes)}, "");
        if (refused) *refused = true;
        return store;
    }
    if (!loadWithMeter(port, file, std::move(text), store, count, d, loops, isaOffset) && outOfMemory)
        *outOfMemory = true;
    return store;
}

// loadForMainWindow's work after the read: the fused load, then items numbered over the whole file; one row of empty
// fields for a file that is not there.
SegmentStore mainWindowLoad(Platform& port, const std::string& file, FileText text, Delims d,
                            const std::vector<std::string>& loops, bool* refused = nullptr,
                            bool* outOfMemory = nullptr) {
    const bool found = text.found();
    const std::uint64_t start = byteOrderMarkLength(text);
    SegmentStore store = loadFused(port, file, std::move(text), d, loops, start, refused, outOfMemory);
    if (!found) {
        SegmentStore missing(store.text(), 1, Delims{});
        missing.setHasDelims(false);
        return missing;
    }
    for (std::size_t r = 1; r < store.size(); ++r) {
        auto& row = store.rowRef(r);
        if (row.fileItem != SegmentStore::kEmpty32 && row.fileItem > 0) row.setItem = row.ichgItem = row.fileItem;
    }
    return store;
}

// The status of a load from how the file's read went (`status`, `error`, the bytes read up to `readEnd`) and, for
// a file read whole, from the loaded store: its text and its rows.
void diagnose(LoadResult& result, FileStatus status, int error, std::uint64_t readEnd, std::uint64_t isaOffset) {
    result.error = error;
    switch (status) {
        case FileStatus::Missing:
            result.status = LoadStatus::Missing;
            return;
        case FileStatus::NotRegular:
            result.status = LoadStatus::NotRegular;
            return;
        case FileStatus::OpenFailed:
        case FileStatus::SeekFailed:
            result.status = LoadStatus::OpenFailed;
            return;
        case FileStatus::ReadFailed:
            result.status = LoadStatus::ReadFailed;
            result.offset = readEnd;
            return;
        case FileStatus::OutOfMemory:
            result.status = LoadStatus::OutOfMemory;
            return;
        case FileStatus::Ok:
            break;
    }
    result.error = 0;
    // The loader replaced commas by blanks, which changes neither the length nor an "ISA" at the start.
    std::string_view text = result.store.text() ? result.store.text()->view() : std::string_view();
    std::string_view from = text.substr(static_cast<std::size_t>(std::min<std::uint64_t>(isaOffset, text.size())));
    if (text.empty()) {
        result.status = LoadStatus::Empty;
    } else if (!isIsa(from)) {
        result.status = LoadStatus::NoIsa;
        result.offset = isaOffset;
    } else if (result.store.size() == 0) {
        // The store has one row per terminator.
        result.status = LoadStatus::NoTerminator;
        result.offset = text.size();
    } else if (from.size() < 106) {
        result.status = LoadStatus::ShortIsa;
        result.offset = text.size();
    } else {
        result.status = LoadStatus::Ok;
    }
}

}  // namespace

void loadSegments(Platform& port, const std::string& file, SegmentStore& store, std::size_t capacity, char subSep,
                  char elemSep, char terminator, const std::vector<std::string>& loops, std::uint64_t startOffset) {
    Delims d{terminator, elemSep, subSep};
    loadWithMeter(port, file, readFileText(file), store, capacity, d, loops, startOffset);
}

std::uint64_t maxSegments(std::uint64_t bytes) {
    return bytes / 4 + 64;
}

std::string tooManySegmentsText(const std::string& file, char terminator, std::uint64_t count, std::uint64_t bytes) {
    return file + " is not loaded: its segment terminator (byte " +
           std::to_string(static_cast<unsigned char>(terminator)) + ") occurs " + std::to_string(count) + " times in " +
           std::to_string(bytes) + " bytes. This is not an X12 file the program can read.";
}

std::uint64_t byteOrderMarkLength(const FileText& text) {
    const std::string_view bytes = text.bytes.view();
    return text.begin == 0 && bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

SegmentStore loadForMainWindow(Platform& port, const std::string& file, char terminator, char elemSep, char subSep,
                               const std::vector<std::string>& loops) {
    return mainWindowLoad(port, file, readFileText(file), Delims{terminator, elemSep, subSep}, loops);
}

const char* loadStatusText(LoadStatus status) {
    switch (status) {
        case LoadStatus::Ok:
            return "loaded";
        case LoadStatus::Missing:
            return "no such file";
        case LoadStatus::NotRegular:
            return "not a regular file";
        case LoadStatus::OpenFailed:
            return "the file did not open";
        case LoadStatus::ReadFailed:
            return "a read of the file failed";
        case LoadStatus::OutOfMemory:
            return "not enough memory for the file";
        case LoadStatus::Empty:
            return "the file is empty";
        case LoadStatus::NoIsa:
            return "no ISA header at the start of the interchange";
        case LoadStatus::NoTerminator:
            return "the segment terminator never occurs";
        case LoadStatus::ShortIsa:
            return "the text ends within the ISA header";
        case LoadStatus::TooManySegments:
            return "the segment terminator is a byte the text is mostly made of";
    }
    return "";
}

LoadResult loadFile(Platform& port, const std::string& file, FileText text, const LoadOptions& given) {
    LoadResult result;
    // A file saved with a byte-order mark has its interchange three bytes in; positions stay those of the file.
    LoadOptions options = given;
    if (options.isaOffset == 0) options.isaOffset = byteOrderMarkLength(text);
    // The delimiter reads of the calling order, with their messages, from the bytes already read.
    result.delims = readDelims(port, file, text, options.isaOffset);
    const FileStatus status = text.status;
    const int error = text.error;
    const std::uint64_t readEnd = text.begin + text.bytes.size();
    bool refused = false, outOfMemory = false;
    if (options.wholeFileItems)
        result.store =
            mainWindowLoad(port, file, std::move(text), result.delims, loopIdentifiers(), &refused, &outOfMemory);
    else
        result.store = loadFused(port, file, std::move(text), result.delims, loopIdentifiers(), options.isaOffset,
                                 &refused, &outOfMemory);
    diagnose(result, status, error, readEnd, options.isaOffset);
    if (refused) result.status = LoadStatus::TooManySegments;
    if (outOfMemory) {
        result.status = LoadStatus::OutOfMemory;
        result.error = ENOMEM;
    }
    return result;
}

LoadResult loadFile(Platform& port, const std::string& file, const LoadOptions& options) {
    return loadFile(port, file, readFileText(file), options);
}

LoadResult loadBuffer(Platform& port, TextBuffer text, const LoadOptions& options) {
    FileText read;
    read.status = text.ok() ? FileStatus::Ok : FileStatus::OutOfMemory;
    read.error = text.ok() ? 0 : ENOMEM;
    read.size = text.size();
    read.bytes = std::move(text);
    return loadFile(port, options.name, std::move(read), options);
}

LoadResult loadBuffer(Platform& port, std::string_view text, const LoadOptions& options) {
    return loadBuffer(port, TextBuffer(text), options);
}

SegmentStore loadX12(Platform& port, const std::string& file, std::uint64_t isaOffset) {
    LoadOptions options;
    options.isaOffset = isaOffset;
    return loadFile(port, file, options).store;
}

OpenCheck openForViewing(Platform& port, const std::string& file) {
    return openForViewing(port, file, readFileText(file));
}

OpenCheck openForViewing(Platform& port, const std::string& file, FileText text) {
    OpenCheck check;
    check.text = std::move(text);
    if (!beginsWithIsa(port, check.text)) {
        check.message = file + " ISA segment is unreadable. This may not be a standard X12 file.";
        port.messageBox(check.message, "");
        if (!port.askYesNo("Do you wish to Continue to try and read this file?",
                           " WARNING : This may not be a standard X12 file.", true))
            return check;
        if (!port.askYesNo("Do you wish to use Notepad?", " Load Non Standard file into Notepad.", true)) return check;
        if (port.startEditor(file)) return check;
        // No editor started: say so, then read the file from its first "ISA" as when no editor is wanted.
        port.messageBox("No text editor could be started for " + file + ".", " Load Non Standard file into Notepad.");
        check.isaOffset = findIsaOffset(port, check.text);
    } else {
        check.isaOffset = byteOrderMarkLength(check.text);
    }
    check.message.clear();
    if (beginsWithIsaBlank(port, check.text))
        port.messageBox("ZADUD file warning error. File is missing delimiters.", "");
    check.delims = readDelims(port, file, check.text, check.isaOffset);
    check.count = countTerminators(port, check.text, check.delims.term, check.isaOffset);
    const std::uint64_t bytes =
        check.text.bytes.size() - std::min<std::uint64_t>(check.isaOffset, check.text.bytes.size());
    if (check.count > maxSegments(bytes)) {
        // Rows for every byte of a text made of its terminator would exhaust memory: the open ends with a message.
        check.message = tooManySegmentsText(file, check.delims.term, check.count, bytes);
        port.messageLines({check.message}, "");
        return check;
    }
    check.proceed = check.count > 0;
    return check;
}

SegmentStore loadChecked(Platform& port, const std::string& file, OpenCheck&& check) {
    // The load sizes the new store to the count itself (every row empty): sizing it here first would only write
    // every row twice.
    SegmentStore store;
    loadWithMeter(port, file, std::move(check.text), store, check.count, check.delims, loopIdentifiers(),
                  check.isaOffset);
    return store;
}

}  // namespace edi::x12
