#pragma once
// The position model of a one-column list browse over an in-memory list of lines, and a plain tree value that
// screens show as a tree.
#include <cstddef>
#include <string>
#include <vector>

namespace edi {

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

}  // namespace edi
