#pragma once
// The built-in X12 data dictionary: seven numbered tables of segment entries kept in fixed slots, their element
// slots and the code lists of coded elements. Read-only; loaded once from the embedded file "x12/dictionary.txt".
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace edi::x12 {

// One code-list slot: a code and its description. An empty slot has both texts empty and never matches a code.
struct CodePair {
    std::string code;
    std::string description;
};

// An element or sub-element entry: name, usage and the code-list slot (a list of pairs, or a text in its place).
struct ElementEntry {
    std::string name;
    std::string usage;
    std::vector<CodePair> codes;
    std::optional<std::string> listText;  // set when the code-list slot holds a text instead of pairs
};

// One element slot of a segment entry: empty, an element entry, or a composite of sub-element slots.
struct ElementSlot {
    std::optional<ElementEntry> element;
    std::vector<std::optional<ElementEntry>> subElements;  // the sub-element slots of a composite (slot n at n - 1)
};

// A segment entry: the eight fields of a filled table slot.
struct SegmentEntry {
    std::string id;
    std::string name;
    std::string area;
    std::string position;
    std::string loop;
    std::string usage;
    std::string maxUse;
    std::vector<ElementSlot> elements;  // element slot n at n - 1
};

// A numbered table: a fixed number of segment slots, only some of them filled.
struct DictionaryTable {
    std::string transaction;
    std::vector<std::optional<SegmentEntry>> entries;  // entry n at n - 1
};

// One answer of the dictionary: nothing, a number, a code list or a text.
class DictionaryAnswer {
  public:
    // The empty answer.
    DictionaryAnswer() = default;
    // A number answer.
    static DictionaryAnswer number(int value);
    // A code-list answer viewing the list inside the dictionary.
    static DictionaryAnswer codeList(std::span<const CodePair> codes);
    // A text answer viewing a text inside the dictionary.
    static DictionaryAnswer text(std::string_view value);

    // True for the empty answer.
    bool isNothing() const { return std::holds_alternative<std::monostate>(value_); }
    // True when the answer is a number.
    bool isNumber() const { return std::holds_alternative<int>(value_); }
    // True when the answer is a code list.
    bool isCodeList() const { return std::holds_alternative<std::span<const CodePair>>(value_); }
    // True when the answer is a text.
    bool isText() const { return std::holds_alternative<std::string_view>(value_); }
    // The number, or 0 when the answer is not a number.
    int asNumber() const;
    // The code list, or an empty list when the answer is not a code list.
    std::span<const CodePair> asCodeList() const;
    // The text, or "" when the answer is not a text.
    std::string_view asText() const;

  private:
    std::variant<std::monostate, int, std::span<const CodePair>, std::string_view> value_;
};

// A whole dictionary: tables 1 to 7 (table n at n - 1) and the data lines that could not be read.
struct Dictionary {
    std::vector<DictionaryTable> tables;
    std::vector<std::string> problems;

    // The table with this number, or nullptr.
    const DictionaryTable* table(int number) const;
    // The filled segment entry at (table, entry), or nullptr.
    const SegmentEntry* entry(int table, int entry) const;
    // The element entry at (table, entry, element, sub-element; sub-element 0 = the element itself), or nullptr.
    const ElementEntry* elementEntry(int table, int entry, int element, int subElement) const;
    // The answer of dictionaryQuery for this dictionary (see dictionaryQuery).
    DictionaryAnswer answer(int entry, int element, int subElement, int table, int kind) const;
};

// Reads a dictionary from its text form (the format is described at the top of data/x12/dictionary.txt); lines that
// cannot be read are skipped and described in `problems`.
Dictionary parseDictionary(std::string_view text);

// The built-in dictionary, read from the embedded data on first use.
const Dictionary& builtinDictionary();

// VXX12: Answers one positional question of the built-in dictionary; 0 in entry, element or sub-element leaves that
// level out. kind 1: size of the table / element-slot count of the entry / 1 when the slot holds an element entry, else
// 0; kind 2: number of code-list slots (length of the text in place of a list); kind 3: the code list (or that text).
DictionaryAnswer dictionaryQuery(int entry, int element, int subElement, int table, int kind);

// The description of `code` in the list at (table, entry, element, sub-element): whole-code match, first pair wins;
// "" for an empty or unlisted code.
std::string describeCode(int table, int entry, int element, int subElement, std::string_view code);

// `code` itself when the list at (table, entry, element, sub-element) holds it, else "".
std::string listedCode(int table, int entry, int element, int subElement, std::string_view code);

}  // namespace edi::x12
