#include "claimfiles/claim_extract.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/fileio.h"

namespace edi::claimfiles {

namespace {

using x12::SegKind;

bool isEnvelope(SegKind k) {
    return k == SegKind::ISA || k == SegKind::GS || k == SegKind::ST || k == SegKind::SE || k == SegKind::GE ||
           k == SegKind::IEA;
}

// The rows of an HL level and the levels above it that an 837 item's first HL names through HL02, within the set
// (rows after `st`); empty when a parent it names cannot be found.
std::vector<std::size_t> ancestorLevels(const x12::SegmentStore& s, std::size_t st, std::size_t itemHl) {
    std::vector<std::size_t> levels;
    std::string_view parent = s.element(itemHl, 2);
    std::size_t from = itemHl;
    // A level names a parent that stands before it; a file whose parents go round in circles ends the search.
    while (!parent.empty() && levels.size() < 64) {
        std::size_t found = 0;
        for (std::size_t r = from; r-- > st + 1;) {
            if (s.kind(r) == SegKind::HL && s.element(r, 1) == parent) {
                found = r;
                break;
            }
        }
        if (!found) return {};
        levels.push_back(found);
        parent = s.element(found, 2);
        from = found;
    }
    return levels;
}

}  // namespace

ExtractPlan extractPlan(const x12::SegmentStore& s, std::size_t rowCount, std::int64_t item, std::size_t firstRow) {
    ExtractPlan plan;
    const std::size_t n = std::min(rowCount, s.size());
    if (item <= 0) return plan;
    std::size_t first = 0;
    if (firstRow >= 1 && firstRow <= n && s.setItem(firstRow) == item &&
        (firstRow == 1 || s.setItem(firstRow - 1) != item)) {
        first = firstRow;
    } else {
        for (std::size_t r = 1; r <= n && !first; ++r)
            if (s.setItem(r) == item) first = r;
    }
    if (!first) return plan;
    plan.found = true;
    std::size_t last = first;
    while (last < n && s.setItem(last + 1) == item) ++last;

    // The item's own set, group and interchange: the last ST, GS and ISA before it.
    for (std::size_t r = first; r >= 1; --r) {
        const SegKind k = s.kind(r);
        if (!plan.stRow && k == SegKind::ST) plan.stRow = r;
        if (!plan.gsRow && k == SegKind::GS) plan.gsRow = r;
        if (k == SegKind::ISA) {
            plan.isaRow = r;
            break;
        }
    }
    if (plan.stRow) plan.setType = std::string(s.element(plan.stRow, 1));

    // The item's rows end at its last row, or at the set's SE when the item is the set's last.
    std::size_t end = last + 1;
    for (std::size_t r = first; r <= last; ++r) {
        if (s.kind(r) == SegKind::SE) {
            end = r;
            break;
        }
    }
    plan.trailerRow = end <= last ? end : last;

    // The hierarchy the item belongs to. Rows between the item's own carry the number of the item before them, so
    // the level an item stands under is found by its parent (837) or by its place (835), not by its number.
    const std::size_t bodyFrom = plan.stRow ? plan.stRow + 1 : std::max(plan.isaRow, plan.gsRow) + 1;
    std::vector<std::size_t> levels;  // 837: the item's ancestor HL rows
    std::size_t headerLoop = 0;       // 835: the LX row of the item's header number loop
    const bool claims = plan.setType == "837", payments = plan.setType == "835";
    if (claims) {
        for (std::size_t r = first; r <= last; ++r) {
            if (s.kind(r) == SegKind::HL) {
                levels = ancestorLevels(s, bodyFrom - 1, r);
                break;
            }
        }
    } else if (payments) {
        for (std::size_t r = first; r-- > bodyFrom;) {
            if (s.segId(r) == "LX") {
                headerLoop = r;
                break;
            }
        }
    }
    const bool byLevel = !levels.empty(), byLoop = headerLoop != 0;
    auto opens = [&](std::size_t r) {
        return claims ? s.kind(r) == SegKind::HL : payments && (s.kind(r) == SegKind::CLP || s.segId(r) == "LX");
    };
    auto numbered = [&](std::size_t r) {
        const std::int64_t number = s.setItem(r);
        return number != x12::kEmpty && number != 0;
    };

    // The rows looked at, in order: the set's rows before its first item (its header, and the levels or loop above
    // the first item), the item's levels or loop that stand between earlier items, and the item's own rows. Rows of
    // other items are never copied, so an extract costs the item's size, not the file's.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t setFirst = bodyFrom;
    while (setFirst < first && !numbered(setFirst)) ++setFirst;
    ranges.emplace_back(bodyFrom, setFirst);
    std::vector<std::size_t> between = levels;
    if (byLoop) between.push_back(headerLoop);
    std::sort(between.begin(), between.end());
    for (std::size_t opener : between) {
        if (opener < setFirst || opener >= first) continue;
        std::size_t close = opener + 1;
        while (close < first && !opens(close)) ++close;
        ranges.emplace_back(opener, close);
    }
    ranges.emplace_back(first, end);

    if (plan.isaRow) plan.rows.push_back(plan.isaRow);
    if (plan.gsRow) plan.rows.push_back(plan.gsRow);
    if (plan.stRow) plan.rows.push_back(plan.stRow);
    bool inHierarchy = false;  // past the set's first HL (837) or its first LX or CLP (835)
    std::size_t level = 0;     // the current HL row (837) or LX row (835; 0 after a CLP)
    // The item's own rows end where another branch of the hierarchy begins: the next billing provider's level (837)
    // or the next header number loop (835) carries the item's number until the next item starts, yet belongs to the
    // items after it.
    bool ownBranch = true;
    std::vector<std::string_view> branchIds;  // 837: HL01 of the item's level and of the levels below it
    auto heldBefore = [&](std::string_view id, std::size_t r) {
        for (std::size_t p = r; p-- > bodyFrom;)
            if (s.kind(p) == SegKind::HL && s.element(p, 1) == id) return true;
        return false;
    };
    for (const auto& [from, to] : ranges) {
        for (std::size_t r = from; r < to; ++r) {
            const SegKind k = s.kind(r);
            const std::int64_t number = s.setItem(r);
            if (claims && k == SegKind::HL) {
                inHierarchy = true;
                level = r;
                if (number == item) {
                    // A level under the item's own stays with it; a level without parent, or under a level outside
                    // the item, begins another branch. A parent the set does not hold at all is a broken reference,
                    // not another branch: the level stays with the item whose number it carries.
                    const std::string_view parent = s.element(r, 2);
                    ownBranch = branchIds.empty() ||
                                std::find(branchIds.begin(), branchIds.end(), parent) != branchIds.end() ||
                                (!parent.empty() && !heldBefore(parent, r));
                    if (ownBranch) branchIds.push_back(s.element(r, 1));
                }
            } else if (payments && s.segId(r) == "LX") {
                inHierarchy = true;
                level = r;
                ownBranch = false;
            } else if (payments && k == SegKind::CLP) {
                inHierarchy = true;
                level = 0;
                ownBranch = true;
            }
            if (isEnvelope(k)) continue;
            // A row without text is no segment: copying it would add an empty segment to the count.
            if (s.displayText(r).empty()) continue;
            bool copy;
            if (number == item)
                copy = ownBranch;
            else if (inHierarchy && byLevel)
                copy = std::find(levels.begin(), levels.end(), level) != levels.end();
            else if (inHierarchy && byLoop)
                copy = level == headerLoop;
            else
                copy = !numbered(r);
            if (copy) plan.rows.push_back(r);
        }
    }
    return plan;
}

std::optional<std::vector<std::string>> fileTexts(const x12::SegmentStore& s, const ExtractPlan& plan,
                                                  const std::string& file) {
    if (file.empty() || !s.text()) return std::nullopt;
    const std::string_view all = s.text()->view();
    // Rows that follow each other in the file are read in one piece: a run of rows is one span of the file.
    struct Span {
        std::size_t begin, end;
        std::string bytes;
    };
    std::vector<Span> spans;
    std::vector<std::pair<std::size_t, std::size_t>> where;  // per copied row: its span and offset
    for (std::size_t r : plan.rows) {
        const std::string_view t = s.segText(r);
        if (t.data() < all.data() || t.data() + t.size() > all.data() + all.size()) return std::nullopt;
        const auto offset = static_cast<std::size_t>(t.data() - all.data());
        if (spans.empty() || offset < spans.back().end || offset > spans.back().end + 1)
            spans.push_back({offset, offset, {}});
        spans.back().end = offset + t.size();
        where.emplace_back(spans.size() - 1, offset);
    }
    for (Span& span : spans) {
        FileText read = readFileText(file, span.begin, span.end - span.begin);
        if (read.status != FileStatus::Ok || read.bytes.size() != span.end - span.begin) return std::nullopt;
        const std::string_view held = all.substr(span.begin, span.end - span.begin);
        const std::string_view found = read.bytes.view();
        // The store holds the file's bytes with its commas made blanks; any other difference is another file.
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (found[i] != held[i] && !(found[i] == ',' && held[i] == ' ')) return std::nullopt;
        }
        span.bytes.assign(found);
    }
    std::vector<std::string> texts;
    texts.reserve(plan.rows.size());
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const Span& span = spans[where[i].first];
        texts.push_back(span.bytes.substr(where[i].second - span.begin, s.segText(plan.rows[i]).size()));
    }
    return texts;
}

std::string extractText(const x12::SegmentStore& s, const ExtractPlan& plan, x12::Delims d, std::size_t* segments,
                        const std::vector<std::string>* texts) {
    std::string out;
    std::size_t count = 0, setCount = 0;
    bool inSet = false;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const std::size_t r = plan.rows[i];
        std::string_view text = texts && i < texts->size() ? std::string_view((*texts)[i]) : s.segText(r);
        // The file's own line breaks stay between the segments; the first segment begins the file.
        if (out.empty()) text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
        out += text;
        out += d.term;
        ++count;
        if (r == plan.stRow) inSet = true;
        if (inSet) ++setCount;
    }
    // The trailer is laid out as the envelope it closes: SE as its set's SE or ST, GE as the GS, IEA at the start of
    // a line, as the ISA begins the file.
    auto before = [&](std::size_t r) {
        if (!r) return std::string_view();
        const std::string_view text = s.segText(r);
        return text.substr(0, text.size() - s.displayText(r).size());
    };
    const bool ownSe = plan.trailerRow && s.kind(plan.trailerRow) == SegKind::SE;
    const std::string_view seBefore = before(ownSe || !plan.stRow ? plan.trailerRow : plan.stRow);
    const std::string_view geBefore = plan.gsRow ? before(plan.gsRow) : seBefore;
    const std::size_t lineEnd = geBefore.find_last_of("\r\n");
    const std::string_view ieaBefore =
        lineEnd == std::string_view::npos ? geBefore.substr(0, 0) : geBefore.substr(0, lineEnd + 1);
    auto trailer = [&](std::string_view lineBreak, std::string_view id, std::string_view a, std::string_view b) {
        out += lineBreak;
        out += id;
        out += d.elem;
        out += a;
        out += d.elem;
        out += b;
        out += d.term;
        ++count;
    };
    if (plan.stRow) trailer(seBefore, "SE", std::to_string(setCount + 1), s.element(plan.stRow, 2));
    if (plan.gsRow) trailer(geBefore, "GE", "1", s.element(plan.gsRow, 6));
    if (plan.isaRow) trailer(ieaBefore, "IEA", "1", s.element(plan.isaRow, 13));
    if (segments) *segments = count;
    return out;
}

std::string claimExtractText(const x12::SegmentStore& store, std::size_t rowCount, x12::Delims delims,
                             std::int64_t item) {
    const ExtractPlan plan = extractPlan(store, rowCount, item);
    return plan.found ? extractText(store, plan, delims) : std::string();
}

}  // namespace edi::claimfiles
