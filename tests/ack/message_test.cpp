// The 864 text message: title, lines by item, the dialog and the report on the printer.
#include "ack/message.h"

#include <gtest/gtest.h>

#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/reader.h"

namespace edi::ack {
namespace {

// Wraps the body in ISA, GS, ST and BMG headers and SE, GE and IEA trailers, joins the segments
// with '*', ':', '~' and CRLF, and puts a UTF-8 byte-order mark in front, so the reader is told
// the ISA starts three bytes in.
x12::SegmentStore load864(const std::vector<std::string>& body) {
    std::vector<std::string> segs = {test::isaSegment(), "GS*TX*S*R*20261213*1200*5*X*004010", "ST*864*0001",
                                     "BMG*00*NOTICE"};
    segs.insert(segs.end(), body.begin(), body.end());
    segs.insert(segs.end(), {"SE*9*0001", "GE*1*5", "IEA*1*000000001"});
    test::ScriptPlatform port;
    x12::LoadOptions options;
    options.isaOffset = 3;  // after the byte-order mark
    return x12::loadBuffer(port, "\xEF\xBB\xBF" + test::x12File(segs, '*', ':', '~', "\r\n"), options).store;
}

TEST(Message864, TitleAndLines) {
    const x12::SegmentStore s =
        load864({"MIT*1*FIRST TITLE", "MSG*LINE ONE", "MSG*LINE TWO*LC", "MIT*2*SECOND TITLE", "MSG*LINE THREE"});
    EXPECT_EQ(messageTitle(s, s.size()), "SECOND TITLE");
    EXPECT_EQ(countMessages(s, s.size()), 3u);
    EXPECT_EQ(messageLine(s, s.size(), 2), "LINE TWO");
    EXPECT_EQ(messageLine(s, s.size(), 4), "");
    // The reader numbers every MSG as an item.
    for (std::size_t r = 1; r <= s.size(); ++r) {
        if (s.segId(r) == "MSG") {
            EXPECT_EQ(messageLine(s, s.size(), static_cast<std::size_t>(s.setItem(r))), s.element(r, 1));
        }
    }

    const x12::SegmentStore untitled = load864({"MSG*ONLY"});
    EXPECT_EQ(messageTitle(untitled, untitled.size()), "");
}

TEST(Message864, DialogPrintsTheReport) {
    const x12::SegmentStore s = load864({"MIT*1*NOTICE TITLE", "MSG*LINE ONE", "MSG*LINE TWO"});
    test::ScriptPlatform port;
    port.onNextScreen([](ScreenModel& screen, test::ScriptPlatform& p) {
        EXPECT_EQ(screen.title(), "View X12 ");
        EXPECT_EQ(screen.caption(), "Message Title :  \n      NOTICE TITLE");
        p.press(screen, "Print");
    });
    showMessages(port, s, s.size(), "notice.864");
    ASSERT_EQ(port.screens.size(), 1u);
    EXPECT_EQ(port.screens[0].buttons, (std::vector<std::string>{"Exit", "View Data", "Print"}));
    ASSERT_EQ(port.placements.size(), 3u);
    // 300 * 11 / 66 gives 50 per printed row, so the first message line sits at 50 and the footer,
    // on row 47, at 2350.
    const double line = 300.0 * 11 / 66;
    EXPECT_EQ(port.placements[0].text, "LINE ONE");
    EXPECT_DOUBLE_EQ(port.placements[0].row, 1 * line);
    // The footer carries the file name passed to showMessages and the print time the script
    // platform supplies.
    EXPECT_EQ(port.placements[2].text, "End of 864 Report.     File:notice.864     Printed:01/02/2026 03:04:05");
    EXPECT_DOUBLE_EQ(port.placements[2].row, 47 * line);
    EXPECT_EQ(port.jobsEnded, 1);
}

}  // namespace
}  // namespace edi::ack
