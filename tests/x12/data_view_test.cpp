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
    EXPECT_EQ(CTL39420B(s.size(), s.delims()), "7 Segments\r\nST=CHR(126) DS=CHR(42) SS=CHR(58) ");

    DataView view(s, s.delims(), "f");
    EXPECT_EQ(view.caption(), "");
    int modes[] = {3, 4, 5, 1, 2};
    for (int m : modes) {
        EXPECT_EQ(view.press(0, port), ScreenAction::Refresh);
        EXPECT_EQ(view.mode(), m);
        EXPECT_EQ(view.caption(), DataView::kModeTitles[m]);
    }
    // Go To 1 moves to the first ST, two rows below ISA and GS; a number outside the rows changes nothing.
    port.answerText("1").answerText("99").answerText("abc");
    view.press(1, port);
    EXPECT_EQ(view.current(), 3u);
    view.press(1, port);
    EXPECT_EQ(view.current(), 3u);
    view.press(1, port);
    EXPECT_EQ(view.current(), 3u);
}

TEST(DataView, SearchIgnoresCaseAndSkipsTheCurrentRow) {
    ScriptPlatform port;
    SegmentStore s =
        loadBuffer(port, x12File({test::isaSegment(), "GS*HC", "ST*837*1", "NM1*IL*1*DOE", "NM1*PR*2*doe insurance",
                                  "NM1*QC*1*DOE", "SE*5*1", "GE*1*1", "IEA*1*1"}))
            .store;
    EXPECT_EQ(CTL39420A(port, s, "doe", 1), 4u);
    EXPECT_EQ(CTL39420A(port, s, "DOE", 4), 5u);
    EXPECT_EQ(CTL39420A(port, s, "  Doe  ", 5), 6u);
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(CTL39420A(port, s, "DOE", 6), 6u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "DOE Not Found");
    EXPECT_EQ(CTL39420A(port, s, "   ", 2), 2u);
    // The last row is not searched.
    EXPECT_EQ(findText(s, "IEA", 1), 0u);

    DataView view(s, s.delims(), "f");
    port.answerText("nm1*pr");
    view.press(2, port);
    EXPECT_EQ(view.current(), 5u);
    EXPECT_EQ(port.textQuestions.back(), "Search|Search for:||40");
    port.answerText("nm1");
    view.press(2, port);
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
    std::string text = CTLD39420(port, "f", s, s.delims(), 100);
    EXPECT_EQ(text.substr(text.size() - 18), "     3> - SE*2*1\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    std::string html = CTLD39420(port, "f", s, s.delims(), 101);
    EXPECT_NE(html.find("NM1*41*2*&lt;b&gt;A&amp;B{x}\\<BR>"), std::string::npos);
    std::string rtf = CTLD39420(port, "f", s, s.delims(), 102);
    EXPECT_NE(rtf.find("NM1*41*2*<b>A&B\\{x\\}\\\\\\par \r\n"), std::string::npos);
    EXPECT_EQ(CTLD39420(port, "f", s, s.delims(), 103), "");
    EXPECT_EQ(CTLD39420(port, "f", s, s.delims(), 2, true), "");
    EXPECT_TRUE(port.screens.empty());

    // A failed write stops the rows: the text before it is intact and no later row is built.
    FailingSink failing(130, EIO);
    EXPECT_FALSE(CTLD39420(s, 100, failing));
    EXPECT_EQ(failing.error(), EIO);
    EXPECT_EQ(failing.text(), text.substr(0, 130));
    EXPECT_LT(failing.droppedBytes(), 10u);
}

}  // namespace
}  // namespace edi::x12
