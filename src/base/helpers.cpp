/*
 * Implements the blank and ASCII case helpers, the position arithmetic of ListBrowse and two thin
 * wrappers over Platform for message boxes and spaced printer text. ListBrowse keeps a single
 * invariant that every member re-establishes: position_ is 0 exactly when lines_ is empty, and
 * otherwise lies between 1 and the line count.
 */
#include "base/helpers.h"

#include <algorithm>

namespace edi {

namespace {

char upperChar(char c) {
    // Only 'a' to 'z' are shifted, so bytes outside ASCII stay as they are.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    std::size_t begin = text.find_first_not_of(' ');
    // An empty text or one made only of blanks gives an empty view.
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

ListBrowse::ListBrowse(std::vector<std::string> lines, std::string heading)
    : lines_(std::move(lines)), heading_(std::move(heading)), position_(lines_.empty() ? 0 : 1) {}

void ListBrowse::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (lines_.empty()) {
        position_ = 0;
    } else {
        // Keeps the invariant when the list changes. For example, position 9 with 5 new lines
        // becomes 5, and position 0 left from an empty list becomes 1.
        position_ = std::clamp<std::size_t>(position_, 1, lines_.size());
    }
}

std::string ListBrowse::current() const {
    return position_ == 0 ? std::string() : lines_[position_ - 1];
}

void ListBrowse::top() {
    position_ = lines_.empty() ? 0 : 1;
}

void ListBrowse::bottom() {
    // On an empty list this gives 0, which matches the invariant.
    position_ = lines_.size();
}

long long ListBrowse::skip(long long k) {
    if (lines_.empty()) return 0;
    // Clamping in signed arithmetic keeps a huge k (a page-down on a long list, or a wheel burst) from wrapping.
    long long from = static_cast<long long>(position_);
    long long last = static_cast<long long>(lines_.size());
    // With position 3 and 10 lines, k = 20 exceeds 7, so to is 10 and 7 is returned. With k = -5,
    // which is below -2, to is 1 and -2 is returned.
    long long to = k > last - from ? last : (k < 1 - from ? 1 : from + k);
    position_ = static_cast<std::size_t>(to);
    return to - from;
}

void ListBrowse::goTo(std::size_t index) {
    position_ = lines_.empty() ? 0 : std::clamp<std::size_t>(index, 1, lines_.size());
}

void showMessageLines(Platform& port, const std::vector<std::string>& values, std::string_view title) {
    port.messageLines(values, title);
}

void VXPRNTLINE(Platform& port, double firstCol, double row, double step, std::string_view text,
                const PrinterFont& font) {
    // Each character is placed on the form's column grid by itself, so proportional fonts still line up with
    // the boxes of a preprinted form.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For firstCol 10 and step 0.5, character 2 prints at column 11.
        port.printerText(row, firstCol + static_cast<double>(i) * step, text.substr(i, 1), font);
    }
}

}  // namespace edi
