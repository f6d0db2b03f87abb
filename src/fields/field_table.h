#pragma once
// A table of named fields read from a data file, the layout of the items it reads, and the resolution of a requested
// name: the first row, in table order, whose pattern the name begins with and whose name-end rule holds, with the
// rest of the name read as the row's suffix. Resolution happens once per name; the reader then evaluates the row for
// any item.
//
// The data file is single-byte text, one row per line, columns separated by one TAB:
//   pattern  end  group  search  suffix  sources  translation  options
// "-" stands for an empty column. Lines starting with '#' are comments; lines starting with '!' describe the
// table as a whole (item layout and named dictionary code lists, see ItemLayout and FieldTable::parse).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fields/code_lists.h"
#include "fields/field_row.h"
#include "x12/segment_store.h"

namespace edi::fields {

// How lines are numbered.
enum class LineNumbers : std::uint8_t {
    ByValue,  // by their first element read as a number (LX01)
    ByCount,  // by their order in the zone, from 1
};

// How a qualifier is compared with a segment's first element.
enum class QualifierMatch : std::uint8_t {
    Prefix,  // the element begins with the qualifier (so ABK matches the composite ABK:J449)
    Exact,   // the element is the qualifier
};

// The shape of the items a table reads: which store numbering makes an item's rows, where item searches start, which
// segment opens each occurrence and each line, and which numbering makes runs of rows (an empty text: none).
struct ItemLayout {
    x12::NumField items = x12::NumField::SetItem;  // the item's rows are those after its first that carry its number
    std::string_view startLevel;                   // item searches start at the first level row with this HL03
                                                   // ("": at the item's first row)
    SegmentId occurrence;                          // each row of this segment opens an occurrence (none: one)
    SegmentId line;                                // each row of this segment opens a line
    LineNumbers lineNumbers = LineNumbers::ByValue;
    x12::NumField runs = x12::NumField::ProviderNo;  // a run is a stretch of rows with one value of this numbering
    QualifierMatch qualifiers = QualifierMatch::Prefix;
    bool seekItem = false;  // an index row that does not carry the item's number: its rows start at the next that does
};

// A name resolved against a table: the row that serves it and what its suffix says.
struct ResolvedField {
    std::string name;
    int group = 0;
    const FieldRow* row = nullptr;  // nullptr when no row recognises the name
    bool suffixOk = true;           // false when the suffix leaves nothing to read
    std::int64_t number = 0;        // Number and SubElement suffix; Dotted: the line k (0 when absent)
    std::int64_t repeat = 1;        // Dotted: the follower c (1 when absent)
    std::int64_t triple = 1;        // Dotted: the triple j (1 when absent)
    int letter = 0;                 // LetterNumber suffix: 1 for "A"
    int composite = 0;              // TwoDigits and LetterNumber suffix: the element m
    std::size_t rangeStart = 0;     // Range suffix; 0 when absent or not positive
    std::size_t rangeLength = 0;
};

// A field table with its rows in recognition order.
class FieldTable {
  public:
    // The table read from `text`. `codeFolder` is the folder below data/ whose files `codes:NAME` refers to
    // (NAME.tsv). Besides rows, the text may hold these lines:
    //   !items<TAB>set_item | file_item | ichg_item     the numbering that makes an item's rows
    //   !start_level<TAB>CODE                            item searches start at the first HL with HL03 CODE
    //   !occurrence<TAB>SEG                              each SEG opens an occurrence
    //   !line<TAB>SEG<TAB>value | count                  each SEG opens a line, numbered by SEG01 or by order
    //   !run<TAB>provider_no | ...                       the numbering whose runs Run rows read
    //   !qualifiers<TAB>prefix | exact                   how qualifiers match
    //   !list<TAB>NAME<TAB>TABLE<TAB>ENTRY<TAB>ELEMENT<TAB>SUB   a dictionary code list named NAME
    // Lines that cannot be read are left out and described in problems().
    static FieldTable parse(std::string_view text, std::string_view codeFolder);
    // The table of the embedded data file `name` (a path below data/); `codes:NAME` refers to the files of the
    // "codes" folder beside it.
    static FieldTable resource(std::string_view name);

    // A moved table keeps its rows where they are: they refer to data the table holds on the heap.
    FieldTable(FieldTable&&) = default;
    // As the move constructor.
    FieldTable& operator=(FieldTable&&) = default;

    // The rows in recognition order.
    const std::vector<FieldRow>& rows() const { return rows_; }
    // The layout of the items the table reads.
    const ItemLayout& layout() const { return layout_; }
    // The lines of the data file that could not be read.
    const std::vector<std::string>& problems() const { return problems_; }
    // The dictionary code list declared under `name`, or nullptr.
    const DictionaryList* list(std::string_view name) const;
    // The code-text table `name` of the table's code folder (read once; an absent file has problems()).
    const CodeTexts& codes(std::string_view name) const;

    // The first row that recognises `name`, or nullptr.
    const FieldRow* find(std::string_view name) const;
    // `name` resolved: its row and suffix (group 0 and no row when nothing recognises it).
    ResolvedField resolve(std::string_view name) const;

  private:
    FieldTable() = default;
    struct NamedList {
        std::string name;
        DictionaryList list;
    };

    std::unique_ptr<std::string> text_;  // the data the rows' views refer to
    std::string codeFolder_;
    std::vector<FieldRow> rows_;
    ItemLayout layout_;
    std::vector<std::unique_ptr<NamedList>> lists_;
    std::vector<std::string> problems_;
};

// A name the row recognises: its pattern followed by a suffix of the kind it reads.
std::string sampleName(const FieldRow& row);

// The faults of a table: lines that could not be read, rows no name can reach (an earlier row recognises every name
// they would), rows listed twice, rows whose search lacks what it reads, and references to absent or faulty code
// lists. Empty for a sound table.
std::vector<std::string> tableProblems(const FieldTable& table);

}  // namespace edi::fields
