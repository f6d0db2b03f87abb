#pragma once
// Small helpers shared by the screens of the whole system: the position model of a one-column list browse, the
// message box of lines, the letter-spaced printing of a text, a plain tree value, and blank/case helpers for the
// single-byte texts the system works on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace edi {

// The text with blanks (spaces only) removed from both ends.
std::string_view trimBlanks(std::string_view text);
// The text with ASCII letters upper-cased; other bytes (Windows-1252 letters included) unchanged.
std::string upperAscii(std::string_view text);
// True when the two texts are equal ignoring the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);
// True when `text` begins with `prefix`, ignoring the case of ASCII letters.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// A node of a tree shown by a screen: its text and its children, in order.
struct TreeNode {
    std::string text;
    std::vector<TreeNode> children;
};

// The position model of a one-column browse over an in-memory list of lines. Positions count from 1; an empty list
// has position 0 and every move keeps it there.
class ListBrowse {
  public:
    // A browse over `lines` headed `heading`, positioned on the first line.
    explicit ListBrowse(std::vector<std::string> lines = {}, std::string heading = {});

    // Replaces the lines, keeping the position within the new length.
    void setLines(std::vector<std::string> lines);
    // The lines shown.
    const std::vector<std::string>& lines() const { return lines_; }
    // The column heading.
    const std::string& heading() const { return heading_; }
    // Number of lines.
    std::size_t length() const { return lines_.size(); }
    // The current position (1-based; 0 for an empty list).
    std::size_t position() const { return position_; }
    // The line at the current position; "" for an empty list.
    std::string current() const;

    // Goes to the first line.
    void top();
    // Goes to the last line.
    void bottom();
    // Moves by `k` lines, clamped to 1 and the length; returns the number of lines actually moved (signed).
    long long skip(long long k);
    // Goes to line `index`, clamped to 1 and the length.
    void goTo(std::size_t index);

  private:
    std::vector<std::string> lines_;
    std::string heading_;
    std::size_t position_ = 0;
};

// The message box of lines: one box whose text is every value on its own line.
void showMessageLines(Platform& port, const std::vector<std::string>& values, std::string_view title = {});

// VXPRNTLINE: prints `text` one character at a time on `row`, character i (from 0) at column firstCol + i * step.
void VXPRNTLINE(Platform& port, double firstCol, double row, double step, std::string_view text,
                const PrinterFont& font);

}  // namespace edi
