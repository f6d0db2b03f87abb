/*
 * Builds the texts in which a segment's elements are shown, and looks up element names and code
 * meanings in the built-in dictionary. splitElements and segmentBlockText cut a segment with the
 * piece helpers, elementLine formats a single element, and elementDescription maps a set type to a
 * dictionary table through dictionaryTableOf before scanning that table's entries for the segment
 * identifier.
 */
#include "x12/element_text.h"

#include "x12/dictionary.h"
#include "x12/elements.h"

namespace edi::x12 {

std::vector<std::string> splitElements(std::string_view segText, char elementSep) {
    // Taking exactly pieceCount pieces is what drops the empty piece after a trailing separator, so the entry count
    // and the piece count of the same text always agree.
    const std::size_t count = pieceCount(segText, elementSep);
    std::vector<std::string> pieces;
    pieces.reserve(count);
    for (std::size_t n = 1; n <= count; ++n) pieces.emplace_back(piece(segText, elementSep, n));
    return pieces;
}

std::string segmentBlockText(std::string_view segText, char elementSep) {
    const std::vector<std::string> pieces = splitElements(segText, elementSep);
    std::string block = "Segment : ";
    block += segText;
    block += "\r\n\r\n";
    // Piece 0 is the identifier, which is already shown in the header, so pieces[n] is element n.
    // "AB*1*2" gives "Segment : AB*1*2", CR LF CR LF, "   Element 1 :  1", CR LF, "   Element 2 :
    // 2".
    for (std::size_t n = 1; n < pieces.size(); ++n) {
        if (n > 1) block += "\r\n";
        block += "   Element ";
        block += std::to_string(n);
        block += " :  ";
        block += pieces[n];
    }
    return block;
}

std::string elementLine(int elementNumber, std::string_view value, char subElementSep) {
    std::string number = std::to_string(elementNumber);
    // The number is padded to two characters: 7 becomes " 7", while 12 and 123 are left as they
    // are.
    if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
    std::string line = "Element " + number + " = ";
    // pieceCount ignores a separator in the last character, so "A:" counts as one sub-element and
    // is shown without a count.
    const std::size_t subElements = pieceCount(value, subElementSep);
    if (subElements > 1) {
        line += std::to_string(subElements);
        line += " Subelements ";
    }
    line += value;
    return line;
}

int dictionaryTableOf(std::string_view setType) {
    if (setType == "837") return 2;
    if (setType == "835") return 3;
    if (setType == "270" || setType == "271") return 5;
    if (setType == "276" || setType == "277") return 7;
    return 0;
}

std::string elementDescription(std::string_view setType, std::string_view segId, int element, std::string_view value) {
    const int tableNo = dictionaryTableOf(setType);
    const Dictionary& dictionary = builtinDictionary();
    const DictionaryTable* table = dictionary.table(tableNo);
    // An undescribed set type maps to table 0, which slotAt turns into nullptr.
    if (!table || element < 1) return {};
    std::string name, meaning;
    // One segment identifier can fill several entries. The scan stops once both texts are found,
    // so the name comes from the first entry holding the element, and the meaning can come from a
    // later entry whose list holds the value.
    for (std::size_t e = 1; e <= table->entries.size() && (name.empty() || meaning.empty()); ++e) {
        const SegmentEntry* seg = dictionary.entry(tableNo, static_cast<int>(e));
        if (!seg || seg->id != segId) continue;
        const ElementEntry* entry = dictionary.elementEntry(tableNo, static_cast<int>(e), element, 0);
        if (!entry) continue;
        if (name.empty()) name = entry->name;
        for (const CodePair& pair : entry->codes) {
            // An empty value matches nothing, not even the empty code of an empty slot.
            if (!value.empty() && pair.code == value && meaning.empty()) meaning = pair.description;
        }
    }
    if (name.empty()) return {};
    // Without a meaning only the name is returned, with no value attached.
    return meaning.empty() ? name : name + ": " + std::string(value) + " " + meaning;
}

}  // namespace edi::x12
