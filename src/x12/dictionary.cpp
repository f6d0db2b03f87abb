/*
 * Parses the tab-separated dictionary text into nested slot lists and answers positional lookups
 * on the result. Parser::run feeds each line to a handler chosen by the record's first field. The
 * handlers keep pointers to the open table, segment entry, composite slot and code list, so each
 * record attaches to whatever the records before it opened. Every slot list is sized by its parent
 * record, so a record that names a slot outside that size, or a slot already filled, is reported
 * in problems and skipped. Lookups turn 1-based numbers into indices through slotAt, and
 * builtinDictionary parses the embedded resource once for every query function.
 */
#include "x12/dictionary.h"

#include <charconv>
#include <cstddef>
#include <utility>

#include "base/resources.h"

namespace edi::x12 {

DictionaryAnswer DictionaryAnswer::number(int value) {
    DictionaryAnswer a;
    a.value_ = value;
    return a;
}

// The span views the code vector inside the dictionary, so the answer is only usable while that
// Dictionary lives; for builtinDictionary that is until program exit.
DictionaryAnswer DictionaryAnswer::codeList(std::span<const CodePair> codes) {
    DictionaryAnswer a;
    a.value_ = codes;
    return a;
}

DictionaryAnswer DictionaryAnswer::text(std::string_view value) {
    DictionaryAnswer a;
    a.value_ = value;
    return a;
}

int DictionaryAnswer::asNumber() const {
    // get_if yields nullptr for any other alternative, so an empty, code-list or text answer reads
    // as 0 here.
    const int* v = std::get_if<int>(&value_);
    return v ? *v : 0;
}

std::span<const CodePair> DictionaryAnswer::asCodeList() const {
    const auto* v = std::get_if<std::span<const CodePair>>(&value_);
    return v ? *v : std::span<const CodePair>{};
}

std::string_view DictionaryAnswer::asText() const {
    const auto* v = std::get_if<std::string_view>(&value_);
    return v ? *v : std::string_view{};
}

namespace {

// Slot numbers are 1-based; anything outside the list (0, negative, past the end) is "not there".
template <typename T>
const T* slotAt(const std::vector<T>& slots, int number) {
    // The < 1 test comes before the cast so a negative number cannot wrap to a huge size_t. With 3
    // slots, number 3 gives index 2 and number 4 gives nullptr.
    if (number < 1 || static_cast<std::size_t>(number) > slots.size()) return nullptr;
    return &slots[static_cast<std::size_t>(number) - 1];
}

// Empty fields are kept: "a\t\tb" gives three fields with an empty middle one, and a trailing tab
// adds an empty last field, so the exact field counts the handlers check count every tab. The
// result always has at least one field, which is why record can read f[0] unchecked.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Numbers size the slot lists; the cap keeps a mistyped number from asking for gigabytes instead of being reported.
constexpr int kMaxNumber = 100000;

std::optional<int> toNumber(std::string_view field) {
    int value = 0;
    // from_chars accepts a leading minus, so negative values pass this function and the callers
    // test < 0 or < 1 themselves.
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test rejects trailing text such as "12x", and the empty test rejects a missing
    // field; "007" is read as 7.
    if (ec != std::errc{} || end != field.data() + field.size() || field.empty() || value > kMaxNumber)
        return std::nullopt;
    return value;
}

// Reads the records line by line, keeping the open table, segment, composite and code list; a record that does not
// fit where it stands is reported and skipped so that one bad line cannot shift the rest of the dictionary.
class Parser {
  public:
    Dictionary run(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Dropping a trailing CR lets files with CR LF line ends split into the same fields as
            // files with LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Blank and '#' lines are counted too, so the line numbers in problems match the text
            // as stored.
            ++lineNo_;
            if (!line.empty() && line.front() != '#') record(splitTabs(line));
            start = end + 1;
        }
        // The last code list has no following record to close it, so its slot count is checked
        // here.
        closeList();
        return std::move(dict_);
    }

  private:
    void problem(const std::string& what) { dict_.problems.push_back("line " + std::to_string(lineNo_) + ": " + what); }

    // A code list is complete when the next record that is not one of its slots arrives.
    void closeList() {
        if (list_ && static_cast<int>(list_->codes.size()) != listSize_)
            dict_.problems.push_back("line " + std::to_string(listLine_) + ": code list has " +
                                     std::to_string(list_->codes.size()) + " of " + std::to_string(listSize_) +
                                     " slots");
        list_ = nullptr;
    }

    void record(const std::vector<std::string_view>& f) {
        const std::string_view tag = f[0];
        // Code and empty records fill the open list and must not close it; every other tag closes
        // it first, so a short list is reported as soon as the next record arrives.
        if (tag == "code" || tag == "empty") return codeSlot(f);
        closeList();
        if (tag == "table") return tableRecord(f);
        if (tag == "segment") return segmentRecord(f);
        if (tag == "element") return elementRecord(f);
        if (tag == "composite") return compositeRecord(f);
        if (tag == "sub") return subRecord(f);
        problem("unknown record \"" + std::string(tag) + "\"");
    }

    void tableRecord(const std::vector<std::string_view>& f) {
        // The pointers are cleared before tables may be resized, because the resize can move every
        // DictionaryTable and leave them dangling. A rejected table record therefore also leaves
        // no open table, so its segment records are reported instead of being filed under the
        // previous table.
        table_ = nullptr;
        segment_ = nullptr;
        composite_ = nullptr;
        // Exactly four fields: the tag, the table number, the number of entry slots and the
        // transaction title.
        auto number = f.size() == 4 ? toNumber(f[1]) : std::nullopt;
        auto slots = f.size() == 4 ? toNumber(f[2]) : std::nullopt;
        if (!number || !slots || *number < 1 || *slots < 0) return problem("table record needs number, slots, title");
        auto index = static_cast<std::size_t>(*number);
        // Tables grow only to the highest number seen so far; a table 5 arriving first makes slots
        // 1 to 4 default tables, which declared_ keeps apart from declared ones.
        if (dict_.tables.size() < index) {
            dict_.tables.resize(index);
            declared_.resize(index);
        }
        if (declared_[index - 1]) return problem("table " + std::to_string(*number) + " twice");
        declared_[index - 1] = true;
        DictionaryTable& t = dict_.tables[index - 1];
        t.transaction = f[3];
        // The entry count is fixed here and never changed later, which keeps segment_ valid for as
        // long as this table stays open.
        t.entries.resize(static_cast<std::size_t>(*slots));
        table_ = &t;
    }

    void segmentRecord(const std::vector<std::string_view>& f) {
        segment_ = nullptr;
        composite_ = nullptr;
        if (!table_) return problem("segment outside a table");
        // Exactly ten fields: the tag, the entry number, seven texts copied into the entry in
        // order, and the element slot count last.
        auto entry = f.size() == 10 ? toNumber(f[1]) : std::nullopt;
        auto slots = f.size() == 10 ? toNumber(f[9]) : std::nullopt;
        if (!entry || !slots || *slots < 0) return problem("segment record needs entry, eight fields");
        if (!slotAt(table_->entries, *entry)) return problem("entry " + std::to_string(*entry) + " outside the table");
        auto& slot = table_->entries[static_cast<std::size_t>(*entry) - 1];
        // A duplicate entry is reported and the first one kept.
        if (slot) return problem("entry " + std::to_string(*entry) + " twice");
        slot = SegmentEntry{std::string(f[2]), std::string(f[3]), std::string(f[4]), std::string(f[5]),
                            std::string(f[6]), std::string(f[7]), std::string(f[8]), {}};
        slot->elements.resize(static_cast<std::size_t>(*slots));
        // The element slots are sized once here and never resized, so composite_ and list_ may
        // point into them.
        segment_ = &*slot;
    }

    // Shared by element and sub-element records: name, usage and the kind of the code-list slot.
    std::optional<ElementEntry> entryFields(const std::vector<std::string_view>& f) {
        // Six fields: the tag, the slot number, the name, the usage, "codes" or "text", and the
        // count or the text.
        if (f.size() != 6) {
            problem("element record needs slot, name, usage, codes or text, value");
            return std::nullopt;
        }
        ElementEntry e{std::string(f[2]), std::string(f[3]), {}, std::nullopt};
        // The text form puts f[5] in place of a code list and opens no list, so a code record
        // after it is reported as outside a code list.
        if (f[4] == "text") {
            e.listText = std::string(f[5]);
            return e;
        }
        auto count = toNumber(f[5]);
        if (f[4] != "codes" || !count || *count < 0) {
            problem("code-list slot must be \"codes\" with a count or \"text\" with a value");
            return std::nullopt;
        }
        // The count waits in pendingSize_ because the entry is still a local; openList needs it
        // only after the entry has been moved into its slot.
        pendingSize_ = *count;
        return e;
    }

    void openList(ElementEntry& e) {
        // list_ must point at the entry in its slot, not at the local copy, which is why both
        // callers call this only after the move. A count of 0 opens a list that takes no codes and
        // passes the check in closeList.
        if (e.listText) return;
        list_ = &e;
        listSize_ = pendingSize_;
        listLine_ = lineNo_;
        e.codes.reserve(static_cast<std::size_t>(listSize_));
    }

    ElementSlot* freeElementSlot(std::string_view field) {
        if (!segment_) {
            problem("element outside a segment");
            return nullptr;
        }
        auto slot = toNumber(field);
        if (!slot || !slotAt(segment_->elements, *slot)) {
            problem("element slot \"" + std::string(field) + "\" outside the segment");
            return nullptr;
        }
        ElementSlot& s = segment_->elements[static_cast<std::size_t>(*slot) - 1];
        // A slot counts as taken when it holds an element or has been made a composite, so an
        // element and a composite can never share a slot.
        if (s.element || !s.subElements.empty()) {
            problem("element slot " + std::to_string(*slot) + " twice");
            return nullptr;
        }
        return &s;
    }

    void elementRecord(const std::vector<std::string_view>& f) {
        // Clearing composite_ keeps later sub records from attaching to a composite declared
        // before this element.
        composite_ = nullptr;
        // Only f[1] is needed to find the slot; the full field count is checked in entryFields,
        // and if that check fails the slot stays free.
        ElementSlot* slot = f.size() > 1 ? freeElementSlot(f[1]) : nullptr;
        if (!slot) return;
        auto e = entryFields(f);
        if (!e) return;
        slot->element = std::move(*e);
        openList(*slot->element);
    }

    void compositeRecord(const std::vector<std::string_view>& f) {
        composite_ = nullptr;
        if (f.size() != 3) return problem("composite record needs slot, sub-element slots");
        ElementSlot* slot = freeElementSlot(f[1]);
        if (!slot) return;
        auto subs = toNumber(f[2]);
        // At least one sub-element slot is required because freeElementSlot treats an empty
        // subElements list as a free slot.
        if (!subs || *subs < 1) return problem("composite needs at least one sub-element slot");
        slot->subElements.resize(static_cast<std::size_t>(*subs));
        // composite_ stays open across several sub records and is closed by the next table,
        // segment, element or composite record.
        composite_ = slot;
    }

    void subRecord(const std::vector<std::string_view>& f) {
        if (!composite_) return problem("sub-element outside a composite");
        auto number = f.size() > 1 ? toNumber(f[1]) : std::nullopt;
        if (!number || !slotAt(composite_->subElements, *number))
            return problem("sub-element slot outside the composite");
        auto& slot = composite_->subElements[static_cast<std::size_t>(*number) - 1];
        // The duplicate test comes before entryFields, so a duplicate record produces only the
        // duplicate report.
        if (slot) return problem("sub-element slot " + std::to_string(*number) + " twice");
        auto e = entryFields(f);
        if (!e) return;
        slot = std::move(*e);
        openList(*slot);
    }

    void codeSlot(const std::vector<std::string_view>& f) {
        if (!list_) return problem("code outside a code list");
        // Extra codes are reported rather than growing the list past its declared count.
        if (static_cast<int>(list_->codes.size()) >= listSize_) return problem("more codes than the list has slots");
        if (f[0] == "empty") {
            if (f.size() != 1) return problem("empty slot takes no fields");
            // An empty slot keeps its place with an empty code and description, so later codes
            // stay at the positions the data gives them.
            list_->codes.push_back({});
            return;
        }
        // Rejecting an empty code means that only empty records produce pairs with an empty code.
        if (f.size() != 3 || f[1].empty()) return problem("code record needs code, description");
        list_->codes.push_back({std::string(f[1]), std::string(f[2])});
    }

    Dictionary dict_;
    // Parallel to dict_.tables: true where a table record has been read, so a repeated table
    // number can be told from a table that was only created by a resize.
    std::vector<bool> declared_;
    int lineNo_ = 0;
    DictionaryTable* table_ = nullptr;
    SegmentEntry* segment_ = nullptr;
    ElementSlot* composite_ = nullptr;
    ElementEntry* list_ = nullptr;
    int listSize_ = 0;
    // The line of the element or sub record that opened the list; the slot-count report in
    // closeList uses this line, not the line where the list ended.
    int listLine_ = 0;
    // Set by entryFields and read by openList within the same element or sub record.
    int pendingSize_ = 0;
};

// The listings walk a whole code list per record; the first whole-code match wins, as in the list order.
const CodePair* findCode(const ElementEntry* e, std::string_view code) {
    // An empty code returns nothing, so the empty code of an empty slot can never match.
    if (!e || code.empty()) return nullptr;
    for (const CodePair& p : e->codes)
        if (p.code == code) return &p;
    return nullptr;
}

}  // namespace

const DictionaryTable* Dictionary::table(int number) const {
    return slotAt(tables, number);
}

const SegmentEntry* Dictionary::entry(int tableNo, int entryNo) const {
    const DictionaryTable* t = table(tableNo);
    if (!t) return nullptr;
    const auto* slot = slotAt(t->entries, entryNo);
    // A slot inside the table can still be an unfilled entry, and that also gives nullptr.
    return slot && *slot ? &**slot : nullptr;
}

const ElementEntry* Dictionary::elementEntry(int tableNo, int entryNo, int element, int subElement) const {
    const SegmentEntry* seg = entry(tableNo, entryNo);
    const ElementSlot* slot = seg ? slotAt(seg->elements, element) : nullptr;
    if (!slot) return nullptr;
    // Sub-element 0 means the element itself; a composite slot has no element, so asking it with 0
    // gives nullptr, and a negative sub-element fails in slotAt.
    if (subElement == 0) return slot->element ? &*slot->element : nullptr;
    const auto* sub = slotAt(slot->subElements, subElement);
    return sub && *sub ? &**sub : nullptr;
}

DictionaryAnswer Dictionary::answer(int entryNo, int element, int subElement, int tableNo, int kind) const {
    // Kinds outside 1 to 3 give the empty answer.
    if (kind < 1 || kind > 3) return {};
    // With entry 0, element is ignored and kind 1 gives the table's slot count, filled or not;
    // with element 0, kind 1 gives the entry's element slot count. For example, answer(0, 5, 0, 2,
    // 1) returns the number of entry slots in table 2.
    if (entryNo == 0 || element == 0) {
        if (kind != 1) return {};
        if (entryNo == 0) {
            const DictionaryTable* t = table(tableNo);
            return DictionaryAnswer::number(t ? static_cast<int>(t->entries.size()) : 0);
        }
        const SegmentEntry* seg = entry(tableNo, entryNo);
        return DictionaryAnswer::number(seg ? static_cast<int>(seg->elements.size()) : 0);
    }
    const ElementEntry* e = elementEntry(tableNo, entryNo, element, subElement);
    // Kind 1 at element level only reports presence, so a composite slot asked with sub-element 0
    // gives 0.
    if (kind == 1) return DictionaryAnswer::number(e ? 1 : 0);
    if (!e) return {};
    if (e->listText) {
        // The length is counted in chars of the stored text: a listText of "see note" gives 8 for
        // kind 2.
        return kind == 2 ? DictionaryAnswer::number(static_cast<int>(e->listText->size()))
                         : DictionaryAnswer::text(*e->listText);
    }
    // The count includes empty slots, since they are stored as pairs.
    return kind == 2 ? DictionaryAnswer::number(static_cast<int>(e->codes.size()))
                     : DictionaryAnswer::codeList(e->codes);
}

Dictionary parseDictionary(std::string_view text) {
    return Parser().run(text);
}

const Dictionary& builtinDictionary() {
    // A function-local static is initialised once, even under concurrent first calls. Parse
    // problems stay in dictionary.problems and are not reported here.
    static const Dictionary dictionary = parseDictionary(edi::resource("x12/dictionary.txt"));
    return dictionary;
}

DictionaryAnswer dictionaryQuery(int entry, int element, int subElement, int table, int kind) {
    return builtinDictionary().answer(entry, element, subElement, table, kind);
}

std::string describeCode(int table, int entry, int element, int subElement, std::string_view code) {
    const CodePair* p = findCode(builtinDictionary().elementEntry(table, entry, element, subElement), code);
    return p ? p->description : std::string();
}

std::string listedCode(int table, int entry, int element, int subElement, std::string_view code) {
    // A match is whole-code, so the stored code equals the argument and the result is either the
    // code itself or "".
    const CodePair* p = findCode(builtinDictionary().elementEntry(table, entry, element, subElement), code);
    return p ? p->code : std::string();
}

}  // namespace edi::x12
