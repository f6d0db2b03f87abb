#pragma once
// Text helpers for the single-byte (Windows-1252) texts the system works on: trimming, ASCII case, and the escaping
// of HTML, RTF and XML outputs. Case is always ASCII: letters above 0x7F are bytes of the file's code page, and the
// user's locale must not change what a comparison or a report gives. One copy of each, used everywhere.
#include <string>
#include <string_view>

namespace edi {

// Blanks only.
inline constexpr std::string_view kBlank = " ";
// Blanks and tabs.
inline constexpr std::string_view kBlankTab = " \t";
// Blanks, tabs, carriage returns and line feeds.
inline constexpr std::string_view kWhiteSpace = " \t\r\n";

// True for a blank, tab, carriage return or line feed (the bytes of kWhiteSpace).
inline bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// The text without white space (kWhiteSpace) at both ends: trim(text, kWhiteSpace) inline, for passes that trim a
// piece of every segment of a file.
inline std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) ++begin;
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The text without the bytes of `chars` at its start.
std::string_view trimLeft(std::string_view text, std::string_view chars = kBlank);
// The text without the bytes of `chars` at its end.
std::string_view trimRight(std::string_view text, std::string_view chars = kBlank);
// The text without the bytes of `chars` at both ends.
std::string_view trim(std::string_view text, std::string_view chars = kBlank);
// True when the text holds nothing but blanks and tabs (or nothing at all).
inline bool isBlank(std::string_view text) {
    return text.find_first_not_of(kBlankTab) == std::string_view::npos;
}
// The text with blanks (spaces only) removed from both ends.
inline std::string_view trimBlanks(std::string_view text) {
    return trim(text, kBlank);
}

// `c` upper-cased when it is an ASCII letter.
inline char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// `c` lower-cased when it is an ASCII letter.
inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The text with ASCII letters upper-cased; other bytes (Windows-1252 letters included) unchanged.
std::string upperAscii(std::string_view text);
// True when the two texts are equal ignoring the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);
// True when `text` begins with `prefix`, ignoring the case of ASCII letters.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Position of the first `needle` in `text` at or after `from`, ignoring ASCII case; npos when none (or empty).
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
// True when `text` holds `needle` ignoring ASCII case (an empty needle is held by every text).
bool containsNoCase(std::string_view text, std::string_view needle);

// Appends `text` with & < > " ' written as HTML character references.
void appendHtmlEscaped(std::string& out, std::string_view text);
// `text` with & < > " ' written as HTML character references.
std::string htmlEscape(std::string_view text);
// Appends `text` with \ { } preceded by a backslash, as RTF text needs.
void appendRtfEscaped(std::string& out, std::string_view text);
// `text` with \ { } preceded by a backslash.
std::string rtfEscape(std::string_view text);
// Appends `text` with & < > written as XML character references (element content).
void appendXmlEscaped(std::string& out, std::string_view text);
// Appends `text` with the five standard XML character references decoded; other "&" stay as they are.
void appendXmlDecoded(std::string& out, std::string_view text);

// tag_value: the contents of every <TAG>...</TAG> element of `text` concatenated (tags matched ignoring case,
// the standard XML character references decoded); "" when there is none.
std::string tagValue(std::string_view text, std::string_view tag);
// tag_element: "<TAG>" + value + "</TAG>" with the tag upper-cased and the value's XML special characters escaped.
std::string tagElement(std::string_view value, std::string_view tag);

}  // namespace edi
