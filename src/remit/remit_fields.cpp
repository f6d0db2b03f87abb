/*
 * Reads the fields of a loaded 835 through RemitData, which sits over a segment store, a claim
 * index and a row count and keeps caches between calls. Each name is resolved once through an
 * open-addressed table. Transaction values are cached per field, while claim and line values go
 * through one lazily built reader per item counter (set, interchange or file item). The row span
 * of the last claim asked for is kept for the line, CAS, modifier and PLB helpers, and field
 * dispatches a resolved field by its level. The stateless entry points build a fresh RemitData on
 * each call, so nothing is cached between them.
 */
#include "remit/remit_fields.h"

#include <algorithm>

#include "base/text.h"
#include "fields/code_lists.h"
#include "x12/elements.h"

namespace edi::remit {

namespace {

// kSetItem and kIchgItem keep their own counters; every other selector, unknown ones included,
// numbers claims by file item.
x12::NumField counterOf(int selector) {
    switch (selector) {
        case kSetItem:
            return x12::NumField::SetItem;
        case kIchgItem:
            return x12::NumField::IchgItem;
        default:
            return x12::NumField::FileItem;
    }
}

// The table's layout with the claim payments numbered by the selected counter. Claim-level scans that start at an
// index row of another claim move on to the claim's first row.
const fields::ItemLayout& layoutFor(int selector) {
    // Built once on first use from the field table's layout. Position s - 1 holds the layout for
    // the selector value s mapped through counterOf, and seekItem is set on all three.
    static const std::array<fields::ItemLayout, 3> layouts = [] {
        std::array<fields::ItemLayout, 3> l;
        for (int s = 1; s <= 3; ++s) {
            l[s - 1] = remitFields().layout();
            l[s - 1].items = counterOf(s);
            l[s - 1].seekItem = true;
        }
        return l;
    }();
    // A selector below 1 or above 3 is clamped to the nearest end before the lookup.
    return layouts[static_cast<std::size_t>(std::clamp(selector, 1, 3) - 1)];
}

// Folds every selector other than set item or interchange item into kFileItem, so the per-selector
// caches stay bounded.
int normalSelector(int selector) {
    return selector == kSetItem || selector == kIchgItem ? selector : kFileItem;
}

}  // namespace

const fields::FieldTable& remitFields() {
    // Loaded on the first call and shared afterwards.
    static const fields::FieldTable table = fields::FieldTable::resource("remit/field_table.tsv");
    return table;
}

// rowCount_ is capped at store.size() + 1, because rows run from 1 and the count is an exclusive
// end. plainTrans_ and plainRead_ get one slot per field-table row for the cache of plain
// transaction values.
RemitData::RemitData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                     x12::Delims delims)
    : store_(store),
      index_(index),
      rowCount_(std::min(rowCount, store.size() + 1)),
      delims_(delims),
      transReader_(store, firstRow_, rowCount, delims, remitFields().layout()),
      plainTrans_(remitFields().rows().size()),
      plainRead_(remitFields().rows().size()) {}

fields::FieldReader& RemitData::makeReader(int selector) {
    selector = normalSelector(selector);
    auto& r = readers_[static_cast<std::size_t>(selector - 1)];
    // The reader is built on first use for the normalized selector and kept, so later claim and
    // line reads on that counter reuse it.
    if (!r) r = std::make_unique<fields::FieldReader>(store_, index_, rowCount_, delims_, layoutFor(selector));
    return *r;
}

RemitData::NameSlot& RemitData::slot(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    for (;;) {
        // The mask requires slots_.size() to be a nonzero power of two, and doubling keeps it that
        // way. Probing is linear and wraps at the end of the table.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            NameSlot& s = slots_[i];
            if (!s.field) {
                // An insert that would leave the table more than half full breaks out of the probe
                // instead. The table is doubled and the probe runs again, so an empty slot is
                // always found.
                if ((used_ + 1) * 2 > slots_.size()) break;  // keep the table at most half full
                s.hash = h;
                // The name is resolved once and stored even when the table does not know it. The
                // ResolvedField lives on the heap, so references returned by resolve stay valid
                // when slots move during a rehash.
                s.field = std::make_unique<fields::ResolvedField>(remitFields().resolve(name));
                ++used_;
                return s;
            }
            // The hash is compared first, and the names only when the hashes are equal.
            if (s.hash == h && s.field->name == name) return s;
        }
        std::vector<NameSlot> old = std::move(slots_);
        slots_ = std::vector<NameSlot>(old.size() * 2);
        // Entries are reinserted by their stored hash; names are not hashed again.
        for (NameSlot& s : old) {
            if (!s.field) continue;
            std::size_t i = static_cast<std::size_t>(s.hash) & (slots_.size() - 1);
            while (slots_[i].field) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = std::move(s);
        }
    }
}

const fields::ResolvedField& RemitData::resolve(std::string_view name) {
    return *slot(name).field;
}

std::string_view RemitData::elementOf(std::size_t r, std::size_t e, std::size_t c) const {
    // Rows outside 1..store.size() give an empty view. Element 0 is the segment id. Component 0 is
    // the whole element, and any other number is that piece split on the subelement delimiter.
    if (r < 1 || r > store_.size()) return {};
    const std::string_view v = e == 0 ? store_.segId(r) : x12::element(store_.segText(r), e, delims_.elem);
    return c == 0 ? v : x12::piece(v, delims_.sub, c);
}

std::string RemitData::transField(std::string_view name) {
    return transField(resolve(name));
}

const std::string& RemitData::transValue(const fields::ResolvedField& f) {
    static const std::string kNone;
    // A null row or a field that is not at transaction level gets a shared empty string, so the
    // returned reference never dangles.
    if (!f.row || f.group != static_cast<int>(FieldLevel::Transaction)) return kNone;
    const std::vector<fields::FieldRow>& rows = remitFields().rows();
    // A field counts as plain when its row lies inside the field table and every suffix value is
    // at its default.
    if (f.row >= rows.data() && f.row < rows.data() + rows.size() && f.suffixOk && f.number == 0 && f.repeat == 1 &&
        f.triple == 1 && f.letter == 0 && f.composite == 0 && f.rangeStart == 0 && f.rangeLength == 0) {
        // A name without a suffix: its value depends on its row alone.
        const auto i = static_cast<std::size_t>(f.row - rows.data());
        // Each plain row is read at most once per RemitData, and plainRead_ marks the rows already
        // read.
        if (!plainRead_[i]) {
            plainTrans_[i] = transReader_.value(f, 1, 1);
            plainRead_[i] = 1;
        }
        return plainTrans_[i];
    }
    // Other fields are cached by their row and suffix values. Letter and composite share one key
    // slot as letter << 16 | composite.
    const std::array<std::int64_t, 7> suffix = {f.suffixOk,
                                                f.number,
                                                f.repeat,
                                                f.triple,
                                                f.letter << 16 | f.composite,
                                                static_cast<std::int64_t>(f.rangeStart),
                                                static_cast<std::int64_t>(f.rangeLength)};
    const TransKey key{f.row, suffix};
    auto found = trans_.find(key);
    // On a miss the value is read once, with item 1, and stored.
    if (found == trans_.end()) found = trans_.emplace(key, transReader_.value(f, 1, 1)).first;
    return found->second;
}

std::string RemitData::claimField(std::int64_t n, std::string_view name, int selector) {
    return claimField(n, resolve(name), selector);
}

std::string RemitData::claimField(std::int64_t n, const fields::ResolvedField& f, int selector) {
    // Non-claim fields and claim numbers outside 1..index size give an empty string before any
    // reader is used.
    if (!f.row || f.group != static_cast<int>(FieldLevel::Claim)) return {};
    if (n < 1 || static_cast<std::size_t>(n) > index_.size()) return {};
    return reader(selector).value(f, n, 1);
}

std::string RemitData::lineField(std::int64_t n, std::string_view name, std::int64_t k, int selector) {
    return lineField(n, resolve(name), k, selector);
}

std::string RemitData::lineField(std::int64_t n, const fields::ResolvedField& f, std::int64_t k, int selector) {
    if (!f.row || f.group != static_cast<int>(FieldLevel::Line)) return {};
    if (n < 1 || static_cast<std::size_t>(n) > index_.size()) return {};
    // A line scan reads nothing when the index row does not carry the claim's number.
    const std::size_t first = index_[static_cast<std::size_t>(n - 1)];
    // The index row must be nonzero, lie inside the rows and carry claim n on the selector's
    // counter. Otherwise no line value is read, even if the claim's rows appear further on.
    if (first == 0 || first >= rowCount_ || store_.value(first, counterOf(normalSelector(selector))) != n) return {};
    return reader(selector).value(f, n, 1, k);
}

std::string RemitData::field(std::int64_t n, std::string_view name, std::int64_t k, int selector) {
    return field(n, resolve(name), k, selector);
}

std::string RemitData::field(std::int64_t n, const fields::ResolvedField& f, std::int64_t k, int selector) {
    // Any level other than transaction, claim or line yields an empty string; k matters only for
    // line-level fields.
    switch (f.group) {
        case static_cast<int>(FieldLevel::Transaction):
            return transField(f);
        case static_cast<int>(FieldLevel::Claim):
            return claimField(n, f, selector);
        case static_cast<int>(FieldLevel::Line):
            return lineField(n, f, k, selector);
        default:
            return {};
    }
}

const RemitData::ClaimRows& RemitData::claimRows(std::int64_t n, int selector) const {
    selector = normalSelector(selector);
    ClaimRows& c = claimRows_;
    // Only the last (n, selector) pair is kept. Asking for another claim rebuilds and overwrites
    // the shared result, so a reference held from an earlier call changes with it.
    if (c.n == n && c.selector == selector) return c;
    c.n = n;
    c.selector = selector;
    c.atIndex = false;
    c.first = c.end = 0;
    c.svc.clear();
    c.plb.clear();
    // Out-of-range claims leave an empty span with no SVC or PLB rows, and so do index entries of
    // 0 below.
    if (n < 1 || static_cast<std::size_t>(n) > index_.size()) return c;
    const x12::NumField counter = counterOf(selector);
    std::size_t first = index_[static_cast<std::size_t>(n - 1)];
    if (first == 0) return c;
    // atIndex records whether the index row itself carries n. If it does not, the scan moves
    // forward to the first row that does.
    c.atIndex = first < rowCount_ && store_.value(first, counter) == n;
    while (first < rowCount_ && store_.value(first, counter) != n) ++first;
    if (first >= rowCount_) return c;
    std::size_t end = first;
    // The claim spans the consecutive rows that carry n, and the SVC and PLB rows in that span are
    // collected in row order.
    for (; end < rowCount_ && store_.value(end, counter) == n; ++end) {
        const std::string_view id = store_.segId(end);
        if (id == "SVC") c.svc.push_back(end);
        if (id == "PLB") c.plb.push_back(end);
    }
    c.first = first;
    c.end = end;
    return c;
}

std::size_t RemitData::segmentCount(std::string_view id) const {
    std::size_t count = 0;
    // Scans rows [1, rowCount_) one by one; nthRow below uses the same scan and returns 0 when
    // fewer than n rows match or n is below 1.
    for (std::size_t r = 1; r < rowCount_; ++r) count += store_.segId(r) == id;
    return count;
}

std::size_t RemitData::nthRow(std::string_view id, std::int64_t n) const {
    std::int64_t seen = 0;
    for (std::size_t r = 1; r < rowCount_; ++r)
        if (store_.segId(r) == id && ++seen == n) return r;
    return 0;
}

std::size_t RemitData::lineCount(std::int64_t n, int selector) {
    return claimRows(n, selector).svc.size();
}

std::vector<std::size_t> RemitData::plbRows(std::int64_t n, int selector) {
    // Returns a copy, because the cached row list is replaced by the next claimRows call for
    // another claim.
    return claimRows(n, selector).plb;
}

std::size_t RemitData::plbCount(std::int64_t n, int selector) {
    return claimRows(n, selector).plb.size();
}

std::pair<std::size_t, std::size_t> RemitData::lineRows(std::int64_t n, std::int64_t k, int selector) const {
    // Line scans start at the index row: a claim whose index row carries another number has no lines to read.
    const ClaimRows& c = claimRows(n, selector);
    if (!c.atIndex || k < 1 || static_cast<std::size_t>(k) > c.svc.size()) return {0, 0};
    const auto i = static_cast<std::size_t>(k - 1);
    return {c.svc[i], i + 1 < c.svc.size() ? c.svc[i + 1] : c.end};
}

std::string RemitData::modifiers(std::int64_t n, std::int64_t k, std::int64_t m, int selector) {
    const std::size_t svc = lineRows(n, k, selector).first;
    // With no such line, or with m below 0, m 0 answers "0" and any other m an empty string.
    if (!svc || m < 0) return m == 0 ? "0" : "";
    const std::string_view composite = elementOf(svc, 1);
    const std::size_t pieces = x12::pieceCount(composite, delims_.sub);
    // The first two pieces of SVC01 are not counted as modifiers. With ":" as the subelement
    // delimiter, "A:B:C:D" gives a count of 2 for m 0, and m 1 gives C.
    if (m == 0) return std::to_string(pieces > 2 ? pieces - 2 : 0);
    return std::string(x12::piece(composite, delims_.sub, static_cast<std::size_t>(m) + 2));
}

std::string RemitData::svcComponent(std::int64_t n, std::int64_t k, std::int64_t c, int selector) {
    const std::size_t svc = lineRows(n, k, selector).first;
    if (!svc || c < 1) return {};
    // Component c of SVC01, counted from 1; a c of 0 or less gives an empty string.
    return std::string(elementOf(svc, 1, static_cast<std::size_t>(c)));
}

std::string RemitData::lineMatch(std::int64_t n, std::string_view name, std::string_view value, int selector) {
    // The names a service line can be matched on; a name that begins with one of them is read as it. CLMADJCODE
    // is the reason code of the line's first CAS.
    static constexpr std::string_view kNames[] = {
        "CLMADJCODE",          "PROCREVENUECODE", "PROCEDUREMODA",  "PROCEDUREMODB",   "PROCEDUREMODC",
        "PROCEDUREMODD",       "PROCEDURE",       "DATEOFSERVICE",  "SERVICEDATEFROM", "SERVICEDATETO",
        "PROCPRIORAUTHNUMBER", "PROCCTLNUMBER",   "PROCADJGRPCODE", "PROCADJCODE"};
    std::string_view lineName;
    // Names are tried in list order and the first prefix match wins, which is why the PROCEDUREMOD
    // names come before PROCEDURE.
    for (std::string_view known : kNames) {
        if (name.starts_with(known)) {
            lineName = known == "CLMADJCODE" ? std::string_view("PROCADJCODE") : known;
            break;
        }
    }
    if (lineName.empty()) return {};
    const std::string_view wanted = trim(value);
    for (std::int64_t k = 1; k <= 1000; ++k) {
        const std::string v = lineField(n, lineName, k, selector);
        if (v.empty()) break;
        if (equalsNoCase(trim(v), wanted)) return std::string(value);
    }
    return {};
}

std::vector<CasTriple> RemitData::lineCas(std::int64_t n, std::int64_t k, int selector) {
    std::vector<CasTriple> out;
    auto [svc, stop] = lineRows(n, k, selector);
    // Rows run from just after the line's SVC up to the next SVC or the claim's end; when there is
    // no such line, the range is empty.
    for (std::size_t r = svc ? svc + 1 : 0; r < stop; ++r) {
        if (store_.segId(r) != "CAS") continue;
        // CAS01 to CAS19 split once, then read as six triples.
        std::array<std::string_view, 20> e{};
        const std::string_view text = store_.segText(r);
        // Elements are split once: e[1] is CAS01 and e[0] stays empty, and elements past CAS19 are
        // not read.
        std::size_t n = 0, from = text.find(delims_.elem);
        while (from != std::string_view::npos && n + 1 < e.size()) {
            const std::size_t to = text.find(delims_.elem, from + 1);
            e[++n] = text.substr(from + 1, to == std::string_view::npos ? std::string_view::npos : to - from - 1);
            from = to;
        }
        // Triples start at e[2]: j 0 uses e[2..4] and j 5 uses e[17..19]. A triple with an empty
        // code is skipped, and every kept triple carries CAS01 as its group.
        for (std::size_t j = 0; j < 6; ++j) {
            const std::string_view code = e[2 + 3 * j];
            if (code.empty()) continue;
            out.push_back({e[1], code, e[3 + 3 * j], e[4 + 3 * j]});
        }
    }
    return out;
}

// ---- stateless entry points

std::string remitTransactionField(const x12::SegmentStore& store, std::size_t rowCount,
                                  const std::vector<std::size_t>& index, x12::Delims delims, std::string_view name) {
    // Each stateless call builds its own RemitData, so resolved names, readers and cached values
    // are dropped when it returns.
    RemitData d(store, index, rowCount, delims);
    return d.transField(name);
}

std::string remitClaimField(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                            x12::Delims delims, std::int64_t n, std::string_view name, int selector) {
    RemitData d(store, index, rowCount, delims);
    return d.claimField(n, name, selector);
}

std::string remitServiceLineField(const x12::SegmentStore& store, std::size_t rowCount,
                                  const std::vector<std::size_t>& index, x12::Delims delims, std::int64_t n,
                                  std::string_view name, std::int64_t k, int selector) {
    RemitData d(store, index, rowCount, delims);
    return d.lineField(n, name, k, selector);
}

std::size_t countRowsWithId(const x12::SegmentStore& store, std::size_t rowCount, std::string_view id) {
    // Counting rows needs no claim index, so an empty one is passed.
    static const std::vector<std::size_t> kNoIndex;
    RemitData d(store, kNoIndex, rowCount, store.delims());
    return d.segmentCount(id);
}

std::size_t countSvcRows(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                         std::int64_t n, int selector) {
    RemitData d(store, index, rowCount, store.delims());
    return d.lineCount(n, selector);
}

std::size_t countPlbRows(const x12::SegmentStore& store, std::size_t rowCount, const std::vector<std::size_t>& index,
                         std::int64_t n, int selector) {
    RemitData d(store, index, rowCount, store.delims());
    return d.plbCount(n, selector);
}

// ---- code texts

std::string reasonCodeText(std::string_view code) {
    // Loaded on the first call and reused afterwards.
    static const fields::CodeTexts& carc = fields::CodeTexts::resource("remit/codes/carc.tsv");
    return carc.text(code);
}

std::string remarkCodeText(std::string_view code) {
    static const fields::CodeTexts& rarc = fields::CodeTexts::resource("remit/codes/rarc.tsv");
    return rarc.text(code);
}

namespace {

// The description wrapped into lines of about 30 characters, broken at blanks only; the first line carries the
// label, the others are indented under the text.
void descriptionLines(std::string_view label, const std::string& text, std::vector<std::string>& lines) {
    // Text of up to 30 characters follows the label on one line; an empty description gives the
    // label alone.
    if (text.size() <= 30) {
        lines.push_back(std::string(label) + text);
        return;
    }
    bool first = true;
    std::string chunk;
    auto flush = [&] {
        // Continuation lines are indented by 21 blanks, the length of both labels, so their text
        // lines up under the first line's text.
        lines.push_back((first ? std::string(label) : std::string(21, ' ')) + chunk);
        first = false;
        chunk.clear();
    };
    for (char c : text) {
        // A blank that comes once the chunk holds more than 28 characters ends the line and is
        // dropped. A word is never split, so a line can run past 30 characters.
        if (c == ' ' && chunk.size() > 28) {
            flush();
            continue;
        }
        chunk += c;
    }
    if (!chunk.empty()) flush();
}

}  // namespace

void appendReasonDescription(std::string_view code, std::vector<std::string>& lines) {
    descriptionLines("Reason Description = ", reasonCodeText(code), lines);
}

void appendRemarkDescription(std::string_view code, std::vector<std::string>& lines) {
    descriptionLines("Remark Description = ", remarkCodeText(code), lines);
}

}  // namespace edi::remit
