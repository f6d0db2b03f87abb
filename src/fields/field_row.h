#pragma once
// One row of a named-field table: the name pattern and what may follow it, the field group, the search kind that
// reads the value, the places the value is read from (anchor segment and qualifier, followers, element and
// sub-element), the translation or form applied, and the guards and bounds of its search. Every table of named
// fields (claims, remittances, claim status, eligibility) is a list of such rows, read from a data file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace edi::fields {

class CodeTexts;
class DictionaryList;

// What must follow the pattern for a row to recognise a name.
enum class NameEnd : std::uint8_t {
    Any,        // anything, nothing included
    Exact,      // nothing: the name is the pattern
    Digit,      // a digit 0 to 9
    Letter,     // a letter A to Z
    NotLetter,  // nothing, or a character that is not a letter A to Z
};

// What the rest of the name after the pattern means.
enum class SuffixKind : std::uint8_t {
    None,          // ignored
    Number,        // n: a line number or the number of a repeat (nothing there: the name gives "")
    TwoDigits,     // m "01" to "12": the element read (a composite of an HI)
    LetterNumber,  // letter L and number m: the L-th anchor, element m
    Range,         // "_s_l": l characters from character s of the value (absent or not positive: the whole value)
    SubElement,    // n: the sub-element of the element read (nothing there: the name gives "")
    Dotted,        // "k", "k.c" or "k.c.j": a line k, the c-th follower in it and the triple j (each may be absent)
};

// How a row finds the segment its value is read from. "Level rows" are HL segments; an item's rows, start row,
// occurrences, lines, run and unit are described by the table's ItemLayout.
enum class SearchKind : std::uint8_t {
    Empty,          // a recognised name that always gives ""
    File,           // the first anchor of the store from its first row, at most `bound` level rows met (0: no bound)
    FileRepeat,     // the n-th follower after the store's first anchor, before the next level row
    Item,           // the item search: anchor of occurrence k from the item's start row, optional follower
    ItemChain,      // the item's first anchor, its follower, then the second follower after that
    ItemRepeat,     // the n-th follower after the anchor of occurrence k, before the next row of the anchor's segment
    ItemLettered,   // the L-th anchor of occurrence k with the qualifier (letter suffix), element m
    Line,           // line n of occurrence k's zone, optional follower before the next line
    OccurrenceSum,  // the anchor's element added over every occurrence of the item
    Run,            // anchor after the first level row of the item's run, follower inside the run
    RunCoded,       // the follower after the run's anchor whose first element is the n-th code of `order` present
    RunRepeat,      // the n-th follower after the run's anchor, before the next anchor segment or `stopLevel` row
    Unit,           // anchor after the item's first level row, follower inside the item
    UnitRepeat,     // the n-th follower after the unit's anchor, before the next level row
    FileNth,        // the n-th anchor of the store from its first row
    ItemBlock,      // the n-th anchor of the first block of consecutive anchors of the item, before its first line
};

// The translation or form applied to the value read.
enum class Transform : std::uint8_t {
    None,
    Codes,         // text of the value in a code-text table (`codes`)
    Describe,      // description of the value in a dictionary code list (`list`)
    Listed,        // the value when the dictionary code list (`list`) holds it, else ""
    DollarsCents,  // dollars-and-cents form
    FirstDate,     // spaced form of the first date
    SecondDate,    // spaced form of the second date of a range
    SlashedDate,   // MM/DD/CCYY form of a CCYYMMDD date (any other length: "")
    Diagnosis,     // diagnosis code with a blank after its third character
    Pieces,        // the sub-elements listed in `pieces`, joined without separator
    Range,         // the characters named by the Range suffix
};

// A segment identifier with the key the searches compare (identifiers of up to seven bytes packed with their length;
// longer ones share one key and are compared as texts).
struct SegmentId {
    std::string_view text;
    std::uint64_t key = 0;
};

// The key of a segment identifier.
std::uint64_t segmentKey(std::string_view id);
// A segment identifier with its key.
inline SegmentId segmentId(std::string_view id) {
    return SegmentId{id, segmentKey(id)};
}

// A test on one element of a segment besides its qualifier: the element must be one of the listed values (written
// [EE=V1,V2] after the segment reference). Element 0: no test.
struct Condition {
    std::uint16_t element = 0;
    std::string_view values;  // comma-separated
};

// One place a value is read from: the anchor with its qualifier (and the qualifier used instead in a 5010
// interchange), an optional follower with its qualifier and second follower, the element (0: the segment identifier)
// and sub-element (0: the whole element). For TwoDigits and LetterNumber rows the element comes from the suffix, for
// SubElement rows the sub-element does.
struct Source {
    SegmentId anchor;
    std::string_view qual;
    std::string_view qual5010;
    Condition anchorCond;
    SegmentId follower;
    std::string_view followerQual;
    Condition followerCond;
    SegmentId second;
    std::uint16_t element = 0;
    std::uint16_t sub = 0;
};

// True when two sources walk from the same anchor to the same follower segment, so that one walk finds the row of
// each (they may differ in the follower's condition and in the element read).
bool sameWalk(const Source& a, const Source& b);

// Which line a Line row reads.
enum class LineChoice : std::uint8_t {
    Suffix,  // the line whose number is the name's suffix
    Fixed,   // the line numbered `lineNumber`
    First,   // the first line of the zone; later lines do not end the follower walk
    Caller,  // the line the name's suffix numbers, else the line the caller asks for
};

// One row of a field table.
struct FieldRow {
    std::string pattern;
    NameEnd end = NameEnd::Any;
    std::uint16_t group = 0;
    SearchKind search = SearchKind::Empty;
    SuffixKind suffix = SuffixKind::None;
    std::vector<Source> sources;  // tried in order; the first non-empty value wins
    Transform transform = Transform::None;
    const CodeTexts* codes = nullptr;       // Codes
    const DictionaryList* list = nullptr;   // Describe, Listed
    std::vector<std::uint16_t> pieces;      // Pieces
    const DictionaryList* order = nullptr;  // RunCoded: the list whose order numbers the followers
    std::uint8_t bound = 0;                 // File: level rows allowed before the anchor (0: no bound)
    std::uint16_t anchorGuard = 0;          // element of the anchor that must not be empty (0: none)
    std::uint16_t valueGuard = 0;           // element of the value's segment that must not be empty (0: none)
    std::int64_t occurrence = 0;            // occurrence always read (0: the caller's)
    LineChoice line = LineChoice::Suffix;   // Line: which line
    std::int64_t lineNumber = 0;            // Line with LineChoice::Fixed
    std::string_view stopLevel;             // RunRepeat: the level code (HL03) whose level row ends the walk
    bool stopAtSameAnchor = false;          // a qualified anchor's follower walk ends only at an anchor row with the
                                            // same qualifier (default: at any row of the anchor's segment)
    std::vector<SegmentId> stops;           // File: segments that end a follower walk besides the anchor's
    std::vector<std::uint8_t> walks;        // Item and Line: lengths of the runs of sources that share one walk (from
                                            // one anchor to one follower segment); empty when no two sources do
    bool sum = false;                       // the value is the sum of every source ("" when zero)
    bool triples = false;                   // Dotted: triple j reads the element 3 * (j - 1) further on
    std::size_t dataLine = 0;               // line of the table's data file, for messages
};

}  // namespace edi::fields
