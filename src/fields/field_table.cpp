/*
 * Reads a field table's data file into an ordered list of FieldRows and checks it. Lines starting
 * with "!" set the item layout or declare named dictionary lists; other lines are eight
 * tab-separated columns that become one row each, and every fault found is kept as a message in
 * the table's problems rather than stopping the read. List names used by translations and orders
 * are bound only after the whole file is read, so a row may name a list declared below it. A field
 * name is resolved by the first row whose pattern starts it and whose end test accepts the rest,
 * and the rest is then read as the row's suffix. tableProblems adds checks across the finished
 * rows: rows shadowed by earlier ones, duplicates, options that do not fit the search kind, and
 * missing or empty lists.
 */
#include "fields/field_table.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/resources.h"

namespace edi::fields {

// Both key and text are compared because every identifier longer than seven bytes gets the same
// key. A source with no follower never shares a walk, and the element, sub-element, follower
// condition and second follower are not compared.
bool sameWalk(const Source& a, const Source& b) {
    return a.anchor.key == b.anchor.key && a.anchor.text == b.anchor.text && a.qual == b.qual &&
           a.qual5010 == b.qual5010 && a.anchorCond.element == b.anchorCond.element &&
           a.anchorCond.values == b.anchorCond.values && !a.follower.text.empty() && a.follower.key == b.follower.key &&
           a.follower.text == b.follower.text && a.followerQual == b.followerQual;
}

namespace {

// The runs of sources of an Item or Line row that one walk serves (at most 8 sources a run).
void markWalks(FieldRow& row) {
    // Cleared first so the result depends only on the row's current sources and options.
    row.walks.clear();
    // Only Item rows that stop at any row of the anchor's segment, and Line rows, get runs; rows
    // with follow_stop=same_anchor are read one source at a time.
    if (!(row.search == SearchKind::Item && !row.stopAtSameAnchor) && row.search != SearchKind::Line) return;
    bool shared = false;
    // Greedy grouping: each later source is compared with the first source of the current run, not
    // with its neighbour. Sources A, A2, B, with A and A2 sharing a walk, give runs {2, 1}.
    for (std::size_t i = 0; i < row.sources.size();) {
        std::size_t count = 1;
        while (i + count < row.sources.size() && count < 8 && sameWalk(row.sources[i], row.sources[i + count])) ++count;
        // A run is capped at 8 sources, so nine matching sources give runs {8, 1}.
        shared = shared || count > 1;
        row.walks.push_back(static_cast<std::uint8_t>(count));
        i += count;
    }
    // With every run of length 1 no walk is shared, and the empty list tells the searches to read
    // each source on its own.
    if (!shared) row.walks.clear();
}

}  // namespace

// Identifiers longer than seven bytes all get the all-ones key, which is why sameWalk also
// compares texts.
std::uint64_t segmentKey(std::string_view id) {
    if (id.size() > 7) return ~std::uint64_t{0};
    // The length goes in the top byte and the bytes go into the low seven bytes, first byte
    // lowest. So "CLM" gives 3 << 56 | 'C' | 'L' << 8 | 'M' << 16, and identifiers of different
    // lengths never share a key.
    std::uint64_t k = static_cast<std::uint64_t>(id.size()) << 56;
    for (std::size_t i = 0; i < id.size(); ++i)
        k |= static_cast<std::uint64_t>(static_cast<unsigned char>(id[i])) << (8 * i);
    return k;
}

namespace {

// The parts of `text` between the separators.
std::vector<std::string_view> split(std::string_view text, char sep) {
    // Always yields at least one part: empty text gives one empty part, and "a|b|" gives "a", "b"
    // and "".
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(sep);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A whole text of digits as a number; false when it is not one.
template <typename N>
bool number(std::string_view text, N& value) {
    // Empty text is refused explicitly, and the whole text must be consumed. A value too large for
    // N (such as "300" for a uint8_t bound) fails with out_of_range, and a leading '-' is accepted
    // only for signed N.
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size();
}

// Only upper-case ASCII letters count, both for name ends and for the letter of a LetterNumber
// suffix.
bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Keyword {
    std::string_view word;
    int value;
};

// Linear lookup by exact word; on a miss `out` is left unchanged and the caller reports the
// column.
template <typename E, std::size_t N>
bool keyword(std::string_view text, const Keyword (&words)[N], E& out) {
    for (const Keyword& k : words) {
        if (k.word == text) {
            out = static_cast<E>(k.value);
            return true;
        }
    }
    return false;
}

// "-" in the end column means NameEnd::Any.
constexpr Keyword kEnds[] = {{"-", int(NameEnd::Any)},
                             {"exact", int(NameEnd::Exact)},
                             {"digit", int(NameEnd::Digit)},
                             {"letter", int(NameEnd::Letter)},
                             {"notletter", int(NameEnd::NotLetter)}};
constexpr Keyword kSuffixes[] = {{"-", int(SuffixKind::None)},
                                 {"number", int(SuffixKind::Number)},
                                 {"two_digits", int(SuffixKind::TwoDigits)},
                                 {"letter_number", int(SuffixKind::LetterNumber)},
                                 {"range", int(SuffixKind::Range)},
                                 {"sub_element", int(SuffixKind::SubElement)},
                                 {"dotted", int(SuffixKind::Dotted)}};
constexpr Keyword kSearches[] = {
    {"empty", int(SearchKind::Empty)},
    {"file", int(SearchKind::File)},
    {"file_repeat", int(SearchKind::FileRepeat)},
    {"item", int(SearchKind::Item)},
    {"item_chain", int(SearchKind::ItemChain)},
    {"item_repeat", int(SearchKind::ItemRepeat)},
    {"item_lettered", int(SearchKind::ItemLettered)},
    {"line", int(SearchKind::Line)},
    {"occurrence_sum", int(SearchKind::OccurrenceSum)},
    {"run", int(SearchKind::Run)},
    {"run_coded", int(SearchKind::RunCoded)},
    {"run_repeat", int(SearchKind::RunRepeat)},
    {"unit", int(SearchKind::Unit)},
    {"unit_repeat", int(SearchKind::UnitRepeat)},
    {"file_nth", int(SearchKind::FileNth)},
    {"item_block", int(SearchKind::ItemBlock)},
};
// codes, describe, listed and pieces are missing here because they carry an argument after a colon
// and are read separately in parse.
constexpr Keyword kForms[] = {{"-", int(Transform::None)},
                              {"dollars_cents", int(Transform::DollarsCents)},
                              {"first_date", int(Transform::FirstDate)},
                              {"second_date", int(Transform::SecondDate)},
                              {"slashed_date", int(Transform::SlashedDate)},
                              {"diagnosis", int(Transform::Diagnosis)},
                              {"range", int(Transform::Range)}};
// Values for the !items and !run settings, naming how items and runs are numbered.
constexpr Keyword kNumberings[] = {{"set_item", int(x12::NumField::SetItem)},
                                   {"file_item", int(x12::NumField::FileItem)},
                                   {"ichg_item", int(x12::NumField::IchgItem)},
                                   {"provider_no", int(x12::NumField::ProviderNo)},
                                   {"level", int(x12::NumField::Level)}};

// A condition [EE=V1,V2] at the end of a segment reference, taken off `text`; false when it cannot be read.
bool condition(std::string_view& text, Condition* cond) {
    // Text without a trailing ']' carries no condition and succeeds unchanged. A condition on a
    // reference that takes none (null `cond`) fails.
    if (text.empty() || text.back() != ']') return true;
    const std::size_t open = text.rfind('[');
    if (!cond || open == std::string_view::npos) return false;
    // The text between the brackets; for "REF[03=A,B]" it is "03=A,B", and `text` is cut back to
    // "REF".
    const std::string_view inner = text.substr(open + 1, text.size() - open - 2);
    text = text.substr(0, open);
    const std::size_t eq = inner.find('=');
    // The element must be exactly two digits before '=', so "3=A" fails; "00" is read but refused
    // below because element 0 means no test.
    if (eq != 2 || !isDigit(inner[0]) || !isDigit(inner[1])) return false;
    cond->element = static_cast<std::uint16_t>((inner[0] - '0') * 10 + (inner[1] - '0'));
    cond->values = inner.substr(3);
    return cond->element > 0 && !cond->values.empty();
}

// A segment reference of a source: ID, ID*QUAL or (anchor only) ID*QUAL/QUAL5010, each optionally followed by a
// condition [EE=V1,V2] when `cond` is given.
bool segmentRef(std::string_view text, SegmentId& id, std::string_view& qual, std::string_view* qual5010,
                Condition* cond = nullptr) {
    // The condition is taken off first so that a '*' or '/' inside its values cannot be mistaken
    // for a qualifier.
    if (!condition(text, cond)) return false;
    const std::size_t star = text.find('*');
    const std::string_view name = text.substr(0, star);
    // The identifier must be non-empty and hold no '/'; only a qualifier may carry the 5010
    // alternative.
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    id = segmentId(name);
    // "ID*" with nothing after the star is accepted with an empty qualifier.
    if (star == std::string_view::npos) return true;
    qual = text.substr(star + 1);
    const std::size_t slash = qual.find('/');
    if (slash == std::string_view::npos) return true;
    // Only the anchor passes a qual5010 pointer, so a slash in a follower's qualifier fails.
    // "SEG*AA/BB" gives qual "AA" and qual5010 "BB", and an empty part after the slash fails.
    if (!qual5010) return false;
    *qual5010 = qual.substr(slash + 1);
    qual = qual.substr(0, slash);
    return !qual5010->empty();
}

// One source: SEG[*Q[/Q5010]][[EE=V]][>SEG[*Q][[EE=V]]][>SEG]:EE[-S], EE two digits or "nn" (from the suffix), S digits
// or "n".
bool source(std::string_view text, Source& s, bool& elementFromSuffix, bool& subFromSuffix) {
    // The last colon splits the path from the designator, so colons inside a path's condition
    // values do not end the path.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::vector<std::string_view> path = split(text.substr(0, colon), '>');
    if (path.size() > 3) return false;
    if (!segmentRef(path[0], s.anchor, s.qual, &s.qual5010, &s.anchorCond)) return false;
    if (path.size() > 1 && !segmentRef(path[1], s.follower, s.followerQual, nullptr, &s.followerCond)) return false;
    std::string_view none;
    // The second follower takes neither a qualifier (`none` must stay empty) nor a condition.
    if (path.size() > 2 && (!segmentRef(path[2], s.second, none, nullptr) || !none.empty())) return false;
    std::string_view designator = text.substr(colon + 1);
    const std::size_t dash = designator.find('-');
    const std::string_view element = designator.substr(0, dash);
    // The element must be exactly two characters: "nn" when the suffix supplies it, else two
    // digits, where "00" reads the segment identifier.
    if (element.size() != 2) return false;
    elementFromSuffix = element == "nn";
    if (!elementFromSuffix && !(isDigit(element[0]) && isDigit(element[1]) && number(element, s.element))) return false;
    // Without a dash the sub-element stays 0 (the whole element), and the caller's subFromSuffix
    // keeps its false.
    if (dash == std::string_view::npos) return true;
    const std::string_view sub = designator.substr(dash + 1);
    subFromSuffix = sub == "n";
    // The sub-element is "n" (from the suffix) or a positive number; "-0" fails.
    return subFromSuffix || (number(sub, s.sub) && s.sub > 0);
}

// Prefix for messages so each problem names its line of the data file.
std::string where(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

FieldTable FieldTable::resource(std::string_view name) {
    // The folder keeps its trailing slash, so "tables/claims.tsv" looks up code texts under
    // "tables/codes/", and a bare name uses "codes/".
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
    const std::string_view bytes = edi::resource(name);
    FieldTable t = parse(bytes, folder + "codes/");
    // An empty resource is still parsed, giving a table with no rows, and the missing file is
    // added as one more problem.
    if (bytes.empty()) t.problems_.push_back("no data file " + std::string(name));
    return t;
}

FieldTable FieldTable::parse(std::string_view data, std::string_view codeFolder) {
    FieldTable t;
    // The table holds its own copy of the data behind a unique_ptr. The string_views in sources,
    // settings and list uses point into that copy, and moving the table moves only the pointer, so
    // the views stay valid.
    t.text_ = std::make_unique<std::string>(data);
    t.codeFolder_ = codeFolder;
    std::string_view text = *t.text_;
    // Translations and orders may name lists declared further down: they are bound once every line is read.
    struct ListUse {
        std::size_t row;
        std::string_view name;
        bool order;
    };
    std::vector<ListUse> listUses;
    // Counts every line, blanks and comments included, so messages match the file's own line
    // numbers.
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> cols = split(line, '\t');
        const std::string at = where(lineNo);
        if (line.front() == '!') {
            const std::string_view key = cols[0];
            // Every setting takes exactly one value column except !line (two) and !list (five),
            // which check their own counts.
            bool ok = cols.size() == 2;
            if (key == "!items") {
                ok = ok && keyword(cols[1], kNumberings, t.layout_.items);
            } else if (key == "!start_level") {
                if (ok) t.layout_.startLevel = cols[1];
            } else if (key == "!occurrence") {
                if (ok) t.layout_.occurrence = segmentId(cols[1]);
            } else if (key == "!line") {
                // !line names the line segment and whether lines are numbered by a value in it or
                // by counting them.
                ok = cols.size() == 3 && !cols[1].empty() && (cols[2] == "value" || cols[2] == "count");
                if (ok) {
                    t.layout_.line = segmentId(cols[1]);
                    t.layout_.lineNumbers = cols[2] == "value" ? LineNumbers::ByValue : LineNumbers::ByCount;
                }
            } else if (key == "!run") {
                ok = ok && keyword(cols[1], kNumberings, t.layout_.runs);
            } else if (key == "!qualifiers") {
                ok = ok && (cols[1] == "prefix" || cols[1] == "exact");
                if (ok) t.layout_.qualifiers = cols[1] == "prefix" ? QualifierMatch::Prefix : QualifierMatch::Exact;
            } else if (key == "!list") {
                int n[4] = {};
                ok = cols.size() == 6 && !cols[1].empty();
                // The four numbers of a list declaration are passed as they are to the
                // DictionaryList constructor.
                for (int i = 0; ok && i < 4; ++i) ok = number(cols[2 + i], n[i]);
                // A second declaration of the same name is reported and dropped, so lookups by
                // name always find the first.
                if (ok && t.list(cols[1])) {
                    t.problems_.push_back(at + "list " + std::string(cols[1]) + " declared twice");
                    continue;
                }
                if (ok)
                    t.lists_.push_back(std::make_unique<NamedList>(
                        NamedList{std::string(cols[1]), DictionaryList(n[0], n[1], n[2], n[3])}));
            } else {
                ok = false;
            }
            if (!ok) t.problems_.push_back(at + "cannot read " + std::string(line));
            continue;
        }
        // Row columns: pattern, end, group, search, suffix, sources, translation and options.
        if (cols.size() != 8) {
            t.problems_.push_back(at + "8 columns wanted, " + std::to_string(cols.size()) + " found");
            continue;
        }
        FieldRow row;
        row.dataLine = lineNo;
        row.pattern = cols[0];
        // All faults of a row are collected, one message each; a row with any fault is dropped as
        // a whole.
        std::vector<std::string> bad;
        if (row.pattern.empty()) bad.push_back("empty pattern");
        if (!keyword(cols[1], kEnds, row.end)) bad.push_back("end " + std::string(cols[1]));
        if (!number(cols[2], row.group)) bad.push_back("group " + std::string(cols[2]));
        if (!keyword(cols[3], kSearches, row.search)) bad.push_back("search " + std::string(cols[3]));
        if (!keyword(cols[4], kSuffixes, row.suffix)) bad.push_back("suffix " + std::string(cols[4]));
        // A source's "nn" element must appear exactly when the suffix supplies the element, and
        // its "n" sub-element exactly when it is a SubElement suffix.
        const bool suffixElement = row.suffix == SuffixKind::TwoDigits || row.suffix == SuffixKind::LetterNumber;
        const bool suffixSub = row.suffix == SuffixKind::SubElement;
        // "-" means the row reads no source; otherwise sources are separated by '|' and are later
        // tried in this order.
        if (cols[5] != "-") {
            for (std::string_view sourceText : split(cols[5], '|')) {
                Source s;
                bool element = false, sub = false;
                if (!source(sourceText, s, element, sub)) {
                    bad.push_back("source " + std::string(sourceText));
                } else if (element != suffixElement) {
                    bad.push_back("source " + std::string(sourceText) +
                                  ": element nn goes with two_digits and letter_number");
                } else if (sub != suffixSub) {
                    bad.push_back("source " + std::string(sourceText) + ": sub-element n goes with sub_element");
                } else {
                    row.sources.push_back(s);
                }
            }
        }
        const std::string_view tr = cols[6];
        const std::size_t colon = tr.find(':');
        const std::string_view trKind = tr.substr(0, colon);
        const std::string_view trArg = colon == std::string_view::npos ? std::string_view{} : tr.substr(colon + 1);
        // Code texts are loaded at once from the code folder. Lists are only recorded, under the
        // index this row will take in rows_ if it is accepted, because they may be declared
        // further down.
        if (trKind == "codes" && !trArg.empty()) {
            row.transform = Transform::Codes;
            row.codes = &t.codes(trArg);
        } else if ((trKind == "describe" || trKind == "listed") && !trArg.empty()) {
            row.transform = trKind == "describe" ? Transform::Describe : Transform::Listed;
            listUses.push_back({t.rows_.size(), trArg, false});
        } else if (trKind == "pieces" && !trArg.empty()) {
            row.transform = Transform::Pieces;
            for (std::string_view p : split(trArg, ',')) {
                std::uint16_t n = 0;
                // A bad piece is still pushed, but the fault drops the whole row.
                if (!number(p, n) || n == 0) bad.push_back("pieces " + std::string(trArg));
                row.pieces.push_back(n);
            }
        } else if (colon != std::string_view::npos || !keyword(tr, kForms, row.transform)) {
            bad.push_back("translation " + std::string(tr));
        }
        if (cols[7] != "-") {
            for (std::string_view option : split(cols[7], ' ')) {
                const std::size_t eq = option.find('=');
                const std::string_view key = option.substr(0, eq);
                const std::string_view value =
                    eq == std::string_view::npos ? std::string_view{} : option.substr(eq + 1);
                // Every option needs a value after '=', except the fixed words checked by
                // equality.
                bool ok = !value.empty();
                if (key == "bound") {
                    ok = ok && number(value, row.bound);
                } else if (key == "anchor_guard") {
                    ok = ok && number(value, row.anchorGuard) && row.anchorGuard > 0;
                } else if (key == "value_guard") {
                    ok = ok && number(value, row.valueGuard) && row.valueGuard > 0;
                } else if (key == "occurrence") {
                    ok = ok && number(value, row.occurrence) && row.occurrence > 0;
                } else if (key == "line" && value == "first") {
                    row.line = LineChoice::First;
                } else if (key == "line" && value == "caller") {
                    row.line = LineChoice::Caller;
                } else if (key == "stop") {
                    for (std::string_view id : split(value, ',')) {
                        if (id.empty()) ok = false;
                        row.stops.push_back(segmentId(id));
                    }
                } else if (key == "combine") {
                    ok = value == "sum";
                    row.sum = ok;
                } else if (key == "triples") {
                    ok = value == "on";
                    row.triples = ok;
                } else if (key == "line") {
                    row.line = LineChoice::Fixed;
                    ok = ok && number(value, row.lineNumber) && row.lineNumber > 0;
                } else if (key == "follow_stop" && value == "same_anchor") {
                    row.stopAtSameAnchor = true;
                } else if (key == "stop_level") {
                    row.stopLevel = value;
                } else if (key == "order") {
                    // Like describe and listed, an order list is bound after the whole file is
                    // read.
                    listUses.push_back({t.rows_.size(), value, true});
                } else {
                    ok = false;
                }
                if (!ok) bad.push_back("option " + std::string(option));
            }
        }
        if (!bad.empty()) {
            for (const std::string& b : bad) t.problems_.push_back(at + b);
            // The list uses this row recorded must go: the next accepted row takes the same index
            // in rows_ and would otherwise receive them.
            listUses.erase(std::remove_if(listUses.begin(), listUses.end(),
                                          [&](const ListUse& u) { return u.row == t.rows_.size(); }),
                           listUses.end());
            continue;
        }
        // Runs of sources are computed only after the options, since follow_stop decides whether
        // Item rows get any.
        markWalks(row);
        t.rows_.push_back(std::move(row));
    }
    // Lists are held behind unique_ptr, so these pointers stay valid however lists_ grows. An
    // unknown name is reported and leaves a null pointer, which tableProblems also reports for
    // describe and listed rows.
    for (const ListUse& use : listUses) {
        FieldRow& row = t.rows_[use.row];
        const DictionaryList* list = t.list(use.name);
        if (!list) t.problems_.push_back(where(row.dataLine) + "no list " + std::string(use.name));
        (use.order ? row.order : row.list) = list;
    }
    return t;
}

const DictionaryList* FieldTable::list(std::string_view name) const {
    // Linear search by name; duplicates are refused in parse, so at most one list matches.
    for (const auto& l : lists_)
        if (l->name == name) return &l->list;
    return nullptr;
}

const CodeTexts& FieldTable::codes(std::string_view name) const {
    // The file is the name plus ".tsv" inside this table's code folder.
    return CodeTexts::resource(codeFolder_ + std::string(name) + ".tsv");
}

namespace {

// `rest` is the part of the name after the pattern. With pattern "CLM", "CLM1" passes a Digit end
// and fails an Exact one.
bool endMatches(NameEnd end, std::string_view rest) {
    switch (end) {
        case NameEnd::Any:
            return true;
        case NameEnd::Exact:
            return rest.empty();
        case NameEnd::Digit:
            return !rest.empty() && isDigit(rest.front());
        case NameEnd::Letter:
            return !rest.empty() && isLetter(rest.front());
        case NameEnd::NotLetter:
            return rest.empty() || !isLetter(rest.front());
    }
    return false;
}

// The digits at the start of a text (after blanks) as a number; 0 when there are none.
std::int64_t digitsAt(std::string_view text) {
    // Skips leading blanks and stops at the first non-digit, so " 12x" gives 12 and "" gives 0.
    std::int64_t v = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // Stops adding digits once the value reaches 10^11, so long digit strings cannot overflow.
    for (; i < text.size() && isDigit(text[i]) && v < 100000000000LL; ++i) v = v * 10 + (text[i] - '0');
    return v;
}

void parseSuffix(ResolvedField& f, std::string_view rest) {
    // Only the fields a suffix kind uses are set; the others keep the defaults of ResolvedField.
    switch (f.row->suffix) {
        case SuffixKind::None:
            break;
        case SuffixKind::Number:
        case SuffixKind::SubElement:
            // A family read by number names nothing without its number.
            f.number = digitsAt(rest);
            // Any text after the pattern is accepted, even without digits: "X" gives number 0 and
            // a good suffix.
            f.suffixOk = !rest.empty();
            break;
        case SuffixKind::TwoDigits: {
            // Exactly two digits "01" to "12".
            const bool two = rest.size() >= 2 && isDigit(rest[0]) && isDigit(rest[1]);
            f.composite = two ? (rest[0] - '0') * 10 + (rest[1] - '0') : 0;
            f.suffixOk = f.composite >= 1 && f.composite <= 12;
            break;
        }
        case SuffixKind::LetterNumber:
            // The first character gives the letter ('A' is 1, 'B' is 2) and the digits after it
            // give the element, capped at 99. "B03" gives letter 2, element 3; a letter value
            // below 1 or no digits fails.
            f.letter = rest.empty() ? 0 : rest.front() - 'A' + 1;
            f.composite = static_cast<int>(std::min<std::int64_t>(digitsAt(rest.substr(rest.empty() ? 0 : 1)), 99));
            f.suffixOk = f.letter >= 1 && f.composite >= 1;
            break;
        case SuffixKind::Dotted: {
            // "k", "k.c" or "k.c.j"; an absent part keeps its default (the caller's line, the first follower and
            // triple).
            const std::size_t dot1 = rest.find('.');
            f.number = digitsAt(rest.substr(0, dot1));
            if (dot1 != std::string_view::npos) {
                const std::string_view more = rest.substr(dot1 + 1);
                const std::size_t dot2 = more.find('.');
                f.repeat = std::max<std::int64_t>(1, digitsAt(more.substr(0, dot2)));
                if (dot2 != std::string_view::npos)
                    f.triple = std::max<std::int64_t>(1, digitsAt(more.substr(dot2 + 1)));
            }
            break;
        }
        case SuffixKind::Range: {
            // "_s_l" with both numbers positive; anything else reads the whole value.
            if (rest.size() >= 2 && rest[0] == '_') {
                const std::size_t second = rest.find('_', 1);
                if (second != std::string_view::npos) {
                    const std::int64_t s = digitsAt(rest.substr(1, second - 1));
                    const std::int64_t l = digitsAt(rest.substr(second + 1));
                    if (s > 0 && l > 0) {
                        f.rangeStart = static_cast<std::size_t>(s);
                        f.rangeLength = static_cast<std::size_t>(l);
                    }
                }
            }
            break;
        }
    }
}

}  // namespace

const FieldRow* FieldTable::find(std::string_view name) const {
    // Rows are tried in file order and the first match wins, so a shorter pattern listed earlier
    // shadows longer ones; tableProblems checks for this.
    for (const FieldRow& row : rows_)
        if (name.starts_with(row.pattern) && endMatches(row.end, name.substr(row.pattern.size()))) return &row;
    return nullptr;
}

ResolvedField FieldTable::resolve(std::string_view name) const {
    ResolvedField f;
    f.name = name;
    f.row = find(name);
    // An unmatched name leaves the row null and the group and suffix fields at their defaults.
    if (f.row) {
        f.group = f.row->group;
        parseSuffix(f, name.substr(f.row->pattern.size()));
    }
    return f;
}

// Builds a name the row itself should resolve, such as "AMTB03" for pattern "AMT" with a Letter
// end. tableProblems uses it to spot rows that an earlier row would catch first.
std::string sampleName(const FieldRow& row) {
    std::string name = row.pattern;
    if (row.end == NameEnd::Letter) {
        name += "B03";
    } else if (row.suffix == SuffixKind::TwoDigits) {
        name += "02";
    } else if (row.suffix == SuffixKind::Number || row.suffix == SuffixKind::SubElement ||
               row.suffix == SuffixKind::Dotted || row.end == NameEnd::Digit) {
        name += "1";
    }
    return name;
}

namespace {

// The search kinds that count followers: each needs a follower and a number suffix giving the
// count.
bool isRepeat(SearchKind k) {
    return k == SearchKind::FileRepeat || k == SearchKind::ItemRepeat || k == SearchKind::RunRepeat ||
           k == SearchKind::RunCoded || k == SearchKind::UnitRepeat;
}

// What a row's search needs that the row lacks; "" when nothing.
std::string searchFault(const FieldRow& row, const ItemLayout& layout) {
    // Only the first fault found is returned, so a row shows one search fault at a time.
    const SearchKind k = row.search;
    if (k == SearchKind::Empty) return row.sources.empty() ? "" : "an empty row reads no source";
    if (row.sources.empty()) return "no source";
    for (const Source& s : row.sources) {
        if ((isRepeat(k) || k == SearchKind::ItemChain) && s.follower.text.empty()) return "no follower to count";
        if (k == SearchKind::ItemChain && s.second.text.empty()) return "no second follower";
        if (k != SearchKind::ItemChain && !s.second.text.empty()) return "a second follower only an item chain reads";
        if (k == SearchKind::Line && s.anchor.key != layout.line.key)
            return "a line row anchored elsewhere than a line";
        if (!s.qual5010.empty() && (k == SearchKind::File || k == SearchKind::FileRepeat))
            return "a 5010 qualifier outside an item";
    }
    const bool numbered = row.suffix == SuffixKind::Number;
    const bool nth = k == SearchKind::FileNth || k == SearchKind::ItemBlock;
    if (nth && !numbered) return "a numbered anchor goes with a number suffix";
    // A number suffix goes with exactly the repeat kinds, except that nth kinds and Line rows
    // reading the suffix's line also take one. So a Line row with line=N and a number suffix is a
    // fault.
    if (isRepeat(k) != numbered && !nth && !(k == SearchKind::Line && row.line == LineChoice::Suffix && numbered))
        return "repeats and suffix lines go with a number suffix";
    if (k == SearchKind::Line && row.line == LineChoice::Suffix && !numbered) return "a suffix line without a number";
    if ((k == SearchKind::ItemLettered) != (row.suffix == SuffixKind::LetterNumber))
        return "lettered anchors go with a letter_number suffix";
    if ((k == SearchKind::RunCoded) != (row.order != nullptr)) return "a coded run needs an order, and only it";
    if (!row.stopLevel.empty() && k != SearchKind::RunRepeat) return "stop_level outside a run repeat";
    if (row.bound && k != SearchKind::File) return "bound outside a file search";
    if (row.stopAtSameAnchor && k != SearchKind::Item) return "follow_stop outside an item search";
    if (row.anchorGuard && k != SearchKind::File) return "anchor_guard outside a file search";
    if (row.line != LineChoice::Suffix && k != SearchKind::Line) return "line outside a line search";
    // A row reading the caller's line must have a dotted suffix, and any dotted suffix implies the
    // caller's line, so dotted suffixes belong to Line rows only.
    if ((row.line == LineChoice::Caller) != (row.suffix == SuffixKind::Dotted))
        return "a caller's line goes with a dotted suffix, and only it";
    if (row.triples && row.suffix != SuffixKind::Dotted) return "triples without a dotted suffix";
    if (!row.stops.empty() && k != SearchKind::File) return "stop outside a file search";
    if ((row.transform == Transform::Range) != (row.suffix == SuffixKind::Range))
        return "the range form goes with a range suffix";
    return "";
}

}  // namespace

std::vector<std::string> tableProblems(const FieldTable& table) {
    // Starts from the problems found while reading, then adds checks on the accepted rows.
    std::vector<std::string> problems = table.problems();
    std::set<std::pair<std::string, NameEnd>> seen;
    std::set<const CodeTexts*> codeTables;
    for (const FieldRow& row : table.rows()) {
        const std::string at = where(row.dataLine) + row.pattern + ": ";
        if (table.find(sampleName(row)) != &row) problems.push_back(at + "hidden behind an earlier row");
        // A duplicate (pattern, end) pair is reported even when the sample-name check has already
        // flagged the row.
        if (!seen.emplace(row.pattern, row.end).second) problems.push_back(at + "listed twice");
        if (std::string fault = searchFault(row, table.layout()); !fault.empty()) problems.push_back(at + fault);
        // Code tables are collected as a set of pointers, so a table used by many rows has its
        // problems listed once.
        if (row.transform == Transform::Codes && row.codes) codeTables.insert(row.codes);
        if ((row.transform == Transform::Describe || row.transform == Transform::Listed) && !row.list)
            problems.push_back(at + "no code list");
        for (const DictionaryList* l : {row.list, row.order})
            if (l && l->codes().empty()) problems.push_back(at + "its dictionary code list is empty");
    }
    for (const CodeTexts* codes : codeTables)
        for (const std::string& p : codes->problems()) problems.push_back("code texts: " + p);
    return problems;
}

}  // namespace edi::fields
