#pragma once
// The code lists named fields translate through: code-text tables kept as data files (fixed texts of a field table,
// with their own matching and "else" rules) and code lists of the X12 data dictionary.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace edi::fields {

// A table of code texts read from a data file. Lines are "CODE<TAB>TEXT" (the text taken exactly as written,
// blanks included); lines starting with '#' are comments; lines starting with '!' set the table's rules:
//   !match<TAB>case | nocase | number   how a code is compared with the table's codes (default case: exact bytes;
//                                        number: both read as numbers, so "01" and "1" are the same code)
//   !else<TAB>TEXT                      the text of a code not in the table; "{}" in it stands for the code
//                                        (default: the empty text)
//   !empty<TAB>TEXT                     the text of the empty code (default: the empty text)
class CodeTexts {
  public:
    // How a code is compared with the codes of the table.
    enum class Match { Case, NoCase, Number };

    // The table read from `text`; lines it cannot read are listed in problems().
    static CodeTexts parse(std::string_view text);
    // The table of the embedded data file `name` (a path below data/), read once; an absent file gives an empty
    // table whose problems() say so.
    static const CodeTexts& resource(std::string_view name);

    // The text of `code` under the table's rules.
    std::string text(std::string_view code) const;
    // True when the table lists `code` (under its matching rule).
    bool holds(std::string_view code) const;
    // Number of entries.
    std::size_t size() const { return entries_.size(); }
    // The lines that could not be read, each with its line number.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    struct Entry {
        std::string code, text;
        long long number = 0;
    };
    const Entry* find(std::string_view code) const;

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> exact_;  // first entry of each code, for Match::Case
    Match match_ = Match::Case;
    std::string else_, empty_;
    std::vector<std::string> problems_;
};

// A code list of the built-in X12 data dictionary, addressed by table, entry, element and sub-element (0: the
// element itself).
class DictionaryList {
  public:
    // No list: every code is unlisted.
    DictionaryList() = default;
    // The list at (table, entry, element, sub-element).
    DictionaryList(int table, int entry, int element, int sub)
        : table_(table), entry_(entry), element_(element), sub_(sub) {}
    // A copy addresses the same list; it reads the codes again when asked.
    DictionaryList(const DictionaryList& other)
        : table_(other.table_), entry_(other.entry_), element_(other.element_), sub_(other.sub_) {}
    // Addresses the list `other` addresses.
    DictionaryList& operator=(const DictionaryList& other);

    // The description of `code` (whole-code match); "" for an empty or unlisted code.
    std::string describe(std::string_view code) const;
    // `code` itself when the list holds it, else "".
    std::string listed(std::string_view code) const;
    // The non-empty codes of the list in list order, read once.
    const std::vector<std::string>& codes() const;

  private:
    int table_ = 0, entry_ = 0, element_ = 0, sub_ = 0;
    mutable std::once_flag once_;
    mutable std::vector<std::string> codes_;
};

}  // namespace edi::fields
