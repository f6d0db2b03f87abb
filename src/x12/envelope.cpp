/*
 * Counts, finds and cuts envelope rows of a SegmentStore, and formats a few field values for
 * display. Rows are numbered from 1; the scans bounded by lastExamined stop one row short of
 * store.size(), while the transaction-set cutters scan through size(). Cutting builds new stores
 * from store.derived() and copies rows in with appendRowFrom; setRows also rewrites item numbers
 * according to the set's type, and mergeTransactionSets renumbers items across sets.
 * InterchangeChoice and SetChoice combine countRowsOfKind and envelopeValue into one display line
 * per interchange or set.
 */
#include "x12/envelope.h"

#include <atomic>
#include <functional>

#include "base/ordered_blocks.h"
#include "x12/elements.h"

namespace edi::x12 {

namespace {

// What a kind of row ("ISA", "ST", "HL" with HL03 "22", "NM185": NM1 with NM101 "85") is, resolved once per
// search: the kind of its identifier the loader recorded, and an element that must hold a value.
struct KindTest {
    SegKind id = SegKind::Other;
    // 0 means no element test; otherwise element `element` of the row must equal value.
    std::size_t element = 0;
    std::string_view value;
    // Stays false for an unrecognised kind name, and isKind then matches no row.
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
    // A store of 10 rows is examined over rows 1 to 9; an empty store gives 0, so loops starting
    // at row 1 run no rows.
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
    // Each range counts into locals and adds to the shared atomics once, so threads touch the
    // shared counters once per range rather than once per row. The rows visited are first + 1
    // through end.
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
    // An unknown kind sets last to 0 so the loop does not run. k = 0 never matches because n is at
    // least 1 once compared, so the result is 0.
    const std::size_t last = test.known ? lastExamined(store) : 0;
    for (std::size_t r = 1; r <= last; ++r)
        if (isKind(store, r, test) && ++n == k) return r;
    return 0;
}

std::size_t countHierarchyLevels(const SegmentStore& store, int mode) {
    // Mode 1 counts HL rows whose HL03 is "20", mode 2 those with "22", and any other mode counts
    // nothing. The test uses the identifier text, not the loader's kind.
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
        // Mode 1 takes the k-th HL with HL03 "22", mode 2 the k-th CLP, and mode 3 ignores k and
        // takes the last HL; each returns that row's SegPos value, or 0 when no row qualifies.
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
        // Rows are grouped by counting anchor rows, so rows before the first anchor fall in group
        // 0. The loop leaves at the (k+1)-th anchor, and within group k the first row that fits
        // wins; envelopeValue(store, 2, 1, "ST") returns ST01 of the second ST.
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
                    // ISA12 "00401" is shown as "4010" and "00501" as "5010"; any other value is
                    // returned unchanged.
                    if (v == "00401") return "4010";
                    if (v == "00501") return "5010";
                    return std::string(v);
                }
                break;
            case 10:
            case 11:
                // What 10 looks for an NM1 with NM101 "IL" and what 11 for one with "41"; both
                // return NM103.
                if (id == "NM1" && store.element(r, 1) == (what == 10 ? "IL" : "41"))
                    return std::string(store.element(r, 3));
                break;
            default:
                // An unknown `what` returns "" at the first row of group k.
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
        // The search stops at the first HL, so only header rows before any HL are read; a field
        // whose segment does not appear before the first HL gives "".
        if (id == "HL") break;
        if (id == field->segment) return std::string(store.element(r, field->element));
    }
    return {};
}

std::vector<std::size_t> buildItemIndex(const SegmentStore& store, int field) {
    // Field 2 reads SetItem, 3 reads IchgItem, and anything else reads FileItem.
    NumField f = field == 2 ? NumField::SetItem : field == 3 ? NumField::IchgItem : NumField::FileItem;
    std::vector<std::size_t> index{1};
    std::int64_t w = 1;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        // A row is taken only when its value equals the next expected number, so index[w - 1] is
        // the first row of item w. Values 0, 1, 1, 2, 3 on rows 1 to 5 give {2, 4, 5}. A gap in
        // the numbers ends the index there, and with no item 1 the index stays {1}.
        if (store.value(r, f) != w) continue;
        if (w == 1)
            index[0] = r;
        else
            index.push_back(r);
        ++w;
    }
    return index;
}

namespace {

// The rows of an interchange: from its ISA to the row before the next ISA, within the rows a query examines.
SegmentStore interchangeRows(const SegmentStore& store, std::size_t first, std::size_t end) {
    SegmentStore out = store.derived();
    // Copies rows first to end - 1, so end is the first row that is left out.
    for (std::size_t r = first; r < end; ++r) out.appendRowFrom(store, r);
    return out;
}

// Where the k-th transaction set of a store lies: the envelope rows it is given (the first ISA and GS), its own rows
// [st, next) with the rows up to the next set's ST, and the GE and IEA that follow the next set's ST, in the order
// they occur (0 for none).
struct SetRows {
    std::size_t firstIsa = 0, firstGs = 0;
    std::size_t st = 0, next = 0;
    // Up to two rows in the order they occur; 0 marks an unused place.
    std::size_t tail[2] = {0, 0};
};

// The store of one set: the envelope, then its rows with their items renumbered by the set's type, then its tail.
SegmentStore setRows(const SegmentStore& store, const SetRows& at) {
    SegmentStore out = store.derived();
    // ISA and GS are copied in row order, whichever comes first.
    if (at.firstIsa && at.firstGs) {
        out.appendRowFrom(store, std::min(at.firstIsa, at.firstGs));
        out.appendRowFrom(store, std::max(at.firstIsa, at.firstGs));
    } else if (at.firstIsa || at.firstGs) {
        out.appendRowFrom(store, at.firstIsa ? at.firstIsa : at.firstGs);
    }
    // Without an ST, as for a k past the last set, the store holds only the envelope rows.
    if (!at.st) return out;
    const std::string type(store.element(at.st, 1));
    std::int64_t c = 0;
    for (std::size_t r = at.st; r < at.next; ++r) {
        std::string_view id = store.segId(r);
        out.appendRowFrom(store, r);
        std::size_t o = out.size();
        // For 837 sets, c counts HL rows with HL03 "22", and every copied row gets c as its
        // SetItem, FileItem and IchgItem, so rows before the first such HL get 0.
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
    // The GE and IEA follow the set's own rows, in the order they occur in the source store.
    for (std::size_t r : at.tail)
        if (r) out.appendRowFrom(store, r);
    return out;
}

// The first ISA and GS rows of a store.
void envelopeStart(const SegmentStore& store, SetRows& at) {
    // The scan stops as soon as both rows are found.
    for (std::size_t r = 1; r <= store.size() && !(at.firstIsa && at.firstGs); ++r) {
        std::string_view id = store.segId(r);
        if (!at.firstIsa && id == "ISA") at.firstIsa = r;
        if (!at.firstGs && id == "GS") at.firstGs = r;
    }
}

// The GE and IEA after the next set's ST at `from`, in the order they occur.
void setTail(const SegmentStore& store, std::size_t from, SetRows& at) {
    at.tail[0] = at.tail[1] = 0;
    std::size_t ge = 0, iea = 0, found = 0;
    // The scan starts at the next set's ST and keeps the first GE and the first IEA from there,
    // each placed in tail in the order it is met.
    for (std::size_t r = from; r <= store.size() && !(ge && iea); ++r) {
        std::string_view id = store.segId(r);
        if (!ge && id == "GE")
            at.tail[found++] = ge = r;
        else if (!iea && id == "IEA")
            at.tail[found++] = iea = r;
    }
}

}  // namespace

SegmentStore cutInterchange(const SegmentStore& store, std::size_t k) {
    std::size_t isa = 0, first = 0, end = lastExamined(store) + 1;
    for (std::size_t r = 1; r <= lastExamined(store); ++r) {
        // An identifier is taken as an ISA when it starts with "ISA". With k = 0, first stays 0
        // and the result is an empty derived store.
        if (!store.segId(r).starts_with("ISA")) continue;
        if (++isa == k && k > 0) first = r;
        // The next ISA ends the interchange; for the last interchange, end keeps its default, so
        // that interchange runs through the last examined row.
        if (isa > k) {
            end = r;
            break;
        }
    }
    return first ? interchangeRows(store, first, end) : store.derived();
}

void forEachInterchange(const SegmentStore& store,
                        const std::function<void(std::size_t k, const SegmentStore& interchange)>& visit) {
    std::vector<std::size_t> starts;
    for (std::size_t r = 1; r <= lastExamined(store); ++r)
        if (store.segId(r).starts_with("ISA")) starts.push_back(r);
    // Interchanges are passed to visit numbered from 1, each ending at the row before the next
    // ISA.
    for (std::size_t k = 0; k < starts.size(); ++k)
        visit(k + 1,
              interchangeRows(store, starts[k], k + 1 < starts.size() ? starts[k + 1] : lastExamined(store) + 1));
}

SegmentStore cutTransactionSet(const SegmentStore& store, std::size_t k) {
    SetRows at;
    envelopeStart(store, at);
    std::size_t st = 0;
    // This scan runs through store.size(). With k = 0 or k past the last ST, at.st stays 0 and
    // only the envelope rows are returned.
    for (std::size_t r = 1; r <= store.size() && k > 0; ++r) {
        if (store.segId(r) != "ST") continue;
        ++st;
        if (st == k) {
            at.st = r;
            // The last set runs to the end of the store and gets no tail unless a later ST is
            // found.
            at.next = store.size() + 1;
        } else if (st == k + 1) {
            at.next = r;
            setTail(store, r, at);
            break;
        }
    }
    return setRows(store, at);
}

void forEachTransactionSet(const SegmentStore& store,
                           const std::function<void(std::size_t k, const SegmentStore& set)>& visit) {
    SetRows at;
    envelopeStart(store, at);
    std::vector<std::size_t> starts;
    for (std::size_t r = 1; r <= store.size(); ++r)
        if (store.segId(r) == "ST") starts.push_back(r);
    // The GE and IEA after each next ST: both pointers only move forward, so all sets cost one pass.
    std::size_t ge = 1, iea = 1;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        at.st = starts[k];
        at.tail[0] = at.tail[1] = 0;
        if (k + 1 < starts.size()) {
            at.next = starts[k + 1];
            // Both pointers only grow: max lifts a pointer to the next ST when it lags behind, and
            // a GE already found past that ST is reused for this set. A pointer that runs past the
            // end stays there, so later sets find no GE or IEA either.
            ge = std::max(ge, at.next);
            while (ge <= store.size() && store.segId(ge) != "GE") ++ge;
            iea = std::max(iea, at.next);
            while (iea <= store.size() && store.segId(iea) != "IEA") ++iea;
            std::size_t found = 0;
            // A pointer past the end becomes 0, meaning not found.
            const std::size_t g = ge <= store.size() ? ge : 0, i = iea <= store.size() ? iea : 0;
            // Whichever of GE and IEA comes first goes into tail[0].
            if (g && (!i || g < i)) {
                at.tail[found++] = g;
                if (i) at.tail[found++] = i;
            } else if (i) {
                at.tail[found++] = i;
                if (g) at.tail[found++] = g;
            }
        } else {
            // The last set runs to the end of the store and is given no tail.
            at.next = store.size() + 1;
        }
        visit(k + 1, setRows(store, at));
    }
}

SegmentStore mergeTransactionSets(const SegmentStore& store, std::size_t) {
    SegmentStore out = store.derived();
    bool skip = false;
    std::size_t sts = 0;
    std::int64_t m = 0, previous = 0;
    for (std::size_t r = 1; r <= store.size(); ++r) {
        std::string_view id = store.segId(r);
        // Any identifier starting with "ST" counts as a set start. From the second ST on, and from
        // the first SE, rows without an item number are dropped.
        if (id.starts_with("ST") && ++sts > 1) skip = true;
        if (id == "SE") skip = true;
        // Each set numbers its items from 1, so a new set also starts a new item even when its first item number
        // equals the last number of the set before it.
        if (id == "ST") previous = 0;
        std::int64_t item = store.value(r, NumField::SetItem);
        // m counts distinct items across all sets: set 1 with items 1, 1, 2, followed by set 2
        // with items 1, 2, gives 1, 1, 2, 3, 4.
        if (item > 0 && item != previous) {
            ++m;
            previous = item;
        }
        // Rows carrying an item are always copied and get the merged number; other rows are copied
        // only while skip is still false.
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
        // "12.34" is returned unchanged, "12.5" becomes "12.50", and "12" or "" gets ".00"
        // appended.
        if (n >= 3 && text[n - 3] == '.') return std::string(text);
        if (n >= 2 && text[n - 2] == '.') return std::string(text) + "0";
        return std::string(text) + ".00";
    }
    if (format == "D") {
        // Only an eight-character text is rearranged: "12345678" becomes "56/78/1234"; any other
        // length and any other format pass through unchanged.
        if (text.size() != 8) return std::string(text);
        return std::string(text.substr(4, 2)) + "/" + std::string(text.substr(6, 2)) + "/" +
               std::string(text.substr(0, 4));
    }
    return std::string(text);
}

std::string commaField(std::string_view text, std::size_t n) {
    // n counts from 1; n = 0 gives "".
    return std::string(piece(text, ',', n));
}

std::string textBeforeDot(std::string_view text) {
    // Without a dot, find returns npos and the whole text is returned.
    return std::string(text.substr(0, text.find('.')));
}

bool containsDot(std::string_view text) {
    return text.find('.') != std::string_view::npos;
}

std::string dotPart(std::string_view text, std::size_t part) {
    // part counts from 0: part 0 is the text before the first dot.
    return std::string(piece(text, '.', part + 1));
}

std::string textAfterFirstCr(std::string_view text) {
    // Without a carriage return nothing is dropped.
    std::size_t cr = text.find('\r');
    return std::string(cr == std::string_view::npos ? text : text.substr(cr + 1));
}

std::vector<std::string> InterchangeChoice::lines(const SegmentStore& store) {
    std::size_t count = countRowsOfKind(store, "ISA");
    // A store with no ISA gives the single line "Error".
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
