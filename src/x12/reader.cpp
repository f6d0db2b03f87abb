#include "x12/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "base/fileio.h"
#include "base/meter.h"
#include "base/text.h"
#include "x12/elements.h"

namespace edi::x12 {

namespace {

const std::string kLoadTitle = "Please Wait..";

void showFileError(Platform& port, const std::string& text) {
    port.messageLines({text}, "");
}

bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the first `count` bytes of `file` for the ISA checks, with their error texts. False when the file is not
// there or cannot be opened or read.
bool readHead(Platform& port, const std::string& file, std::size_t count, std::string& head) {
    if (!isRegularFile(file)) return false;
    ReadAtResult read = readAt(file, 0, count, head);
    if (read) return true;
    if (read.failed == ReadStep::Open)
        showFileError(port, "<ERROR> ISA Check FC-Open #" + errorCode2(read.error));
    else
        showFileError(port, " <ERROR> ISA Check FC-Read #" + errorCode2(read.error));
    return false;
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

const std::vector<std::string>& CTL39400AC() {
    static const std::vector<std::string> loops = {
        "1000A", "1000B",  "2000A", "2010AA", "2010AB", "2000B", "2010BA", "2010BB", "2010BC", "2010BD",
        "2000C", "2000CA", "2300",  "2305",   "2310A",  "2310B", "2310B",  "2310C",  "2310D",  "2310E",
        "2320",  "2330A",  "2330B", "2330C",  "2330D",  "2330E", "2330F",  "2330G",  "2330H",  "2400",
        "2420A", "2420B",  "2420C", "2420D",  "2420E",  "2420F", "2420G",  "2430",   "2440"};
    return loops;
}

bool CTL39400AK(Platform& port, const std::string& file) {
    std::string head;
    if (!readHead(port, file, 3, head) || head.size() < 3) return false;
    return upperAscii(head[0]) == 'I' && upperAscii(head[1]) == 'S' && upperAscii(head[2]) == 'A';
}

bool CTL39400AO(Platform& port, const std::string& file) {
    std::string head;
    if (!readHead(port, file, 4, head) || head.size() < 4) return false;
    return upperAscii(head[0]) == 'I' && upperAscii(head[1]) == 'S' && upperAscii(head[2]) == 'A' && head[3] == ' ';
}

std::uint64_t CTL39400AJ(Platform& port, const std::string& file) {
    if (!isRegularFile(file)) return 0;
    struct Search {
        std::uint64_t seen = 0;  // bytes consumed so far
        char last[2] = {0, 0};   // the two bytes before the current block, upper-cased
        std::uint64_t found = UINT64_MAX;
    } s;
    int error = readBlocks(
        file, 1 << 20,
        [](void* ctx, const char* data, std::size_t size) {
            auto& s = *static_cast<Search*>(ctx);
            if (s.found != UINT64_MAX) return;
            for (std::size_t i = 0; i < size; ++i) {
                char c = upperAscii(data[i]);
                if (c == 'A' && s.last[1] == 'S' && s.last[0] == 'I' && s.seen + i >= 2) {
                    s.found = s.seen + i - 2;
                    return;
                }
                s.last[0] = s.last[1];
                s.last[1] = c;
            }
            s.seen += size;
        },
        &s);
    if (error != 0 && s.found == UINT64_MAX) {
        showFileError(port, "<ERROR> ISA Check FC-Open #" + errorCode2(error));
        return 0;
    }
    return s.found == UINT64_MAX ? 0 : s.found;
}

char CTL39400J(Platform& port, const std::string& file, int which, std::uint64_t isaOffset) {
    if (!isRegularFile(file)) return ' ';
    std::uint64_t at = isaOffset + (which == 1 ? 105 : which == 2 ? 103 : 104);
    if (which < 1 || which > 3) return ' ';
    if (fileSize(file) <= at) return ' ';
    std::string byte;
    ReadAtResult read = readAt(file, at, 1, byte);
    switch (read.failed) {
        case ReadStep::None:
            break;
        case ReadStep::Open:
            showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(read.error) + " " + file);
            return ' ';
        case ReadStep::Seek:
            showFileError(port, "Cfile <ERROR> FC-Fseek Loop #" + errorCode2(read.error));
            return ' ';
        case ReadStep::Read:
            showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(read.error));
            return ' ';
    }
    return byte.empty() ? ' ' : byte[0];
}

Delims readDelims(Platform& port, const std::string& file, std::uint64_t isaOffset) {
    Delims d;
    d.term = CTL39400J(port, file, 1, isaOffset);
    d.elem = CTL39400J(port, file, 2, isaOffset);
    d.sub = CTL39400J(port, file, 3, isaOffset);
    return d;
}

std::uint64_t CTL39400I(Platform& port, const std::string& file, char terminator, std::uint64_t fromOffset) {
    if (!isRegularFile(file)) return 0;
    struct Count {
        char term;
        std::uint64_t skip;
        std::uint64_t n = 0;
    } c{terminator, fromOffset};
    int error = readBlocks(
        file, 1000000,
        [](void* ctx, const char* data, std::size_t size) {
            auto& c = *static_cast<Count*>(ctx);
            if (c.skip >= size) {
                c.skip -= size;
                return;
            }
            const char* p = data + c.skip;
            const char* end = data + size;
            c.skip = 0;
            while ((p = static_cast<const char*>(std::memchr(p, c.term, end - p))) != nullptr) {
                ++c.n;
                ++p;
            }
        },
        &c);
    if (error != 0) showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(error));
    return c.n;
}

std::string CTL39400AY(Platform& port, const std::string& file) {
    FileBytes fb = readWholeFile(file);
    if (fb.openError) showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(fb.openError) + " " + file);
    if (fb.readError) showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(fb.readError));
    return std::move(fb.bytes);
}

void CTL39400D(SegmentStore& store, std::size_t n) {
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

// The loader's body once the file's bytes are in hand (or known to be missing).
void loadWithMeter(Platform& port, const std::string& file, FileBuffer fb, SegmentStore& store, std::size_t capacity,
                   Delims delims, const std::vector<std::string>& loops, std::uint64_t startOffset) {
    ProgressMeter meter(port, "Loading File " + file, kLoadTitle, fb.bytes.size());
    if (!fb.found) {
        showFileError(port, file + " File Not Found (1)");
        store.reset(store.text(), capacity, delims);
        numberItems(store);
        return;
    }
    if (fb.openError) showFileError(port, "Cfile <ERROR> FC-Open #" + errorCode2(fb.openError) + " " + file);
    if (fb.readError) showFileError(port, "Cfile <ERROR> FC-Fread #" + errorCode2(fb.readError));
    loadBytes(
        std::move(fb.bytes), store, capacity, delims, loops.empty() ? std::string_view("1000A") : loops[0], startOffset,
        [](void* m, std::uint64_t pos) { static_cast<ProgressMeter*>(m)->advanceTo(pos); }, &meter);
}

}  // namespace

void CTL39400B(Platform& port, const std::string& file, SegmentStore& store, std::size_t capacity, char subSep,
               char elemSep, char terminator, const std::vector<std::string>& loops, std::uint64_t startOffset) {
    Delims d{terminator, elemSep, subSep};
    loadWithMeter(port, file, readWholeFileBuffer(file), store, capacity, d, loops, startOffset);
}

namespace {

// The terminator count, the store and the loader of the calling order over one read of the file: the count is
// taken from the buffer the loader splits, and the rows are made once, by the loader, rather than prepared first
// and initialised again.
SegmentStore loadFused(Platform& port, const std::string& file, Delims d, const std::vector<std::string>& loops,
                       std::uint64_t isaOffset) {
    FileBuffer fb = readWholeFileBuffer(file);
    std::uint64_t count = 0;
    if (fb.found) {
        const char* p = fb.bytes.data() + std::min<std::uint64_t>(isaOffset, fb.bytes.size());
        const char* end = fb.bytes.data() + fb.bytes.size();
        count = static_cast<std::uint64_t>(std::count(p, end, d.term));
    }
    SegmentStore store;
    loadWithMeter(port, file, std::move(fb), store, count, d, loops, isaOffset);
    return store;
}

}  // namespace

SegmentStore CTL49700C(Platform& port, const std::string& file, char terminator, char elemSep, char subSep,
                       const std::vector<std::string>& loops) {
    // Count, create and load in one read of the file (the same rows as the separate steps).
    SegmentStore store = loadFused(port, file, Delims{terminator, elemSep, subSep}, loops, 0);
    if (!isRegularFile(file)) {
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

SegmentStore loadX12(Platform& port, const std::string& file, std::uint64_t isaOffset) {
    return loadFused(port, file, readDelims(port, file, isaOffset), CTL39400AC(), isaOffset);
}

OpenCheck openForViewing(Platform& port, const std::string& file) {
    OpenCheck check;
    if (!CTL39400AK(port, file)) {
        check.message = file + " ISA segment is unreadable. This may not be a standard X12 file.";
        port.messageBox(check.message, "");
        if (!port.askYesNo("Do you wish to Continue to try and read this file?",
                           " WARNING : This may not be a standard X12 file.", true))
            return check;
        if (!port.askYesNo("Do you wish to use Notepad?", " Load Non Standard file into Notepad.", true)) return check;
        if (port.startEditor(file)) return check;
        check.isaOffset = CTL39400AJ(port, file);
    }
    check.message.clear();
    if (CTL39400AO(port, file)) port.messageBox("ZADUD file warning error. File is missing delimiters.", "");
    check.delims = readDelims(port, file, check.isaOffset);
    check.count = CTL39400I(port, file, check.delims.term, check.isaOffset);
    check.proceed = check.count > 0;
    return check;
}

SegmentStore loadChecked(Platform& port, const std::string& file, const OpenCheck& check) {
    SegmentStore store;
    CTL39400D(store, check.count);
    CTL39400B(port, file, store, check.count, check.delims.sub, check.delims.elem, check.delims.term, CTL39400AC(),
              check.isaOffset);
    return store;
}

}  // namespace edi::x12
