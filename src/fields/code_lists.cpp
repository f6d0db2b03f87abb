/*
 * Reads code-text tables from data text and answers code lookups under each table's rules;
 * dictionary code lists are passed on to the X12 dictionary. parse splits the text into lines,
 * collects rule lines, entries and problems, then builds the exact-match map and checks for
 * duplicate codes through find under the table's final matching rule. resource keeps one parsed
 * table per name in a map behind a mutex, so each data file is parsed once and the reference it
 * returns stays valid. DictionaryList reads its codes lazily, once.
 */
#include "fields/code_lists.h"

#include <map>
#include <memory>

#include "base/resources.h"
#include "base/text.h"
#include "fields/value_forms.h"
#include "x12/dictionary.h"

namespace edi::fields {

CodeTexts CodeTexts::parse(std::string_view text) {
    CodeTexts t;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline ends the loop, because npos leaves the remaining text
        // empty.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // Trailing blanks belong to the texts; only a CR of a CR LF line end is dropped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and comment lines still advance lineNo, so the line numbers in problems match the
        // file.
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            t.problems_.push_back("line " + std::to_string(lineNo) + ": no TAB");
            continue;
        }
        const std::string_view key = line.substr(0, tab), value = line.substr(tab + 1);
        // A rule takes effect for the whole table wherever it stands, since matching happens only
        // after parsing; a later rule of the same kind overwrites an earlier one.
        if (key.starts_with('!')) {
            if (key == "!match" && value == "case") {
                t.match_ = Match::Case;
            } else if (key == "!match" && value == "nocase") {
                t.match_ = Match::NoCase;
            } else if (key == "!match" && value == "number") {
                t.match_ = Match::Number;
            } else if (key == "!else") {
                t.else_ = value;
            } else if (key == "!empty") {
                t.empty_ = value;
            } else {
                t.problems_.push_back("line " + std::to_string(lineNo) + ": unknown rule " + std::string(key));
            }
            continue;
        }
        if (key.empty()) {
            t.problems_.push_back("line " + std::to_string(lineNo) + ": empty code (use !empty)");
            continue;
        }
        // The leading number is kept for every entry whatever the rule, because a "!match number"
        // line may come after the entries.
        t.entries_.push_back(Entry{std::string(key), std::string(value), leadingNumber(key)});
    }
    // emplace keeps the first index of a repeated code, so codes A at 0 and A at 2 give
    // exact_["A"] == 0.
    for (std::size_t i = 0; i < t.entries_.size(); ++i) t.exact_.emplace(t.entries_[i].code, i);
    // The first entry of a code wins; a later one could never be reached.
    for (const Entry& e : t.entries_)
        if (t.find(e.code) != &e) t.problems_.push_back("code " + e.code + " listed twice");
    return t;
}

const CodeTexts& CodeTexts::resource(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CodeTexts>, std::less<>> tables;
    // The lock is held through the parse, so two threads asking for the same new name parse it
    // only once.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(name);
    if (it == tables.end()) {
        const std::string_view bytes = edi::resource(name);
        auto table = std::make_unique<CodeTexts>(parse(bytes));
        // An absent file gives empty bytes and so an empty table; parse cannot tell that from
        // empty data, so the problem is added here.
        if (bytes.empty()) table->problems_.push_back("no data file " + std::string(name));
        it = tables.emplace(std::string(name), std::move(table)).first;
    }
    return *it->second;
}

const CodeTexts::Entry* CodeTexts::find(std::string_view code) const {
    switch (match_) {
        case Match::Case: {
            auto it = exact_.find(std::string(code));
            return it == exact_.end() ? nullptr : &entries_[it->second];
        }
        // The NoCase and Number rules scan entries in file order, so the first matching entry
        // wins, as with Case.
        case Match::NoCase:
            for (const Entry& e : entries_)
                if (equalsNoCase(code, e.code)) return &e;
            return nullptr;
        case Match::Number: {
            const long long n = leadingNumber(code);
            for (const Entry& e : entries_)
                if (e.number == n) return &e;
            return nullptr;
        }
    }
    return nullptr;
}

bool CodeTexts::holds(std::string_view code) const {
    return !code.empty() && find(code);
}

std::string CodeTexts::text(std::string_view code) const {
    // The empty code takes the !empty text before any lookup; parse refuses empty codes, so no
    // entry could name it.
    if (code.empty()) return empty_;
    if (const Entry* e = find(code)) return e->text;
    std::string out;
    const std::size_t at = else_.find("{}");
    // Only the first "{}" is replaced: with !else "unknown {}" the code ZZ gives "unknown ZZ".
    if (at == std::string::npos) return else_;
    out.reserve(else_.size() + code.size());
    out.append(else_, 0, at).append(code).append(else_, at + 2);
    return out;
}

// A std::once_flag can be neither copied nor assigned, so the copy members are written out by
// hand.
DictionaryList& DictionaryList::operator=(const DictionaryList& other) {
    if (this != &other) {
        table_ = other.table_;
        entry_ = other.entry_;
        element_ = other.element_;
        sub_ = other.sub_;
    }
    return *this;
}

std::string DictionaryList::describe(std::string_view code) const {
    return x12::describeCode(table_, entry_, element_, sub_, code);
}

std::string DictionaryList::listed(std::string_view code) const {
    return x12::listedCode(table_, entry_, element_, sub_, code);
}

const std::vector<std::string>& DictionaryList::codes() const {
    // call_once makes concurrent first calls wait for one read; empty codes of the dictionary list
    // are left out.
    std::call_once(once_, [this] {
        for (const x12::CodePair& pair : x12::dictionaryQuery(entry_, element_, sub_, table_, 3).asCodeList())
            if (!pair.code.empty()) codes_.push_back(pair.code);
    });
    return codes_;
}

}  // namespace edi::fields
