#include "x12/envelope.h"

#include <atomic>

#include "base/ordered_blocks.h"
#include "x12/elements.h"

namespace edi::x12 {

namespace {

// What a kind of row ("ISA", "ST", "HL" with HL03 "22", "NM185": NM1 with NM101 "85") is, resolved once per
// search: the kind of its identifier the loader recorded, and an element that must hold a value.
struct KindTest {
    SegKind id = SegKind::Other;
    std::size_t element = 0;
    std::string_view value;
    bool known = false;
};

KindTest kindTest(std::string_view kind) {
    if (kind == "ISA") return {SegKind::ISA, 0, {}, true};
    if (kind == "ST") return {SegKind::ST, 0, {}, true};
    if (kind == "HL") return {SegKind::HL, 3, "22", true};
    if (kind == "NM185") return {SegKind::NM1, 1, "85", true};
    return {};
}

bool isKind(const SegmentStore& s, std::size_t r, const KindTest& t) {
    return t.known && s.kind(r) == t.id && (t.element == 0 || s.element(r, t.element) == t.value);
}

std::size_t lastExamined(const SegmentStore& s) {
    return s.size() == 0 ? 0 : s.size() - 1;
}

}  // namespace

std::size_t countRowsOfKind(const SegmentStore& store, std::string_view kind) {
    const KindTest test = kindTest(kind);
    std::size_t n = 0;
    if (!test.known) return n;
    const std::size_t last = lastExamined(store);
    for (std::size_t r = 1; r <= last; ++r) n += isKind(store, r, test);
    return n;
}

EnvelopeCounts envelopeCounts(const SegmentStore& store) {
    // Below this many rows one thread counts faster than several start.
    constexpr std::size_t kShared = std::size_t{1} << 16;
    const std::size_t last = lastExamined(store);
    std::atomic<std::size_t> interchanges{0}, sets{0};
    runInRanges(last, last >= kShared ? blockThreads() : 1, [&](std::size_t first, std::size_t end) {
        std::size_t isa = 0, st = 0;
        for (std::size_t r = first + 1; r <= end; ++r) {
            const SegKind kind = store.kind(r);
            isa += kind == SegKind::ISA;
            st += kind == SegKind::ST;
        }
        interchanges += isa;
        sets += st;
    });
    return {interchanges.load(), sets.load()};
}

std::size_t nthRowOfKind(const SegmentStore& store, std::string_view kind, std::size_t k) {
    const KindTest test = kindTest(kind);
    std::size_t n = 0;
    const std::size_t last = test.known ? lastExamined(store) : 0;
    for (std::size_t r = 1; r <= last; ++r)
        if (isKind(store, r, test) && ++n == k) return r;
    return 0;
}

std::size_t countHierarchyLevels(const SegmentStore& store, int mode) {
    std::string_view want = mode == 1 ? "20" : mode == 2 ? "22" : "";
    if (want.empty()) return 0;
    std::size_t n = 0;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) n += store.segId(r) == "HL" && store.element(r, 3) == want;
    return n;
}

std::int64_t itemPosition(const SegmentStore& store, std::size_t k, int mode) {
    std::size_t n = 0, last = 0;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        std::string_view id = store.segId(r);
        if (mode == 1 && id == "HL" && store.element(r, 3) == "22" && ++n == k) return store.value(r, NumField::SegPos);
        if (mode == 2 && id == "CLP" && ++n == k) return store.value(r, NumField::SegPos);
        if (mode == 3 && id == "HL") last = r;
    }
    return last ? store.value(last, NumField::SegPos) : 0;
}

std::string envelopeValue(const SegmentStore& store, std::size_t k, int what, std::string_view anchor) {
    std::size_t anchors = 0;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        std::string_view id = store.segId(r);
        if (id == anchor) {
            ++anchors;
            if (anchors > k) break;
        }
        if (anchors != k) continue;
        switch (what) {
            case 1:
                if (id == "ST") return std::string(store.element(r, 1));
                break;
            case 2:
                if (id == "ISA") return std::string(store.element(r, 13));
                break;
            case 3:
                if (id == "ST") return std::string(store.element(r, 3));
                break;
            case 4:
                if (id == "ISA") {
                    std::string_view v = store.element(r, 12);
                    if (v == "00401") return "4010";
                    if (v == "00501") return "5010";
                    return std::string(v);
                }
                break;
            case 10:
            case 11:
                if (id == "NM1" && store.element(r, 1) == (what == 10 ? "IL" : "41"))
                    return std::string(store.element(r, 3));
                break;
            default:
                return {};
        }
    }
    return {};
}

std::string headerFieldValue(const SegmentStore& store, std::string_view name) {
    struct Field {
        std::string_view name, segment;
        std::size_t element;
    };
    static constexpr Field fields[] = {
        {"TRANSACTIONSETDATE", "BHT", 4},    {"TRANSACTIONSETTIME", "BHT", 5}, {"INTERCHANGESENDERID", "ISA", 6},
        {"INTERCHANGERECEIVERID", "ISA", 8}, {"APPLICATIONSENDERID", "GS", 2}, {"APPLICATIONRECEIVERID", "GS", 3},
    };
    const Field* field = nullptr;
    for (const auto& f : fields)
        if (f.name == name) field = &f;
    if (!field) return {};
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        std::string_view id = store.segId(r);
        if (id == "HL") break;
        if (id == field->segment) return std::string(store.element(r, field->element));
    }
    return {};
}

std::vector<std::size_t> buildItemIndex(const SegmentStore& store, int field) {
    NumField f = field == 2 ? NumField::SetItem : field == 3 ? NumField::IchgItem : NumField::FileItem;
    std::vector<std::size_t> index{1};
    std::int64_t w = 1;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        if (store.value(r, f) != w) continue;
        if (w == 1)
            index[0] = r;
        else
            index.push_back(r);
        ++w;
    }
    return index;
}

SegmentStore cutInterchange(const SegmentStore& store, std::size_t k) {
    SegmentStore out = store.derived();
    std::size_t isa = 0;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        if (store.segId(r).starts_with("ISA")) ++isa;
        if (isa == k && k > 0) out.appendRowFrom(store, r);
        if (isa > k) break;
    }
    return out;
}

SegmentStore cutTransactionSet(const SegmentStore& store, std::size_t k) {
    SegmentStore out = store.derived();
    const std::size_t n = store.size();
    std::size_t firstIsa = 0, firstGs = 0;
    for (std::size_t r = 1; r <= n && !(firstIsa && firstGs); ++r) {
        std::string_view id = store.segId(r);
        if (!firstIsa && id == "ISA") firstIsa = r;
        if (!firstGs && id == "GS") firstGs = r;
    }
    if (firstIsa && firstGs) {
        out.appendRowFrom(store, std::min(firstIsa, firstGs));
        out.appendRowFrom(store, std::max(firstIsa, firstGs));
    } else if (firstIsa || firstGs) {
        out.appendRowFrom(store, firstIsa ? firstIsa : firstGs);
    }

    std::size_t st = 0;
    std::string type;
    std::int64_t c = 0;
    bool after = false, geDone = false, ieaDone = false;
    for (std::size_t r = 1; r <= n; ++r) {
        std::string_view id = store.segId(r);
        if (id == "ST") {
            ++st;
            if (st == k) type = store.element(r, 1);
            if (st == k + 1) after = true;
        }
        if (after) {
            // After the next set begins, the next GE and IEA close the envelope, in the order they occur.
            if (!geDone && id == "GE") {
                out.appendRowFrom(store, r);
                geDone = true;
            } else if (!ieaDone && id == "IEA") {
                out.appendRowFrom(store, r);
                ieaDone = true;
            }
            if (geDone && ieaDone) break;
            continue;
        }
        if (st != k || k == 0) continue;
        out.appendRowFrom(store, r);
        std::size_t o = out.size();
        if (type == "837") {
            if (id == "HL" && store.element(r, 3) == "22") ++c;
            out.setNum(o, NumField::SetItem, c);
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        } else if (type == "835") {
            if (id == "CLP") ++c;
            out.setNum(o, NumField::Level, c);
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        } else if (type == "277") {
            if (id == "HL") {
                ++c;
                out.setNum(o, NumField::SetItem, c);
            } else {
                out.setNum(o, NumField::Level, c);
            }
            out.setNum(o, NumField::FileItem, c);
            out.setNum(o, NumField::IchgItem, c);
        }
    }
    return out;
}

SegmentStore mergeTransactionSets(const SegmentStore& store, std::size_t) {
    SegmentStore out = store.derived();
    bool skip = false;
    std::size_t sts = 0;
    std::int64_t m = 0, previous = 0;
    for (std::size_t r = 1; r <= store.size(); ++r) {
        std::string_view id = store.segId(r);
        if (id.starts_with("ST") && ++sts > 1) skip = true;
        if (id == "SE") skip = true;
        // Each set numbers its items from 1, so a new set also starts a new item even when its first item number
        // equals the last number of the set before it.
        if (id == "ST") previous = 0;
        std::int64_t item = store.value(r, NumField::SetItem);
        if (item > 0 && item != previous) {
            ++m;
            previous = item;
        }
        if (!skip || item > 0) {
            out.appendRowFrom(store, r);
            if (item > 0) out.setNum(out.size(), NumField::SetItem, m);
        } else {
            skip = true;
        }
    }
    return out;
}

std::string formatAmountOrDate(std::string_view text, std::string_view format) {
    if (format == "$") {
        std::size_t n = text.size();
        if (n >= 3 && text[n - 3] == '.') return std::string(text);
        if (n >= 2 && text[n - 2] == '.') return std::string(text) + "0";
        return std::string(text) + ".00";
    }
    if (format == "D") {
        if (text.size() != 8) return std::string(text);
        return std::string(text.substr(4, 2)) + "/" + std::string(text.substr(6, 2)) + "/" +
               std::string(text.substr(0, 4));
    }
    return std::string(text);
}

std::string commaField(std::string_view text, std::size_t n) {
    return std::string(piece(text, ',', n));
}

std::string textBeforeDot(std::string_view text) {
    return std::string(text.substr(0, text.find('.')));
}

bool containsDot(std::string_view text) {
    return text.find('.') != std::string_view::npos;
}

std::string dotPart(std::string_view text, std::size_t part) {
    return std::string(piece(text, '.', part + 1));
}

std::string textAfterFirstCr(std::string_view text) {
    // Without a carriage return nothing is dropped.
    std::size_t cr = text.find('\r');
    return std::string(cr == std::string_view::npos ? text : text.substr(cr + 1));
}

std::vector<std::string> InterchangeChoice::lines(const SegmentStore& store) {
    std::size_t count = countRowsOfKind(store, "ISA");
    if (count == 0) return {"Error"};
    std::vector<std::string> out;
    for (std::size_t k = 1; k <= count; ++k)
        out.push_back(envelopeValue(store, k, 1, "ISA") + "  " + envelopeValue(store, k, 2, "ISA") + "  " +
                      envelopeValue(store, k, 3, "ISA"));
    return out;
}

std::vector<std::string> SetChoice::lines(const SegmentStore& store) {
    std::size_t count = countRowsOfKind(store, "ST");
    if (count == 0) return {"Error"};
    std::vector<std::string> out;
    for (std::size_t k = 1; k <= count; ++k)
        out.push_back(envelopeValue(store, k, 1, "ST") + "  " + envelopeValue(store, k, 3, "ST") + "  " +
                      envelopeValue(store, k, 11, "ST"));
    return out;
}

}  // namespace edi::x12
