// The claim listing: listing lines, totals and summary, columns, find next, status lines, the dialog and the
// text and HTML reports over small 837 fixtures.
#include "claims/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "base/settings.h"
#include "base/sink.h"
#include "claims/claim_fixtures.h"

namespace edi::claims::test {
namespace {

using edi::test::ScriptPlatform;

// Returns a copy of the segments in which every segment equal to from, as a whole, becomes to. A
// segment that only contains from is left as it is, and no match gives the list back unchanged.
std::vector<std::string> withReplaced(std::vector<std::string> segs, const std::string& from, const std::string& to) {
    for (std::string& s : segs)
        if (s == from) s = to;
    return segs;
}

// An interchange with a billing provider level (HL code 20) and no subscriber level (HL code 22):
// the listing then has the single line "No Claims Detected", with an empty claim type and an empty
// summary.
std::vector<std::string> noSubscribers837() {
    return {edi::test::isaSegment('*', ':', "00501"),
            "GS*HC*S*R*20261213*1200*1*X*005010X222A1",
            "ST*837*0001*005010X222A1",
            "BHT*0019*00*R*20261213*1200*CH",
            "HL*1**20*1",
            "NM1*85*2*BILLING*****XX*1",
            "SE*5*0001",
            "GE*1*1",
            "IEA*1*000000001"};
}

// Each case builds the default listing ({} means no configured columns). In the professional case,
// item 1 holds two claims, so its line reads "Total 2 Claims $150.5" with the amount unpadded,
// while the summary sums all three claims: 100 + 50.5 + 125 = $275.50.
TEST(ClaimListing, DefaultLinesTotalsAndSummary) {
    struct Case {
        const char* name;
        std::vector<std::string> segments;
        std::vector<std::string> lines;
        std::string type, summary;
    } cases[] = {
        {"professional: two claims, then one",
         professional837(),
         {"P DOE JOHN Q.                   Total 2 Claims $150.5", "P ROE RICHARD                   125.00    CLAIM-C"},
         "PROFESSIONAL",
         "3 claims with a total of $275.50"},
        {"dental: one claim",
         dental837(),
         {"P TOOTHY TOM                    200.00    DCLM"},
         "DENTAL",
         "1 claim with a total of $200.00"},
        {"no subscriber level", noSubscribers837(), {"No Claims Detected"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = loadSegments(c.segments);
        // The third argument is the number of store rows the claim data covers; here it is the
        // whole store.
        ClaimData data(f->store, f->index, f->store.size(), f->delims);
        Listing l = buildListing(data, {});
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_EQ(l.claimType, c.type);
        EXPECT_EQ(l.summary, c.summary);
    }
}

// A listing large enough that its subscriber count and totals are read on several threads: the same summary as
// the items add up to one by one, the amounts added in item order.
TEST(ClaimListing, ALargeListingCountsAndTotalsEveryItem) {
    std::vector<std::string> segs = professional837();
    // Header segments run up to the first subscriber level, and the trailer begins at the SE. Both
    // must be found, or the slices below would be empty or run to the end.
    const auto first = std::find(segs.begin(), segs.end(), "HL*2*1*22*1");
    const auto end = std::find(segs.begin(), segs.end(), "SE*87*0001");
    const std::vector<std::string> items(first, end);  // two items: claims of 100 and 50.5, then one of 125
    std::vector<std::string> large(segs.begin(), first);
    const int copies = 6000;
    // Six thousand copies of the two items give 12000 subscriber items. Only the items are
    // repeated; the envelope is written once.
    for (int k = 0; k < copies; ++k) large.insert(large.end(), items.begin(), items.end());
    large.insert(large.end(), end, segs.end());
    auto f = loadSegments(large);
    // Guards that the store really has more than 2^17 rows, the size this test relies on to count
    // as large.
    ASSERT_GT(f->store.size(), std::size_t{1} << 17);
    EXPECT_EQ(subscriberCount(f->store, f->store.size()), 2u * copies);
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    ListingScreen screen(data, {}, {"5010", "large.x12", false});
    // Worked numbers: 3 claims × 6000 = 18000 claims, and $275.50 × 6000 = $1653000.00.
    EXPECT_EQ(screen.footer(), "18000 claims with a total of $1653000.00");
    EXPECT_EQ(screen.lineCount(), 2u * copies);
    // line(n) is 1-based and carries the item number, left-aligned in five places and followed by
    // one blank. The last line is item 2 of the last copy, so it is ROE's.
    EXPECT_EQ(screen.line(2 * copies),
              std::to_string(2 * copies) + " P ROE RICHARD                   125.00    CLAIM-C");
}

// A whole amount gets ".00" added. An amount that already has a dot keeps its decimals as written,
// one or three, and is not rounded. The empty amount gives ".00".
TEST(ClaimListing, MoneyText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"100", "100.00"}, {"100.5", "100.5"}, {"0", "0.00"}, {"", ".00"}, {"12.345", "12.345"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(amountWithCents(c.in), c.out);
    }
}

// From the cases: a value longer than its width is cut and followed by one blank (CLAIM-C at 5
// gives "CLAIM "). A shorter value is padded to the width (at 10). One that fits exactly gets
// nothing more (at 7). Width 0 gives the whole value and one blank, and an unknown field gives
// blanks of its width.
TEST(ClaimListing, ConfiguredColumnsCutOrPadToTheirWidth) {
    // Item 2 has one claim, CLAIM-C; SUBLNAME is ROE.
    struct Case {
        std::vector<ListingColumn> columns;
        std::string line;
    } cases[] = {
        {{{"CLAIMID", 5}}, "CLAIM "},
        {{{"CLAIMID", 10}}, "CLAIM-C   "},
        {{{"CLAIMID", 0}}, "CLAIM-C "},
        {{{"SUBLNAME", 2}, {"CLAIMID", 7}}, "RO CLAIM-C"},
        {{{"NOSUCHFIELD", 3}, {"SUBLNAME", 0}}, "   ROE "},
    };
    auto f = loadSegments(professional837());
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case renders item 2, whose only claim is CLAIM-C.
        EXPECT_EQ(listingLine(data, 2, c.columns), c.line);
    }
}

TEST(ClaimListing, ColumnsFromSettingsSkipEmptyNames) {
    // Names and widths pair by position. The empty name is dropped together with its width "9", so
    // SUBLNAME takes "x" and CLAIMAMT takes "".
    auto cols = listingColumns({"CLAIMID", "", "SUBLNAME", "CLAIMAMT"}, {"5", "9", "x", ""});
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].field, "CLAIMID");
    EXPECT_EQ(cols[0].width, 5u);
    EXPECT_EQ(cols[1].width, 0u);  // not a number: value and one blank
    EXPECT_EQ(cols[2].width, 0u);  // no width
    // A width no screen can show is held to the widest line (it would pad every line to that length).
    auto huge = listingColumns({"CLAIMID", "SUBLNAME"}, {"999999999999999", "99999999999999999999999"});
    EXPECT_EQ(huge[0].width, kMaxLineWidth);
    EXPECT_EQ(huge[1].width, 0u);  // beyond any number: not a width
}

// Lines are numbered from 1, and the search begins on the line after from. On a miss, the position
// stays at from and exactly one message "<text> Not Found" is shown. Matching ignores case and
// works after trailing blanks are dropped. An empty text returns from with no message.
TEST(ClaimListing, FindNext) {
    const std::vector<std::string> lines = {"alpha", "beta x", "gamma", "delta GAM   "};
    struct Case {
        std::size_t from;
        const char* text;
        std::size_t to;
        bool notFound;
    } cases[] = {
        {3, "gamma", 3, true},  // only on the current line: skipped
        {1, "X", 2, false},     // case ignored
        {3, "gam", 4, false},   // at the end of the last line, trailing blanks dropped
        {1, "", 1, false},      // nothing moves
        {4, "alpha", 4, true},  // the search does not wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptPlatform port;
        EXPECT_EQ(findNextLine(port, lines, c.from, c.text), c.to);
        ASSERT_EQ(port.messages.size(), c.notFound ? 1u : 0u);
        if (c.notFound) {
            EXPECT_EQ(port.messages[0].text, std::string(c.text) + " Not Found");
        }
    }
}

TEST(ClaimListing, BrowseCell) {
    // The row number is left-aligned in five places, then a blank, then that line. Row 123456
    // already fills six places and still gets its blank, and a row beyond the list shows no text.
    EXPECT_EQ(listingBrowseRow({"one", "two"}, 2), "2     two");
    EXPECT_EQ(listingBrowseRow({"one"}, 123456), "123456 ");
}

// Item 1 has notes on CLAIM-A's row and on CLAIM-B's row. Only the first noted row counts, so its
// line reads "Segment Error BAD CLM". Item 2 has only an element note on CLAIM-C's row, hence
// "Element Error".
TEST(ClaimListing, StatusLinesTakeTheFirstNotedRowOfEachItem) {
    auto f = loadSegments(professional837());
    // Item 1: a segment note on its CLM row, then both notes further on; item 2: an element note.
    std::size_t clmA = 0, clmB = 0, clmC = 0;
    // Store rows are numbered from 1 up to size(), both inclusive.
    for (std::size_t r = 1; r <= f->store.size(); ++r) {
        std::string_view t = f->store.segText(r);
        if (t.find("CLM*CLAIM-A") != t.npos) clmA = r;
        if (t.find("CLM*CLAIM-B") != t.npos) clmB = r;
        if (t.find("CLM*CLAIM-C") != t.npos) clmC = r;
    }
    ASSERT_TRUE(clmA && clmB && clmC);
    f->store.setSegNote(clmA, {"BAD CLM"});
    f->store.setSegNote(clmB, {"X"});
    f->store.setElemNote(clmB, {"Y"});
    f->store.setElemNote(clmC, {"BAD ELEMENT"});
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    std::vector<std::string> lines;
    rebuildAckStatusLines(lines, data);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "P DOE JOHN Q.                   Segment Error BAD CLM");
    EXPECT_EQ(lines[1], "P ROE RICHARD                   Element Error BAD ELEMENT");
    for (int item = 1; item <= 2; ++item) {
        SCOPED_TRACE(item);
        // setListingLine with mode 2 fills only slot item - 1, with the same text the full rebuild
        // gives that item.
        std::vector<std::string> one(2);
        setListingLine(one, data, item, 2, {});
        EXPECT_EQ(one[static_cast<std::size_t>(item) - 1], lines[static_cast<std::size_t>(item) - 1]);
    }

    auto clean = loadSegments(dental837());
    ClaimData cleanData(clean->store, clean->index, clean->store.size(), clean->delims);
    // The rebuild replaces the two earlier lines. An item with no notes reads "No Errors Noted",
    // with a trailing blank.
    rebuildAckStatusLines(lines, cleanData);
    EXPECT_EQ(lines, std::vector<std::string>{"P TOOTHY TOM                    No Errors Noted "});
}

// Mode 1 opens the listing dialog, and the script callback runs against its screen model. Search
// takes the answered text "roe", which matches ROE with case ignored, and moves the current item
// to 2. Select then opens that claim's view, whose title is recorded. "Load 997/999" keeps the
// screen open, and Exit closes it.
TEST(ClaimListing, DialogTitleSummarySelectAndSearch) {
    auto f = loadSegments(professional837());
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    ScriptPlatform port;
    std::vector<std::string> claimViewTitles;
    port.onNextScreen([&](ScreenModel& listing, ScriptPlatform& p) {
        EXPECT_EQ(listing.title(), "View X12 837 Version 5010 PROFESSIONAL");
        EXPECT_EQ(listing.heading(), "Claim");
        EXPECT_EQ(listing.footer(), "3 claims with a total of $275.50");
        EXPECT_EQ(edi::test::captions(listing),
                  (std::vector<std::string>{"Exit", "Select", "Print", "Load 997/999", "View Data", "Search"}));
        EXPECT_EQ(listing.line(2), "2     P ROE RICHARD                   125.00    CLAIM-C");
        p.answerText("roe");
        p.press(listing, "Search");
        EXPECT_EQ(listing.current(), 2u);
        p.onNextScreen([&](ScreenModel& view, ScriptPlatform&) { claimViewTitles.push_back(view.title()); });
        p.press(listing, "Select");
        // Inert until the acknowledgement reconciliation: nothing changes.
        EXPECT_EQ(p.press(listing, "Load 997/999"), ScreenAction::Stay);
        EXPECT_EQ(p.press(listing, "Exit"), ScreenAction::Close);
    });
    // The report text this call returns is not used in dialog mode.
    claimListing(port, data, 1, {}, {"5010", "claims.x12", false});
    EXPECT_EQ(claimViewTitles, std::vector<std::string>{" Claim Data "});
}

// Mode 100 writes a heading, then for each item "Claim # :n", that item's claim view and a CRLF.
// Mode 200 writes the listing lines, each ending in LF.
TEST(ClaimListing, TextReportHoldsEveryClaimView) {
    auto f = loadSegments(professional837());
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    ScriptPlatform port;
    std::string report = claimListing(port, data, 100, {}, {"5010", "x.x12", false});
    std::string expected = "X12 837 Claims Report.\r\n\r\nClaim # :1\r\n" + claimView(port, data, 1, 100) +
                           "\r\nClaim # :2\r\n" + claimView(port, data, 2, 100) + "\r\n";
    EXPECT_EQ(report, expected);
    EXPECT_NE(report.find("Claim ID : CLAIM-C   Claim Amount : 125.00\r\n"), std::string::npos);

    std::string lines = claimListing(port, data, 200, {}, {"5010", "x.x12", false});
    EXPECT_EQ(lines,
              "P DOE JOHN Q.                   Total 2 Claims $150.5\nP ROE RICHARD                   125.00    "
              "CLAIM-C\n");
}

TEST(ClaimListing, HtmlAndRtfReportsEscapeClaimData) {
    // The subscriber's last name becomes markup, and the first name carries characters special to
    // HTML (&) and RTF (braces and backslash).
    auto segs = withReplaced(dental837(), "NM1*IL*1*TOOTHY*TOM****MI*D1",
                             "NM1*IL*1*<script>alert('x')</script>*T&M {\\b}****MI*D1");
    auto f = loadSegments(segs);
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    ScriptPlatform port;
    // HTML (mode 101) escapes &, <, > and the single quote as &#39;, both in claim data and in the
    // file name, and leaves braces and backslashes as they are.
    std::string html = claimListing(port, data, 101, {}, {"5010", "a&b<c>.x12", false});
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("T&amp;M {\\b}"), std::string::npos);
    EXPECT_NE(html.find("File=a&amp;b&lt;c&gt;.x12<BR><BR>"), std::string::npos);
    EXPECT_TRUE(
        html.starts_with("<A name=0000><H2>837 DENTAL Claims Data.</H2><HR>Claims in file=         1<BR>"
                         "Total claims amount=$    200.00<BR><A HREF=\"#9999\"> [Segment Data]</A><HR>"
                         "<A HREF=\"#1\"><I>Claim 1 -  </I>T&amp;M {\\b} "));

    // RTF (mode 102) escapes braces and backslash with a backslash but leaves &. Each line ends in
    // "\par" and CRLF.
    std::string rtf = claimListing(port, data, 102, {}, {"5010", "x", false});
    EXPECT_TRUE(rtf.starts_with("Claim # :1\\par\r\n"));
    EXPECT_NE(rtf.find("T&M \\{\\\\b\\}"), std::string::npos);
    EXPECT_TRUE(rtf.ends_with("\\par\r\n\\par \\par\r\n"));
}

// A report written into a sink that fails part way stops at the item where the write failed: what came before
// is intact, the failure keeps its errno, and little more is produced after it.
TEST(ClaimListing, AFailedWriteStopsTheReport) {
    // One provider with 60 items, so each item is about 1/60 of every report.
    auto f = loadSegments(edi::test::claims837(1, 60));
    ClaimData data(f->store, f->index, f->store.size(), f->delims);
    ScriptPlatform port;
    const ListingContext context{"5010", "x.x12", false};
    for (int mode : {100, 101, 102, 200}) {
        SCOPED_TRACE(mode);
        const std::string whole = claimListing(port, data, mode, {}, context);
        StringSink complete;
        // The sink form must produce exactly the bytes of the string form before a failing sink is
        // compared against it.
        EXPECT_TRUE(claimListing(data, mode, {}, context, complete));
        EXPECT_EQ(complete.text(), whole);

        // A third of the report is about item 20, well inside the item list. The sink keeps
        // exactly that many bytes and then fails with ENOSPC.
        const std::size_t limit = whole.size() / 3;
        FailingSink sink(limit, ENOSPC);
        EXPECT_FALSE(claimListing(data, mode, {}, context, sink));
        EXPECT_EQ(sink.error(), ENOSPC);
        EXPECT_EQ(sink.text(), whole.substr(0, limit));
        // One item is 1/60 of the report; the items after the failed one are never built.
        EXPECT_LT(sink.droppedBytes(), whole.size() / 30);
    }
}

}  // namespace
}  // namespace edi::claims::test
