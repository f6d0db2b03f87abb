// The claim view: the detail, loop and form views of the three claim types, the output modes, the dialog and the
// "Select Format" dialog.
#include "claims/claim_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "claims/claim_fixtures.h"
#include "claims/output_format.h"

namespace edi::claims::test {
namespace {

using edi::test::ScriptPlatform;

// Returns a copy of segs in which every segment exactly equal to from becomes to, and an empty to
// drops those segments instead, so the helper also removes segments. Example: {"A","B","B"} with
// from "B" and to "" gives {"A"}.
std::vector<std::string> withReplaced(std::vector<std::string> segs, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    for (std::string& s : segs)
        if (s != from)
            out.push_back(s);
        else if (!to.empty())
            out.push_back(to);
    return out;
}

// Counts lines by prefix, not by whole line, so "   Claim : " counts both "   Claim : 1" and "
// Claim : 2".
std::size_t countLines(const std::vector<std::string>& lines, std::string_view prefix) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// Needs a whole-line match, so leading spaces in the expected text must be exact.
bool hasLine(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Holds the loaded file and the claim data built from its store, index and delimiters in one
// value, so a test keeps both for the same span.
struct Loaded {
    std::unique_ptr<LoadedFile> file;
    std::unique_ptr<ClaimData> data;
};

// Loads the fixture segments, then builds ClaimData over the whole store, passing the store's size
// as the third argument.
Loaded load(const std::vector<std::string>& segments) {
    Loaded l;
    l.file = loadSegments(segments);
    l.data = std::make_unique<ClaimData>(l.file->store, l.file->index, l.file->store.size(), l.file->delims);
    return l;
}

// Renders the detail view, view 0, for one item of each fixture and checks whole lines that must
// appear, prefixes that must not, and exact counts of lines by prefix.
TEST(ClaimView, DetailViewEdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::string> segments;
        std::int64_t item;
        std::vector<std::string> present;  // whole lines that must be there
        std::vector<std::string> absent;   // line prefixes that must not be there
        // Pairs of a line prefix and the exact number of lines that must start with it.
        std::vector<std::pair<std::string, std::size_t>> counts;
    } cases[] = {
        {"two claims get numbered blocks",
         professional837(),
         1,
         {"Subscriber:", "JOHN Q. DOE", "      Male   Birthdate : 19700101", "   Claim : 1", "   Claim : 2",
          "Claim ID : CLAIM-A   Claim Amount : 100.00", "Claim ID : CLAIM-B   Claim Amount : 50.5",
          "Patient:", "   Batch Level", "Claim Type : Professional"},
         {"Hierarchial Claim Level"},
         {{"   Service Line ", 5}, {"   Claim : ", 2}}},
        {"one claim, no sex or birth date",
         professional837(),
         2,
         {"Subscriber:", "RICHARD ROE", "Claim ID : CLAIM-C   Claim Amount : 125.00"},
         {"   Claim : ", "      Male", "      Female", "Patient:"},
         {{"   Service Line ", 1}}},
        {"two billing providers",
         twoHierarchies837(),
         3,
         {"Hierarchial Claim Level", "   Billing Provider : SECOND BILLER", "   Pay to Provider : SECOND PAYTO"},
         {"   Batch Level"},
         {}},
        {"institutional claim",
         institutional837(),
         1,
         {"Claim Type : Institutional", "   Service Line 1", "               Revenue Code : 0450",
          "              Unit Rate: 150.00", "   Attending Physician : ALICE ATTEND"},
         {"   Place of Sevice"},
         {{"   Service Line ", 2}}},
        {"dental claim",
         dental837(),
         1,
         {"Claim Type : Dental", "               Service Line : 1", "               Service Line : 2",
          "              Tooth Number : 3"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = load(c.segments);
        // Items are numbered from 1; the professional fixture has two items, the first with two
        // claims and the second with one.
        std::vector<std::string> lines = claimReportLines(*l.data, c.item, 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "");  // the report ends with one empty line
        for (const std::string& p : c.present) EXPECT_TRUE(hasLine(lines, p)) << p;
        // Absent entries are prefixes, so "      Male" also rules out "      Male   Birthdate :
        // ...".
        for (const std::string& a : c.absent) EXPECT_EQ(countLines(lines, a), 0u) << a;
        for (const auto& [prefix, n] : c.counts) EXPECT_EQ(countLines(lines, prefix), n) << prefix;
    }
}

// In the form view of item 1, the lines between the "Box 25" and "Box 26" headings must be exactly
// the expected ones; each case swaps the billing provider's NM1 and may drop its REF*EI.
TEST(ClaimView, Box25TaxId) {
    const std::string billing = "NM1*85*2*BILLING ONE*****XX*1111111111";
    struct Case {
        const char* name;
        std::string nm1;
        bool dropEi;
        std::vector<std::string> lines;
    } cases[] = {
        {"EIN among the secondary IDs", billing, false, {"   EIN : 951234567"}},
        {"NM108 24", "NM1*85*2*BILLING ONE*****24*123456789", true, {"   EIN : 123456789"}},
        {"NM108 34", "NM1*85*2*BILLING ONE*****34*987654321", true, {"   SSN : 987654321"}},
        {"NPI and no EIN", billing, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first and last cases the NM1 is replaced with itself, so only the REF*EI change
        // matters there.
        auto segs = withReplaced(professional837(), billing, c.nm1);
        // Without REF*EI only NM108/NM109 can give the tax ID: qualifier 24 shows as EIN, 34 as
        // SSN, and XX shows nothing.
        if (c.dropEi) segs = withReplaced(segs, "REF*EI*951234567", "");
        Loaded l = load(segs);
        std::vector<std::string> lines = claimReportLines(*l.data, 1, 2);
        auto box25 = std::find(lines.begin(), lines.end(), "Box 25 : Federal Tax ID Number");
        ASSERT_NE(box25, lines.end());
        // Searching from box25 keeps Box 26 after Box 25; if it is missing, the range runs to the
        // end and the comparison fails.
        auto box26 = std::find(box25, lines.end(), "Box 26 : Patient Account No.");
        EXPECT_EQ(std::vector<std::string>(box25 + 1, box26), c.lines);
    }
}

// The form view, view 2, uses box numbers for professional and dental claims and form locators for
// institutional ones.
TEST(ClaimView, FormViewByClaimType) {
    struct Case {
        const char* name;
        std::vector<std::string> segments;
        std::vector<std::string> present;
    } cases[] = {
        {"professional", professional837(), {"Box 1A : Insured ID Number", "   SUB1", "Box 26 : Patient Account No."}},
        {"institutional", institutional837(), {"Form Locator : 4 - Type of Bill", "Form Locator : 84 - Claim Type"}},
        {"dental",
         dental837(),
         {"Box 12 : Subscriber Information", "   TOM TOOTHY", "Box 58 : Additional Provider ID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = load(c.segments);
        std::vector<std::string> lines = claimReportLines(*l.data, 1, 2);
        for (const std::string& p : c.present) EXPECT_TRUE(hasLine(lines, p)) << p;
    }
}

// The loop view, view 1; the expected lines keep the view's uneven spacing and dashes and must
// match exactly.
TEST(ClaimView, LoopView) {
    Loaded l = load(professional837());
    std::vector<std::string> lines = claimReportLines(*l.data, 1, 1);
    for (const char* p :
         {"Loop 2000A : - Billing Pay-Provider Name", "  -Loop 2010AA : -  Billing Provider : BILLING ONE",
          "  - Loop 2000BA : Subscriber", "- Loop 2000CA : Patient:", "Other Insurance Subscriber:"})
        EXPECT_TRUE(hasLine(lines, p)) << p;
}

// claimView's fourth argument picks the output: 100 is CRLF text, 101 uses <BR>, 102 ends each
// line with \par and CRLF, and 103 returns an empty string when no document is given.
TEST(ClaimView, OutputModes) {
    Loaded l = load(professional837());
    ScriptPlatform port;
    std::vector<std::string> lines = claimReportLines(*l.data, 2, 0);
    // Drops the empty last line of the detail report; joinViewLines puts CRLF between lines, so
    // the joined text then ends without the blank line, as claimView's does.
    lines.pop_back();
    std::string text = claimView(port, *l.data, 2, 100);
    EXPECT_EQ(text, joinViewLines(lines));
    EXPECT_TRUE(text.starts_with("Subscriber:\r\nRICHARD ROE\r\n"));
    EXPECT_FALSE(text.ends_with("\r\n\r\n"));
    EXPECT_TRUE(claimView(port, *l.data, 2, 101).starts_with("Subscriber:<BR>RICHARD ROE<BR>"));
    EXPECT_TRUE(claimView(port, *l.data, 2, 102).starts_with("Subscriber:\\par\r\nRICHARD ROE\\par\r\n"));
    EXPECT_EQ(claimView(port, *l.data, 2, 103), "");  // no document given: nothing written

    // The loop and form views have the same text forms as the detail view.
    for (int view : {1, 2}) {
        SCOPED_TRACE(view);
        std::vector<std::string> viewLines = claimReportLines(*l.data, 2, view);
        // The loop and form views may not end with an empty line, so it is removed only when
        // present.
        if (!viewLines.empty() && viewLines.back().empty()) viewLines.pop_back();
        // nullptr, false and {} fill the arguments between the mode and the view, so only the view
        // differs from the detail calls.
        EXPECT_EQ(claimView(port, *l.data, 2, 100, nullptr, false, {}, view), joinViewLines(viewLines));
        std::string html = claimView(port, *l.data, 2, 101, nullptr, false, {}, view);
        // HTML output must use <BR> and hold no CRLF at all.
        EXPECT_NE(html.find("<BR>"), std::string::npos);
        EXPECT_EQ(html.find("\r\n"), std::string::npos);
    }
}

// Mode 1 comes from the listing and mode 2 from the main window; merged sets drop Create 837 and
// Create 276, and dental claims have no CMS-1500 button.
TEST(ClaimView, DialogButtonsAndChangeView) {
    struct Case {
        const char* name;
        std::vector<std::string> segments;
        int mode;
        bool merged;
        std::vector<std::string> buttons;
    } cases[] = {
        {"from the listing", professional837(), 1, false, {"Exit", "Print", "View Data", "Change View"}},
        {"from the main window, professional",
         professional837(),
         2,
         false,
         {"Exit", "Print", "CMS-1500", "Create 837", "Create 276", "View Data", "Change View"}},
        {"merged sets", professional837(), 2, true, {"Exit", "Print", "CMS-1500", "View Data", "Change View"}},
        {"dental", dental837(), 2, false, {"Exit", "Print", "Create 837", "Create 276", "View Data", "Change View"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = load(c.segments);
        // Arguments are the claim data, the item, the mode and the merged flag.
        ClaimViewScreen screen(*l.data, 1, c.mode, c.merged);
        EXPECT_EQ(edi::test::captions(screen), c.buttons);
    }

    Loaded l = load(professional837());
    ScriptPlatform port;
    ClaimViewScreen screen(*l.data, 1, 2);
    const std::string first = screen.line(1);
    std::vector<int> views;
    for (int i = 0; i < 3; ++i) {
        screen.setCurrent(5);
        EXPECT_EQ(port.press(screen, "Change View"), ScreenAction::Refresh);
        EXPECT_EQ(screen.current(), 1u);
        views.push_back(screen.view());
    }
    // Starting at view 0, three presses give 1, 2, 0, the same cycle as nextView.
    EXPECT_EQ(views, (std::vector<int>{1, 2, 0}));
    // After the full cycle the screen is back on the detail view and shows the same first line.
    EXPECT_EQ(screen.line(1), first);
    // Create 837 keeps the dialog open, and Exit closes it.
    EXPECT_EQ(port.press(screen, "Create 837"), ScreenAction::Stay);
    EXPECT_EQ(port.press(screen, "Exit"), ScreenAction::Close);
}

// View Data from item 2 must show only item 2's segments (HL 4, CLAIM-C) and none of item 1's (HL
// 3, CLAIM-A).
TEST(ClaimView, ViewDataShowsOnlyTheItemsSegments) {
    Loaded l = load(professional837());
    ScriptPlatform port;
    ClaimViewScreen screen(*l.data, 2, 1);
    std::string shown;
    // Runs when the press opens the next screen; its lines are read from 1 to lineCount.
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform&) {
        for (std::size_t i = 1; i <= s.lineCount(); ++i) shown += s.line(i) + "\n";
    });
    port.press(screen, "View Data");
    EXPECT_NE(shown.find("HL*4*1*22*0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("CLM*CLAIM-C"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("CLAIM-A"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("HL*3*"), std::string::npos) << shown;
}

// joinViewLines joins with CRLF, so a trailing empty line leaves a trailing CRLF; viewLine is
// 1-based and returns "" past the end; nextView cycles 0, 1, 2 and back to 0.
TEST(ClaimView, LineHelpers) {
    EXPECT_EQ(joinViewLines({"a", "b", ""}), "a\r\nb\r\n");
    EXPECT_EQ(viewLine({"a", "b"}, 2), "b");
    EXPECT_EQ(viewLine({"a"}, 2), "");
    struct Case {
        int in, out;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const Case& c : cases) EXPECT_EQ(nextView(c.in), c.out);
}

// Each kind opens "Select Format" with its own width (260 for kind 1, 180 for kinds 2 and 3);
// every press but the last must keep it open, the last closes it, and the result is the chosen
// format's letter or "" on Cancel.
TEST(SelectFormat, ButtonsAndResults) {
    struct Case {
        int kind;
        std::vector<std::string> presses;
        std::string result;
        int width;
    } cases[] = {
        {1, {"Text"}, "A", 260},
        {1, {"PDF"}, "D", 260},
        {1, {"Cancel"}, "", 260},
        {2, {"XML"}, "B", 180},
        {3, {"Form Control", "Print"}, "A", 180},
        {3, {"Cancel"}, "", 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScriptPlatform port;
        port.onNextScreen([&](ScreenModel& s, ScriptPlatform& p) {
            EXPECT_EQ(s.title(), "Select Format");
            // The cast assumes the dialog opened by selectFormat is a FormatScreen.
            EXPECT_EQ(static_cast<FormatScreen&>(s).width(), c.width);
            for (std::size_t i = 0; i < c.presses.size(); ++i)
                EXPECT_EQ(p.press(s, c.presses[i]),
                          i + 1 < c.presses.size() ? ScreenAction::Stay : ScreenAction::Close);
        });
        EXPECT_EQ(selectFormat(port, c.kind, "CMS1500"), c.result);
    }
    ScriptPlatform port;
    EXPECT_EQ(selectFormat(port, 1), "");  // closed with the close box
    // Kind 7 opens no dialog and returns "".
    EXPECT_EQ(selectFormat(port, 7), "");  // no such kind: no dialog
}

}  // namespace
}  // namespace edi::claims::test
