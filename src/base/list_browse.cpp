/*
 * Keeps a 1-based cursor over a list of lines, 0 only when the list is empty; every move clamps it
 * into 1..length, so current() may read lines_[position_ - 1] unchecked.
 */
#include "base/list_browse.h"

#include <algorithm>

namespace edi {

ListBrowse::ListBrowse(std::vector<std::string> lines, std::string heading)
    : lines_(std::move(lines)), heading_(std::move(heading)), position_(lines_.empty() ? 0 : 1) {}

void ListBrowse::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (lines_.empty()) {
        position_ = 0;
    } else {
        // A position of 8 over five new lines becomes 5; 0, left by an empty list, becomes 1.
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
    position_ = lines_.size();
}

long long ListBrowse::skip(long long k) {
    if (lines_.empty()) return 0;
    // Clamping in signed arithmetic keeps a huge k (a page-down on a long list, or a wheel burst) from wrapping.
    long long from = static_cast<long long>(position_);
    long long last = static_cast<long long>(lines_.size());
    // From 3 of 10, k = 20 lands on 10 and returns 7; k = -5 lands on 1 and returns -2.
    long long to = k > last - from ? last : (k < 1 - from ? 1 : from + k);
    position_ = static_cast<std::size_t>(to);
    return to - from;
}

void ListBrowse::goTo(std::size_t index) {
    position_ = lines_.empty() ? 0 : std::clamp<std::size_t>(index, 1, lines_.size());
}

}  // namespace edi
