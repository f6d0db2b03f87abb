/*
 * Implements the text helpers: trims that return views into the caller's text, byte-wise ASCII
 * case folding, comparison and search, escapers that append to an output string, and a small XML
 * reader and writer built on findNoCase and the XML escapers. Every byte outside a to z and A to Z
 * is left as it is.
 */
#include "base/text.h"

namespace edi {

std::string_view trimLeft(std::string_view text, std::string_view chars) {
    std::size_t begin = text.find_first_not_of(chars);
    // A text made only of trimmed bytes, or an empty one, gives an empty view.
    return begin == std::string_view::npos ? std::string_view{} : text.substr(begin);
}

std::string_view trimRight(std::string_view text, std::string_view chars) {
    std::size_t end = text.find_last_not_of(chars);
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text, std::string_view chars) {
    return trimRight(trimLeft(text, chars), chars);
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Texts of different lengths are never equal, and this check keeps every index valid for b.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle gives npos here; containsNoCase counts it as found.
    if (needle.empty() || from > text.size()) return std::string_view::npos;
    // The first byte is compared before the rest, and the loop bound stops at the last start where
    // the whole needle fits, so no byte past the end is read.
    const char first = lowerAscii(needle[0]);
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (lowerAscii(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && lowerAscii(text[i + k]) == lowerAscii(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool containsNoCase(std::string_view text, std::string_view needle) {
    return needle.empty() || findNoCase(text, needle) != std::string_view::npos;
}

void appendHtmlEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

// Reserves the input size, the least the output can be.
std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendHtmlEscaped(out, text);
    return out;
}

void appendRtfEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // Each backslash or brace gets one backslash before it: a{b becomes a\{b.
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
}

std::string rtfEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendRtfEscaped(out, text);
    return out;
}

// Quotes stay as they are, as element content allows.
void appendXmlEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

void appendXmlDecoded(std::string& out, std::string_view text) {
    static constexpr std::pair<std::string_view, char> kReferences[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // A single pass: "&amp;lt;" gives "&lt;", not "<", and an unlisted reference such as "&#38;"
    // is copied byte by byte.
    for (std::size_t i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == '&') {
            for (const auto& [reference, c] : kReferences) {
                if (text.substr(i).starts_with(reference)) {
                    out += c;
                    i += reference.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += text[i++];
    }
}

// The tag is upper-cased but found with findNoCase, so any case matches. Each search resumes after
// the closing tag, so "<a>x</A><A>y" gives "xy", the last element cut off by the end of the text.
std::string tagValue(std::string_view text, std::string_view tag) {
    std::string name = upperAscii(tag);
    std::string open = "<" + name + ">";
    std::string close = "</" + name + ">";
    std::string out;
    std::size_t at = 0;
    for (;;) {
        std::size_t start = findNoCase(text, open, at);
        if (start == std::string_view::npos) break;
        start += open.size();
        std::size_t end = findNoCase(text, close, start);
        if (end == std::string_view::npos) {
            // An element cut off by the end of the text gives what it holds.
            appendXmlDecoded(out, text.substr(start));
            break;
        }
        appendXmlDecoded(out, text.substr(start, end - start));
        at = end + close.size();
    }
    return out;
}

std::string tagElement(std::string_view value, std::string_view tag) {
    std::string name = upperAscii(tag);
    // The tag is upper-cased, so "name" gives <NAME>...</NAME>.
    std::string out = "<" + name + ">";
    appendXmlEscaped(out, value);
    out += "</" + name + ">";
    return out;
}

}  // namespace edi
