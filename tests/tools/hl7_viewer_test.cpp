// The HL7 viewer: the segment list rules, the delimiters, the segment dialog's rows and names, the MSH check with
// its questions, and every HL7 file of the corpus through the viewer's screens.
#include "tools/hl7/hl7_viewer.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "tools_support.h"

namespace edi::tools {
namespace {

using test::ScriptPlatform;
using test::TempDir;

// Hl7Segments numbers its segments from 1 through size(), so the loop runs to size inclusive and
// gathers them as strings, letting a whole list be compared in one EXPECT_EQ.
std::vector<std::string> segmentsOf(const Hl7Segments& list) {
    std::vector<std::string> out;
    for (std::size_t k = 1; k <= list.size(); ++k) out.emplace_back(list.segment(k));
    return out;
}

// The cases expect these rules: a CR ends a segment and the LF after it is dropped, text after the
// last CR is not kept, empty segments are skipped, bytes below 32 such as tab, ESC and 0x01 are
// removed while 0x7f and higher bytes stay, and a list with no segment ("LF alone", the empty
// file) still holds one empty entry.
TEST(Hl7Viewer, SegmentsEndAtCarriageReturns) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> segments;
    } cases[] = {
        {"CR LF", "MSH|^~\\&|A\r\nEVN|A01\r\nPID|1|\r\n", {"MSH|^~\\&|A", "EVN|A01", "PID|1|"}},
        {"CR", "MSH|^~\\&\rPID|1\r", {"MSH|^~\\&", "PID|1"}},
        {"LF alone", "MSH|^~\\&|A\nEVN|A01\n", {""}},
        {"no final CR", "MSH|^~\\&\rPID|1", {"MSH|^~\\&"}},
        {"empty segments", "\r\r\nMSH|a\r\r\r\x01\rPID\r", {"MSH|a", "PID"}},
        {"other control characters", "MS\tH|\x1b^\x7f\xe9\r", {"MSH|^\x7f\xe9"}},
        {"empty file", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentsOf(Hl7Segments::fromBytes(c.bytes)), c.segments);
    }
}

// The lines follow the MSH order: field separator, then the characters after it, with the sub-sub
// line taken from the fourth encoding character.
TEST(Hl7Viewer, DelimitersComeFromTheFirstSegment) {
    EXPECT_EQ(hl7DelimiterLines("MSH|^~\\&|SENDER"),
              (std::vector<std::string>{"(|)- Composite Delimiter", "(^)- Sub Composite Delimiter",
                                        "(&)- Sub-sub Composite Delimiter", "(~)- Repeat Field Seperator",
                                        "(\\)- Escape Character"}));
    // Index k reads the character at position 3+k, so 5 reads the eighth character of
    // "MSH|^~\\#|", the '#'; indexes outside 1 to 5 give "Err", and a position past the end of the
    // text gives "".
    EXPECT_EQ(hl7Delimiter("MSH|^~\\#|", 5), "#");
    EXPECT_EQ(hl7Delimiter("MSH|^~\\&", 0), "Err");
    EXPECT_EQ(hl7Delimiter("MSH|^~\\&", 6), "Err");
    EXPECT_EQ(hl7Delimiter("MSH|^", 3), "");
    // With no text every delimiter is empty, so each line begins with empty parentheses.
    for (const std::string& line : hl7DelimiterLines("")) EXPECT_EQ(line.substr(0, 3), "()-") << line;
}

// Pieces are numbered from 1 and split at the separator: piece 3 of "PID|1||X" lies between the
// two adjacent bars, piece 5 is past the end, and an empty separator returns the whole text. The
// counts show that a separator at the very end of the text is not counted, so "PID|1|" counts 1.
TEST(Hl7Viewer, PiecesAndSeparatorCount) {
    EXPECT_EQ(hl7Piece("PID|1||X", 1, "|"), "PID");
    EXPECT_EQ(hl7Piece("PID|1||X", 3, "|"), "");
    EXPECT_EQ(hl7Piece("PID|1||X", 4, "|"), "X");
    EXPECT_EQ(hl7Piece("PID|1||X", 5, "|"), "");
    EXPECT_EQ(hl7Piece("PID|1", 1, ""), "PID|1");
    EXPECT_EQ(countSeparators("PID|1|", "|"), 1u);
    EXPECT_EQ(countSeparators("|", "|"), 0u);
    EXPECT_EQ(countSeparators("PID||X", "|"), 2u);
}

// Each row is "k>", four spaces, the value padded to 18 columns, then the name of field k-1. A
// value of 18 or more characters gets no padding, and an unknown field name leaves the padding
// with nothing after it.
TEST(Hl7Viewer, SegmentRowsNameTheFieldsTheyKnow) {
    struct Case {
        const char* segment;
        std::vector<std::string> rows;
    } cases[] = {
        {"EVN|A01|20240101120000",
         {"1>    EVN               Segment Name", "2>    A01               Event Type Code",
          "3>    20240101120000    Date/Time of Event"}},
        {"PID|1|", {"1>    PID               Segment Name", "2>    1                 Set ID - Patient ID"}},
        {"MSH|^~\\&|LAB",
         {"1>    MSH               Segment Name", "2>    ^~\\&              Encoding Characters",
          "3>    LAB               Sending Application"}},
        {"ZZ1|a|b", {"1>    ZZ1               ", "2>    a                 ", "3>    b                 "}},
        {"PV1|1|A-VERY-LONG-FIELD-VALUE",
         {"1>    PV1               Segment Name", "2>    1                 ", "3>    A-VERY-LONG-FIELD-VALUE"}},
        {"PID|1|2|3|4|5|Mom", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        // The case with no rows is checked on its own below, because its expected name holds a
        // byte that is compared as it stands.
        if (!c.rows.empty()) {
            EXPECT_EQ(segmentFieldRows(c.segment, "|"), c.rows);
        }
    }
    // Row 7 is PID field 6, the sixth piece after the segment id.
    EXPECT_EQ(segmentFieldRows("PID|1|2|3|4|5|Mom", "|").back(), "7>    Mom               Mother\x92s Maiden Name");
    EXPECT_EQ(hl7FieldName("PID", 20), "Driver's License Number - Patient");
    // Field 31 lies past the names the viewer knows for PID, and OBX knows only field 0, the
    // segment name.
    EXPECT_EQ(hl7FieldName("PID", 31), "");
    EXPECT_EQ(hl7FieldName("MSH", 19), "Principal Language Of Message");
    EXPECT_EQ(hl7FieldName("OBX", 0), "Segment Name");
    EXPECT_EQ(hl7FieldName("OBX", 1), "");
    EXPECT_EQ(hl7SegmentName("GT1"), "Guarnator Information");
    EXPECT_EQ(hl7SegmentName("IN3"), "Insurance Information");
    EXPECT_EQ(hl7SegmentName("ZZ1"), "");

    // The caption is the segment id, followed by four spaces and the segment's name when one is
    // known.
    Hl7SegmentScreen evn("EVN|A01", "|");
    EXPECT_EQ(evn.title(), "HL7 Viewer");
    EXPECT_EQ(evn.caption(), "- Segment Type : EVN    Event");
    Hl7SegmentScreen zz("ZZ1|x", "|");
    EXPECT_EQ(zz.caption(), "- Segment Type : ZZ1");
}

TEST(Hl7Viewer, TheViewerListsTheSegmentsAndOpensOne) {
    TempDir dir;
    // The lowercase "msh" still passes the MSH check, which compares the first three bytes without
    // regard to case.
    const std::string file = dir.write("adt.hl7", "msh|^~\\&|APP\r\nEVN|A01|2024\r\nPID|1||123\r\n");
    ScriptPlatform port;
    std::vector<std::string> rowsSeen;
    port.onNextScreen([&](ScreenModel& viewer, ScriptPlatform& p) {
        EXPECT_EQ(viewer.title(), "HL7 Viewer");
        EXPECT_EQ(viewer.heading(), "HL7 Message Data");
        // The first 25 characters are the first delimiter line (24 characters) and the newline
        // after it.
        EXPECT_EQ(viewer.caption().substr(0, 25), "(|)- Composite Delimiter\n");
        ASSERT_EQ(viewer.lineCount(), 3u);
        EXPECT_EQ(viewer.line(2), "2>    EVN|A01|2024");
        viewer.setCurrent(2);
        // The nested handler is registered before "Select" is pressed so that it receives the
        // segment screen that the press opens.
        p.onNextScreen([&](ScreenModel& segment, ScriptPlatform&) {
            for (std::size_t i = 1; i <= segment.lineCount(); ++i) rowsSeen.push_back(segment.line(i));
        });
        p.press(viewer, "Select");
        EXPECT_EQ(p.press(viewer, "Exit"), ScreenAction::Close);
    });
    runHl7Viewer(port, dir.path().string(), file);
    EXPECT_EQ(rowsSeen, (std::vector<std::string>{"1>    EVN               Segment Name",
                                                  "2>    A01               Event Type Code",
                                                  "3>    2024              Date/Time of Event"}));
    EXPECT_EQ(port.meterEvents.front(), "open|Please Stand By..|Loading");
    EXPECT_EQ(port.meterEvents.back(), "close");
    EXPECT_TRUE(port.dialogs.empty());
}

// Declining the first question stops at one question; accepting it asks about Notepad, and only a
// second yes starts the editor. In every case the message appears, no screen opens, and the file
// is chosen through the open dialog because no file is passed.
TEST(Hl7Viewer, AFileWithoutMshIsNeverShown) {
    TempDir dir;
    const std::string file = dir.write("x.txt", "ISA*00*\r\n");
    struct Case {
        std::vector<bool> answers;
        std::size_t questions;
        bool editor;
    } cases[] = {{{false}, 1, false}, {{true, false}, 2, false}, {{true, true}, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        ScriptPlatform port;
        port.answerDialog(file);
        for (bool a : c.answers) port.answerYesNo(a);
        runHl7Viewer(port, dir.path().string(), "");
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, " MSH segment is unreadable. This may not be a standard HL7 file.");
        ASSERT_EQ(port.questions.size(), c.questions);
        EXPECT_EQ(port.questions[0].title, " WARNING : This may not be a standard HL7 file.");
        if (c.questions == 2) {
            EXPECT_EQ(port.questions[1].question, "Do you wish to use Notepad?");
        }
        EXPECT_EQ(port.started, c.editor ? std::vector<std::string>{"editor|" + file} : std::vector<std::string>{});
        EXPECT_TRUE(port.screens.empty());
        EXPECT_EQ(port.dialogs.at(0), "open|*.*|Select HL7 File|" + dir.path().string());
    }
    ScriptPlatform port;
    // A two-byte file fails the check without any message, whereas a missing file shows the open
    // error.
    EXPECT_FALSE(beginsWithMsh(port, dir.write("short.hl7", "MS")));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(beginsWithMsh(port, dir.file("missing.hl7")));
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "<ERROR> MSH Check FC-Open # 2");
    // When the file dialog is cancelled, nothing is shown.
    port.answerDialog(std::nullopt);
    runHl7Viewer(port, "", "");
    EXPECT_TRUE(port.screens.empty());
}

// Every HL7 file of the corpus: the list matches a plain split at carriage returns, no segment holds a control
// character, and the segment dialog of every segment has one row per field.
TEST(Hl7Viewer, EveryCorpusFileOpensInTheViewer) {
    auto files = test::corpusFiles("hl7");
    if (files.empty()) GTEST_SKIP() << "shared corpus not found next to the repository; conformance run skipped";
    std::size_t shown = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = test::slurp(path);
        std::vector<std::string> plain;
        std::string current;
        // This is the oracle split: CR ends a segment, empty segments are skipped, and bytes below
        // 32 (LF among them) are dropped. The cast keeps bytes of 128 and above, which would be
        // negative as a signed char.
        for (char c : bytes) {
            if (c == '\r') {
                if (!current.empty()) plain.push_back(current);
                current.clear();
            } else if (static_cast<unsigned char>(c) >= 32) {
                current += c;
            }
        }
        // As with the viewer's own list, a file with no segment yields one empty entry.
        if (plain.empty()) plain.emplace_back();

        ScriptPlatform port;
        const bool msh = beginsWithMsh(port, path.string());
        EXPECT_EQ(msh, bytes.size() >= 3 && upperAscii(std::string_view(bytes).substr(0, 3)) == "MSH");
        Hl7Viewer viewer(loadHl7Segments(port, path.string()));
        ASSERT_EQ(segmentsOf(viewer.segments()), plain);
        ASSERT_EQ(viewer.lineCount(), plain.size());
        for (std::size_t k = 1; k <= viewer.lineCount(); ++k) {
            Hl7SegmentScreen screen(std::string(viewer.segments().segment(k)), viewer.fieldSeparator());
            // Each field gives one row, so a segment has one row more than its counted separators.
            EXPECT_EQ(screen.lineCount(), countSeparators(viewer.segments().segment(k), viewer.fieldSeparator()) + 1);
        }
        shown += msh;
    }
    // Requiring more than 15 MSH files keeps the run from passing on a corpus that holds none.
    EXPECT_GT(shown, 15u);
}

}  // namespace
}  // namespace edi::tools
