/*
 * Builds the claim listing of a loaded 837 and its reports. Items are the subscriber HL rows (HL03
 * "22"), numbered from 1, and their lines, amounts and claim counts are read through ClaimData
 * fields, mostly at the occurrence equal to the claim count. ListingScreen computes the totals up
 * front and makes each line when it is first shown. After a 997/999 load it switches the lines to
 * acknowledgement status. claimListing streams the text, RTF, HTML or LF-joined listing into a
 * sink and stops after a failed write.
 */
#include "claims/listing.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "base/ordered_blocks.h"
#include "base/pdf_page.h"
#include "base/settings.h"
#include "base/text.h"
#include "claims/output_format.h"
#include "x12/data_view.h"
#include "x12/named_actions.h"

namespace edi::claims {

namespace {

void padTo(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// A money text read as a number the way the totals add it: leading digits, sign and decimals; anything else is 0.
double amountOf(const std::string& text) {
    // std::from_chars reads the longest leading number and ignores what follows, so "12.50 USD"
    // gives 12.5; it does not accept a leading "+", so "+5" gives 0, as does an empty or
    // non-numeric text.
    std::string_view t = trimRight(trimLeft(text), kBlankTab);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}

// Subscriber name as the default line and the status line show it: last, first, then the initial with a period.
std::string nameText(ClaimData& d, std::int64_t item, std::int64_t occ) {
    std::string mi = d.field("SUBMI", item, occ);
    // With SUBMI "Q" this gives "LAST FIRST Q."; an empty initial leaves the text ending in one
    // blank.
    return d.field("SUBLNAME", item, occ) + " " + d.field("SUBFNAME", item, occ) + " " + (mi.empty() ? "" : mi + ".");
}

std::int64_t occurrenceOf(ClaimData& d, std::int64_t item) {
    // The claim count doubles as the occurrence passed to ClaimData::field, so per-claim fields
    // read this way come from the item's last claim.
    return static_cast<std::int64_t>(d.claimCount(item));
}

// The amount an item adds to the listing total.
double itemAmount(ClaimData& d, std::int64_t item, std::int64_t c) {
    // An item of several claims adds its MULTICLAIMTOTAL and a single claim its CLAIMAMT;
    // appending ".00" does not change the value read, so "125" still reads 125.
    return amountOf(amountWithCents(d.field(c > 1 ? "MULTICLAIMTOTAL" : "CLAIMAMT", item, c)));
}

}  // namespace

std::vector<ListingColumn> listingColumns(const std::string& settingsFile) {
    // Selector 100 gives the field names and selector 101 the widths, paired by position.
    return listingColumns(readViewerSetting(100, settingsFile).list, readViewerSetting(101, settingsFile).list);
}

std::vector<ListingColumn> listingColumns(const std::vector<std::string>& names,
                                          const std::vector<std::string>& widths) {
    std::vector<ListingColumn> out;
    // Names and widths pair by their original position, so a blank name drops its column without
    // shifting the widths of later columns.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name(trimRight(trimLeft(names[i]), kBlankTab));
        if (name.empty()) continue;
        ListingColumn col{name, 0};
        if (i < widths.size()) {
            std::string_view w = trimRight(trimLeft(widths[i]), kBlankTab);
            long v = 0;
            auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
            // A missing, unparsable, zero or negative width leaves 0, which lists the value
            // followed by one blank.
            if (ec == std::errc() && v > 0) col.width = clampLineWidth(static_cast<unsigned long long>(v));
        }
        out.push_back(std::move(col));
    }
    return out;
}

std::string amountWithCents(std::string_view amount) {
    std::string s(amount);
    // "125" becomes "125.00" while "125.5" stays as it is, and an empty amount becomes ".00".
    if (s.find('.') == std::string::npos) s += ".00";
    return s;
}

std::size_t subscriberCount(const x12::SegmentStore& store, std::size_t rowCount) {
    // Below this many rows one thread counts faster than several start.
    constexpr std::size_t kShared = std::size_t{1} << 16;
    // Counts rows 1 to rowCount - 1, capped at the store size; a rowCount of 0 counts nothing.
    const std::size_t rows = std::min(rowCount == 0 ? 0 : rowCount - 1, store.size());
    std::atomic<std::size_t> n{0};
    // Each range [first, last) is read as rows first + 1 to last, so row 0 is never read. Each
    // range counts locally and adds to the shared atomic once.
    runInRanges(rows, rows >= kShared ? blockThreads() : 1, [&](std::size_t first, std::size_t last) {
        std::size_t found = 0;
        for (std::size_t r = first + 1; r <= last; ++r)
            if (store.kind(r) == x12::SegKind::HL && store.element(r, 3) == "22") ++found;
        n += found;
    });
    return n.load();
}

std::string totalText(double value) {
    char buf[64];
    // For example, 1234.5 gives "1234.50".
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

std::string listingLine(ClaimData& d, std::int64_t item, const std::vector<ListingColumn>& columns) {
    // Configured columns read their fields at the item's last claim; the default line reads the
    // order code and name from claim 1.
    std::int64_t c = occurrenceOf(d, item);
    std::string s;
    if (!columns.empty()) {
        for (const ListingColumn& col : columns) {
            std::string v = d.field(col.field, item, c);
            if (col.width > 0) {
                // A value that is too long is cut to the width and followed by one blank; a
                // shorter one is padded to the width with no blank after it. With width 5,
                // "ABCDEFG" gives "ABCDE " and "AB" gives "AB   ".
                if (v.size() > col.width) {
                    s.append(v, 0, col.width);
                    s += ' ';
                } else {
                    s += v;
                    s.append(col.width - v.size(), ' ');
                }
            } else {
                s += v;
                s += ' ';
            }
        }
        return s;
    }
    s = d.field("SUBORDERCODE", item, 1) + " " + nameText(d, item, 1);
    // The amount starts at column 32 unless the order code and name are already longer; no text is
    // cut.
    padTo(s, 32);
    if (c > 1) {
        // Three claims totalling 300 give "Total 3 Claims $300.00".
        s += "Total " + std::to_string(c) + " Claims $" + amountWithCents(d.field("MULTICLAIMTOTAL", item, c));
    } else {
        s += amountWithCents(d.field("CLAIMAMT", item, c));
        // A single claim's ID starts at column 42, after its amount.
        padTo(s, 42);
        s += d.field("CLAIMID", item, c);
    }
    return s;
}

Listing buildListing(ClaimData& d, const std::vector<ListingColumn>& columns) {
    Listing l;
    l.items = subscriberCount(d.store(), d.rowCount());
    if (l.items == 0) {
        l.lines = {"No Claims Detected"};
        return l;
    }
    const auto n = static_cast<std::int64_t>(l.items);
    // The claim type is taken from the last item's first claim.
    l.claimType = upperAscii(d.field("CLAIMTYPE", n, 1));
    l.lines.reserve(l.items);
    // Every line is made here, and the claim counts and amounts are added in item order.
    for (std::int64_t item = 1; item <= n; ++item) {
        l.lines.push_back(listingLine(d, item, columns));
        std::int64_t c = occurrenceOf(d, item);
        l.claims += static_cast<std::size_t>(c);
        l.total += itemAmount(d, item, c);
    }
    // One claim reads "1 claim with a total of $..."; a listing with no items returned earlier
    // with an empty summary.
    l.summary = std::to_string(l.claims) + (l.claims == 1 ? " claim with a total of $" : " claims with a total of $") +
                totalText(l.total);
    return l;
}

std::string statusLine(ClaimData& d, std::int64_t item) {
    const x12::SegmentStore& s = d.store();
    // The scan stops at the item's first row that carries a segment or element note, and that row
    // alone decides the text.
    for (std::size_t r = 1; r < d.rowCount() && r <= s.size(); ++r) {
        if (s.setItem(r) != item) continue;
        const std::string& seg = s.segNote(r).front();
        const std::string& elem = s.elemNote(r).front();
        if (seg.empty() && elem.empty()) continue;
        std::int64_t c = occurrenceOf(d, item);
        std::string line = d.field("SUBORDERCODE", item, 1) + " " + nameText(d, item, c);
        padTo(line, 32);
        // When both notes are set, only the label is written, without either note.
        if (!seg.empty() && !elem.empty()) return line + "Segment/Element Error ";
        return line + (seg.empty() ? "Element Error " + elem : "Segment Error " + seg);
    }
    std::int64_t c = occurrenceOf(d, item);
    std::string line = d.field("SUBORDERCODE", item, 1) + " " + nameText(d, item, c);
    padTo(line, 32);
    // Without notes, the line ends with the element note of row rowCount (capped at the store
    // size), a row the scan above does not reach; a rowCount of 0 adds nothing.
    std::size_t last = d.rowCount() ? std::min(d.rowCount(), s.size()) : 0;
    return line + "No Errors Noted " + (last ? s.elemNote(last).front() : std::string());
}

void setListingLine(std::vector<std::string>& lines, ClaimData& d, std::int64_t item, int style,
                    const std::vector<ListingColumn>& columns) {
    if (item < 1) return;
    // The vector grows so that entry item - 1 exists; entries added before it stay empty.
    if (lines.size() < static_cast<std::size_t>(item)) lines.resize(static_cast<std::size_t>(item));
    lines[static_cast<std::size_t>(item) - 1] = style == 2 ? statusLine(d, item) : listingLine(d, item, columns);
}

void rebuildAckStatusLines(std::vector<std::string>& lines, ClaimData& d) {
    const x12::SegmentStore& s = d.store();
    std::size_t n = subscriberCount(s, d.rowCount());
    // One pass finds each item's first noted row, so the rebuild is not a scan of the whole store per item.
    std::vector<std::size_t> firstNoted(n + 1, 0);
    for (std::size_t r = 1; r < d.rowCount() && r <= s.size(); ++r) {
        std::int64_t item = s.setItem(r);
        // Rows of items outside 1 to n are skipped, and an item's first noted row is never
        // replaced by a later one.
        if (item < 1 || static_cast<std::size_t>(item) > n || firstNoted[static_cast<std::size_t>(item)]) continue;
        if (!s.segNote(r).front().empty() || !s.elemNote(r).front().empty())
            firstNoted[static_cast<std::size_t>(item)] = r;
    }
    lines.assign(n, {});
    std::size_t last = std::min(d.rowCount(), s.size());
    for (std::size_t i = 1; i <= n; ++i) {
        auto item = static_cast<std::int64_t>(i);
        std::int64_t c = occurrenceOf(d, item);
        std::string line = d.field("SUBORDERCODE", item, 1) + " " + nameText(d, item, c);
        padTo(line, 32);
        // The texts match statusLine for each item but are built from the row found above instead
        // of from a fresh scan.
        if (std::size_t r = firstNoted[i]) {
            const std::string& seg = s.segNote(r).front();
            const std::string& elem = s.elemNote(r).front();
            line += !seg.empty() && !elem.empty() ? "Segment/Element Error "
                    : seg.empty()                 ? "Element Error " + elem
                                                  : "Segment Error " + seg;
        } else {
            line += "No Errors Noted " + (last ? s.elemNote(last).front() : std::string());
        }
        lines[i - 1] = std::move(line);
    }
}

std::string listingBrowseRow(const std::vector<std::string>& lines, std::size_t n) {
    std::string num = std::to_string(n);
    padTo(num, 5);
    // Item 7 gives "7", four blanks of padding, the separating blank and then its line; outside
    // the lines only the number and blanks remain.
    return num + " " + (n >= 1 && n <= lines.size() ? lines[n - 1] : std::string());
}

std::size_t findNextLine(Platform& port, const std::vector<std::string>& lines, std::size_t current,
                         std::string_view text) {
    if (text.empty()) return current;
    std::string needle = upperAscii(std::string(text));
    // The search starts after `current` and does not wrap to the top; both sides are upper-cased,
    // so case is ignored.
    for (std::size_t n = current + 1; n <= lines.size(); ++n) {
        std::string hay = upperAscii(std::string(trimRight(lines[n - 1], kBlankTab)));
        if (hay.find(needle) != std::string::npos) return n;
    }
    port.messageBox(std::string(text) + " Not Found", "Search");
    return current;
}

namespace {

// Items from which the totals are read on several threads.
constexpr std::size_t kSharedTotals = 4096;

// What the HTML report's heading needs of the listing (items, listing total, claim type), without its lines.
Listing listingTotals(ClaimData& d) {
    Listing l;
    l.items = subscriberCount(d.store(), d.rowCount());
    if (l.items == 0) return l;
    const auto n = static_cast<std::int64_t>(l.items);
    // The claim type comes from the last item's first claim, as in buildListing.
    l.claimType = upperAscii(d.field("CLAIMTYPE", n, 1));
    // Each item's claims and amount are read on several threads, each with its own reader over the shared store;
    // the amounts are then added in item order, so the total is the same to the last bit.
    std::vector<std::int64_t> claims(l.items);
    std::vector<double> amounts(l.items);
    // A ClaimData caches resolved names as field() runs, so each range builds its own over the
    // same store instead of sharing `d`.
    runInRanges(l.items, l.items >= kSharedTotals ? blockThreads() : 1, [&](std::size_t first, std::size_t last) {
        ClaimData own(d.store(), d.index(), d.rowCount(), d.delims());
        for (std::size_t i = first; i < last; ++i) {
            const auto item = static_cast<std::int64_t>(i + 1);
            claims[i] = occurrenceOf(own, item);
            amounts[i] = itemAmount(own, item, claims[i]);
        }
    });
    for (std::size_t i = 0; i < l.items; ++i) {
        l.claims += static_cast<std::size_t>(claims[i]);
        l.total += amounts[i];
    }
    return l;
}

}  // namespace

ListingScreen::ListingScreen(ClaimData& data, std::vector<ListingColumn> columns, ListingContext context)
    : data_(data), columns_(std::move(columns)), context_(std::move(context)) {
    // The totals read every item; a line is made when it is first shown (the first screen of a listing of a
    // quarter million claims needs forty of them), and every line before a search or a rebuild in style 2.
    listing_ = listingTotals(data_);
    // With no items, built_ stays empty, so line() never replaces the single "No Claims Detected"
    // line, and the summary and footer stay empty.
    if (listing_.items == 0) {
        listing_.lines = {"No Claims Detected"};
    } else {
        listing_.lines.resize(listing_.items);
        built_.assign(listing_.items, 0);
        listing_.summary = std::to_string(listing_.claims) +
                           (listing_.claims == 1 ? " claim with a total of $" : " claims with a total of $") +
                           totalText(listing_.total);
    }
    status_ = listing_.summary;
}

std::string ListingScreen::line(std::size_t i) const {
    // An unmade line is made on its first request and marked, so later calls reuse it; this is why
    // listing_ and built_ are mutable in a const method.
    if (i >= 1 && i <= built_.size() && !built_[i - 1]) {
        listing_.lines[i - 1] = listingLine(data_, static_cast<std::int64_t>(i), columns_);
        built_[i - 1] = 1;
    }
    return listingBrowseRow(listing_.lines, i);
}

const Listing& ListingScreen::listing() const {
    // Every line is made first, so callers never see unmade empty entries.
    buildAllLines();
    return listing_;
}

void ListingScreen::buildAllLines() const {
    for (std::size_t i = 1; i <= built_.size(); ++i)
        if (!built_[i - 1]) line(i);
}

std::string ListingScreen::title() const {
    return "View X12 837 Version " + context_.version + " " + listing_.claimType;
}

ScreenAction ListingScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Select:
            // Nothing happens without items or without a valid current row; after the claim view
            // closes, the screen is redrawn.
            if (listing_.items == 0 || current_ < 1 || current_ > listing_.items) return ScreenAction::Stay;
            claimView(port, data_, static_cast<std::int64_t>(current_), 1, nullptr, context_.merged, context_.file);
            return ScreenAction::Refresh;
        case ViewData:
            // A run whose sets were merged keeps the data view quiet.
            x12::segmentDataView(port, context_.file, data_.store(), data_.delims(), 1, context_.merged);
            return ScreenAction::Refresh;
        case Search: {
            std::string typed = x12::askSearchText(port, lastSearch_);
            std::string_view t = trimRight(typed, kBlankTab);
            if (t.empty()) return ScreenAction::Stay;
            lastSearch_ = std::string(t);
            // The search reads the line texts directly, so every line is made first; an unmade
            // entry is an empty string and would never match.
            buildAllLines();
            current_ = findNextLine(port, listing_.lines, current_, t);
            return ScreenAction::Refresh;
        }
        case Print:
            port.showStatus(laterVersion("Printing the claim listing"));
            return ScreenAction::Stay;
        case LoadAck: {
            const x12::StoreAction* load = x12::storeAction(x12::kLoadAcknowledgement);
            // Without the load action or a notes store, the button only shows a status message.
            if (!load || !context_.notes) {
                port.showStatus(laterVersion("Reading a 997/999 acknowledgement"));
                return ScreenAction::Stay;
            }
            std::optional<std::string> summary = (*load)(port, *context_.notes, data_.rowCount());
            // No result leaves the lines and the footer unchanged.
            if (!summary) return ScreenAction::Stay;
            // All lines are marked as made before the rebuild, so line() does not later overwrite
            // a status line with its style-1 text.
            buildAllLines();
            rebuildAckStatusLines(listing_.lines, data_);
            // The load's summary replaces the listing summary in the footer.
            status_ = *summary;
            return ScreenAction::Refresh;
        }
    }
    return ScreenAction::Stay;
}

namespace {

void writeHtmlReport(ClaimData& d, const ListingContext& context, Sink& out) {
    // The heading uses the totals without making any listing line.
    const Listing l = listingTotals(d);
    const auto n = static_cast<std::int64_t>(l.items);
    const std::string q = "\"";
    char buf[64];
    std::string s = "<A name=0000><H2>837 " + htmlEscape(l.claimType) + " Claims Data.</H2><HR>";
    // "%10zu" right-aligns the item count, not the sum of claims, in ten characters; "%10.2f" does
    // the same for the total with two decimals, e.g. "    125.50".
    std::snprintf(buf, sizeof buf, "%10zu", l.items);
    s += "Claims in file=" + std::string(buf) + "<BR>";
    std::snprintf(buf, sizeof buf, "%10.2f", l.total);
    s += "Total claims amount=$" + std::string(buf) + "<BR>";
    // Anchor 0000 marks the top, each item's number marks its own section, and 9999 marks the
    // closing segment data heading.
    s += "<A HREF=" + q + "#9999" + q + "> [Segment Data]</A><HR>";
    out.write(s);
    for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
        std::int64_t c = occurrenceOf(d, i);
        // The index entry reads the name, ID and amount at the item's last claim.
        std::string k = std::to_string(i), mi = d.field("SUBMI", i, c);
        s = "<A HREF=" + q + "#" + k + q + "><I>Claim " + k + " -  </I>" +
            htmlEscape(d.field("SUBFNAME", i, c) + " " + (mi.empty() ? "" : mi + ". ") + d.field("SUBLNAME", i, c)) +
            "<BR> - Claim ID " + htmlEscape(d.field("CLAIMID", i, c)) + "<BR> - Amount $" +
            htmlEscape(d.field("CLAIMAMT", i, c)) + "</A><BR><BR>";
        out.write(s);
    }
    out.write("<HR>");
    for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
        std::string k = std::to_string(i);
        // Each item's section is its anchor, a link back to the top and its view-0 claim text as
        // HTML.
        out.write("<H3>Claim # :" + k + "</H3><A name=" + k + "><A HREF=" + q + "#0000" + q + "> [TOP] - </A>");
        writeClaimText(out, d, i, 101);
        out.write("<BR><HR>");
    }
    // The report ends with the segment data heading and the escaped file name.
    out.write("<A name=9999><A HREF=" + q + "#0000" + q +
              "> [TOP]</A><H3>Segment Data</H3>File=" + htmlEscape(context.file) + "<BR><BR>");
}

}  // namespace

bool claimListing(ClaimData& d, int mode, const std::vector<ListingColumn>& columns, const ListingContext& context,
                  Sink& out) {
    // With no items, mode 200 writes only its message, mode 100 only its title, mode 102 nothing,
    // and mode 101 a heading with zero counts.
    const auto n = static_cast<std::int64_t>(subscriberCount(d.store(), d.rowCount()));
    // Each loop stops at the first item after a failed write: nothing more would arrive.
    switch (mode) {
        case 200:
            if (n == 0) out.write("No Claims Detected\n");
            for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
                out.write(listingLine(d, i, columns));
                out.write("\n");
            }
            break;
        case 100:
            // Mode 100 lines end in CR LF, mode 102 in RTF "\par" marks with CR LF, and mode 200
            // in LF alone.
            out.write("X12 837 Claims Report.\r\n\r\n");
            for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
                out.write("Claim # :");
                out.write(std::to_string(i));
                out.write("\r\n");
                writeClaimText(out, d, i, 100);
                out.write("\r\n");
            }
            break;
        case 102:
            for (std::int64_t i = 1; i <= n && !out.failed(); ++i) {
                out.write("Claim # :");
                out.write(std::to_string(i));
                out.write("\\par\r\n");
                writeClaimText(out, d, i, 102);
                out.write("\\par \\par\r\n");
            }
            break;
        case 101:
            writeHtmlReport(d, context, out);
            break;
        default:
            break;
    }
    return !out.failed();
}

std::string claimListing(Platform& port, ClaimData& d, int mode, const std::vector<ListingColumn>& columns,
                         const ListingContext& context, pdf::PdfDocument* pdf) {
    // Mode 1 runs the listing dialog and returns an empty text.
    if (mode == 1) {
        ListingScreen screen(d, columns, context);
        port.runScreen(screen);
        return {};
    }
    // Mode 103 adds each item's claim view to `pdf` and returns an empty text. Other modes collect
    // the sink output into a string, which is empty for modes that claimListing does not write.
    if (mode == 103) {
        const auto n = static_cast<std::int64_t>(subscriberCount(d.store(), d.rowCount()));
        for (std::int64_t i = 1; i <= n; ++i) claimView(port, d, i, 103, pdf);
        return {};
    }
    StringSink out;
    claimListing(d, mode, columns, context, out);
    return out.take();
}

void openClaimListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                      x12::Delims delims, const std::vector<std::vector<std::string>>& fieldLists,
                      const ListingContext& context) {
    // Missing lists read as empty, so with fewer than two lists the listing uses the default line.
    static const std::vector<std::string> kNone;
    // The row count is the store size, so the item count scans rows 1 to size - 1.
    ClaimData data(store, index, store.size(), delims);
    claimListing(
        port, data, 1,
        listingColumns(fieldLists.size() > 0 ? fieldLists[0] : kNone, fieldLists.size() > 1 ? fieldLists[1] : kNone),
        context);
}

}  // namespace edi::claims
