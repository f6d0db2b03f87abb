#pragma once
// The plain text forms in which the viewer screens and the main window's tree show a segment's elements.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi::x12 {

// CTL49700E: Splits a segment text at the element separator: entry 1 is the identifier, entries 2 onward are elements 1
// onward. There are 1 + (separators among all characters but the last) entries, so a trailing separator adds none.
std::vector<std::string> splitElements(std::string_view segText, char elementSep);

// CTL49700U: The segment block: "Segment : " and the text, CR LF CR LF, then one line per element
// ("   Element n :  value"), the lines separated by CR LF with no line break after the last one.
std::string segmentBlockText(std::string_view segText, char elementSep);

// CTL39401A: One element line: "Element " with the number right-aligned in two characters, " = ", then the value, or
// for a value of more than one sub-element the sub-element count, " Subelements " and the value.
std::string elementLine(int elementNumber, std::string_view value, char subElementSep);

// The dictionary table that describes set type `setType` (ST01): 837 claims, 835 remittances, 270/271
// eligibility, 276/277 claim status; 0 for a type the dictionary does not describe.
int dictionaryTableOf(std::string_view setType);

// What element `element` of segment `segId` is, for screens that show a segment's elements: the element's name
// from the dictionary table of `setType` and, when the dictionary lists `value` among its codes, the code's meaning
// ("Entity Identifier Code: 85 Billing Provider"). The first entry of the segment that names the element is used;
// "" when the dictionary does not describe the element.
std::string elementDescription(std::string_view setType, std::string_view segId, int element, std::string_view value);

}  // namespace edi::x12
