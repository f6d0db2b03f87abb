#include "x12/data_view.h"

#include <gtest/gtest.h>

#include "base/sink.h"
#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/reader.h"

namespace edi::x12 {
namespace {

using test::ScriptPlatform;
using test::x12File;

TEST(DataView, ModesLineNumbersAndFooter) {
    ScriptPlatform port;
    SegmentStore s =
        loadBuffer(port,
                   x12File({test::isaSegment(), "GS*HC", "ST*837*1", "HL*1**20*1", "SE*3*1", "GE*1*1", "IEA*1*1"}))
            .store;
    s.setSegNote(4, {"Bad segment"});
    s.setElemNote(4, {"Bad element"});
    s.setSegNote(5, {"x"});  // notes shorter than two characters do not count
    struct Case {
        std::size_t row;
        int mode;
        std::string expected;
    } cases[] = {
        {1, 2, "        - " + test::isaSegment()},
        {3, 2, "     1> - ST*837*1"},
        {3, 5, "     3> - ST*837*1"},
        {4, 1, "**     2>------------ HL*1**20*1  Error"},
        {5, 1, "     3>      --- SE*3*1"},
        {4, 3, "     2> - HL Bad segment"},
        {4, 4, "     2> - HL Bad element"},
        {7, 1, "     5>      - IEA*1*1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.mode));
        EXPECT_EQ(dataViewLine(s, c.row, c.mode), c.expected);
    }
    EXPECT_EQ(dataViewFooter(s.size(), s.delims()), "7 Segments\r\nST=CHR(126) DS=CHR(42) SS=CHR(58) ");

    DataView view(s, s.delims(), "f");
    EXPECT_EQ(view.caption(), "");
    int modes[] = {3, 4, 5, 1, 2};
    for (int m : modes) {
        EXPECT_EQ(view.press(DataView::ChangeView, port), ScreenAction::Refresh);
        EXPECT_EQ(view.mode(), m);
        EXPECT_EQ(view.caption(), DataView::kModeTitles[m]);
    }
    // Print is not in this version: the message bar says so and nothing else happens.
    EXPECT_EQ(view.press(DataView::Print, port), ScreenAction::Stay);
    EXPECT_EQ(port.statuses, std::vector<std::string>{"Printing the segments arrives in a later version."});
    // Go To 1 moves to the first ST, two rows below ISA and GS; a number outside the rows changes nothing.
    port.answerText("1").answerText("99").answerText("abc");
    view.press(DataView::GoTo, port);
    EXPECT_EQ(view.current(), 3u);
    view.press(DataView::GoTo, port);
    EXPECT_EQ(view.current(), 3u);
    view.press(DataView::GoTo, port);
    EXPECT_EQ(view.current(), 3u);
}

// Most real files put a line break after each terminator; the store keeps those bytes at the start of the next
// segment's text, and every line shown must leave them out.
TEST(DataView, SegmentTextLeavesOutTheLineBreakBeforeIt) {
    const std::vector<std::string> segs = {test::isaSegment(), "GS*HC",  "ST*837*1", "NM1*IL*1*DOE",
                                           "SE*2*1",           "GE*1*1", "IEA*1*1"};
    for (const char* after : {"\r\n", "\n", "\r", "\r\n    "}) {
        SCOPED_TRACE(testing::PrintToString(std::string(after)));
        ScriptPlatform port;
        SegmentStore s = loadBuffer(port, x12File(segs, '*', ':', '~', after)).store;
        // The store keeps the bytes as they are in the file.
        EXPECT_EQ(s.segText(4), std::string(after) + "NM1*IL*1*DOE");
        EXPECT_EQ(s.displayText(4), "NM1*IL*1*DOE");
        EXPECT_EQ(dataViewLine(s, 4, 2), "     2> - NM1*IL*1*DOE");
        EXPECT_EQ(dataViewLine(s, 4, 5), "     4> - NM1*IL*1*DOE");
        EXPECT_EQ(dataViewLine(s, 4, 1), "     2>2010BA--- NM1*IL*1*DOE");
        const std::string text = segmentDataView(port, "f", s, s.delims(), 100);
        EXPECT_NE(text.find("     2> - NM1*IL*1*DOE\r\n     3> - SE*2*1\r\n"), std::string::npos) << text;

        DataView view(s, s.delims(), "f");
        view.setCurrent(4);
        port.onNextScreen([](ScreenModel& seg, ScriptPlatform&) {
            EXPECT_EQ(seg.title(), "NM1 Segment ");
            EXPECT_EQ(seg.lineCount(), 3u);
        });
        view.press(DataView::Select, port);
    }
}

// Go To takes the number as the view shows it: from the first ST when the rows begin with the ISA, from the first
// row when they do not (the rows of one claim), every row in mode 5.
TEST(DataView, GoToLandsOnTheLineNumberShown) {
    ScriptPlatform port;
    SegmentStore whole = loadBuffer(port, x12File({test::isaSegment(), "GS*HC", "ST*837*1", "HL*1**22*0", "CLM*A*1",
                                                   "LX*1", "SE*5*1", "GE*1*1", "IEA*1*1"}))
                             .store;
    SegmentStore part = whole.derived();
    for (std::size_t r = 4; r <= 6; ++r) part.appendRowFrom(whole, r);
    part.appendRowFrom(whole, whole.size());
    struct Case {
        const char* name;
        const SegmentStore* store;
        bool mode5;
        const char* typed;
        std::size_t row;
        const char* numberShown;
    } cases[] = {
        {"whole file", &whole, false, "3", 5, "     3> - CLM*A*1"},
        {"whole file, mode 5", &whole, true, "3", 3, "     3> - ST*837*1"},
        {"one claim", &part, false, "2", 2, "     2> - CLM*A*1"},
        {"one claim, mode 5", &part, true, "3", 3, "     3> - LX*1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataView view(*c.store, c.store->delims(), "f");
        if (c.mode5)
            for (int i = 0; i < 3; ++i) view.press(DataView::ChangeView, port);
        ASSERT_EQ(view.mode(), c.mode5 ? 5 : 2);
        port.answerText(c.typed);
        view.press(DataView::GoTo, port);
        EXPECT_EQ(view.current(), c.row);
        EXPECT_EQ(view.line(view.current()), c.numberShown);
    }
}

// A store of a million rows or more widens the number column of every line, so the texts stay in line.
TEST(DataView, SevenDigitLineNumbersKeepTheTextInLine) {
    std::string file = test::isaSegment() + "~";
    for (int i = 0; i < 1000001; ++i) file += "N*1~";
    ScriptPlatform port;
    SegmentStore s = loadBuffer(port, file).store;
    ASSERT_EQ(s.size(), 1000002u);
    EXPECT_EQ(dataViewLine(s, 5, 2), "      3> - N*1");
    EXPECT_EQ(dataViewLine(s, 1000002, 2), "1000000> - N*1");
    EXPECT_EQ(dataViewLine(s, 1, 2).substr(0, 10), "         -");
    EXPECT_EQ(dataViewLine(s, 1000002, 5), "1000002> - N*1");
}

TEST(DataView, SearchIgnoresCaseAndSkipsTheCurrentRow) {
    ScriptPlatform port;
    SegmentStore s =
        loadBuffer(port, x12File({test::isaSegment(), "GS*HC", "ST*837*1", "NM1*IL*1*DOE", "NM1*PR*2*doe insurance",
                                  "NM1*QC*1*DOE", "SE*5*1", "GE*1*1", "IEA*1*1"}))
            .store;
    EXPECT_EQ(findNextRow(port, s, "doe", 1), 4u);
    EXPECT_EQ(findNextRow(port, s, "DOE", 4), 5u);
    EXPECT_EQ(findNextRow(port, s, "  Doe  ", 5), 6u);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(findNextRow(port, s, "DOE", 6), 6u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "DOE Not Found");
    EXPECT_EQ(findNextRow(port, s, "   ", 2), 2u);
    // The last row is not searched.
    EXPECT_EQ(findText(s, "IEA", 1), 0u);

    DataView view(s, s.delims(), "f");
    port.answerText("nm1*pr");
    view.press(DataView::Search, port);
    EXPECT_EQ(view.current(), 5u);
    EXPECT_EQ(port.textQuestions.back(), "Search|Search for:||40");
    port.answerText("nm1");
    view.press(DataView::Search, port);
    EXPECT_EQ(port.textQuestions.back(), "Search|Search for:|nm1*pr|40");
    EXPECT_EQ(view.current(), 6u);
}

TEST(DataView, SelectOpensSegmentThenElementScreens) {
    ScriptPlatform port;
    SegmentStore s = loadBuffer(port, x12File({test::isaSegment(), "GS*HC", "ST*837*1", "CLM*A1*100***11:B:1*Y",
                                               "SE*2*1", "GE*1*1", "IEA*1*1"}))
                         .store;
    DataView view(s, s.delims(), "f");
    view.setCurrent(4);
    port.onNextScreen([](ScreenModel& seg, ScriptPlatform& p) {
        EXPECT_EQ(seg.title(), "CLM Segment ");
        EXPECT_EQ(seg.heading(), "Line Data");
        ASSERT_EQ(seg.lineCount(), 6u);
        EXPECT_EQ(seg.line(1), "Element  1 = A1");
        EXPECT_EQ(seg.line(5), "Element  5 = 3 Subelements 11:B:1");
        seg.setCurrent(5);
        p.onNextScreen([](ScreenModel& el, ScriptPlatform&) {
            EXPECT_EQ(el.title(), "Segment CLM Element 5");
            EXPECT_EQ(el.caption(), "Current Value:");
            EXPECT_EQ(el.line(1), "11:B:1");
        });
        p.press(seg, "Select");
    });
    view.press(3, port);
    EXPECT_EQ(port.screens.size(), 2u);
}

TEST(DataView, TextForms) {
    ScriptPlatform port;
    SegmentStore s =
        loadBuffer(port,
                   x12File({test::isaSegment(), "GS*HC", "ST*837*1", "NM1*41*2*<b>A&B{x}\\", "SE*2*1", "IEA*1*1"}))
            .store;
    std::string text = segmentDataView(port, "f", s, s.delims(), 100);
    EXPECT_EQ(text.substr(text.size() - 18), "     3> - SE*2*1\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    std::string html = segmentDataView(port, "f", s, s.delims(), 101);
    EXPECT_NE(html.find("NM1*41*2*&lt;b&gt;A&amp;B{x}\\<BR>"), std::string::npos);
    std::string rtf = segmentDataView(port, "f", s, s.delims(), 102);
    EXPECT_NE(rtf.find("NM1*41*2*<b>A&B\\{x\\}\\\\\\par \r\n"), std::string::npos);
    EXPECT_EQ(segmentDataView(port, "f", s, s.delims(), 103), "");
    EXPECT_EQ(segmentDataView(port, "f", s, s.delims(), 2, true), "");
    EXPECT_TRUE(port.screens.empty());

    // A failed write stops the rows: the text before it is intact and no later row is built.
    FailingSink failing(130, EIO);
    EXPECT_FALSE(segmentDataView(s, 100, failing));
    EXPECT_EQ(failing.error(), EIO);
    EXPECT_EQ(failing.text(), text.substr(0, 130));
    EXPECT_LT(failing.droppedBytes(), 10u);
}

}  // namespace
}  // namespace edi::x12
