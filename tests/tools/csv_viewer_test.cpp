// The CSV viewer: the cell table rules and their consequences (width from the first line, the last field in the last
// column, quotes not understood, text after the last carriage return), column letters, and the viewer's record,
// column and header texts.
#include "tools/csv/csv_viewer.h"

#include <gtest/gtest.h>

#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::tools {
namespace {

using test::ScriptPlatform;
using test::TempDir;

// Record r of the table, one entry per column.
std::vector<std::string> recordOf(const CsvTable& t, std::size_t r) {
    // Collects columns 1 through columns() of record r by csvEntry, so each expected row below
    // lists exactly as many entries as the table is wide.
    std::vector<std::string> out;
    for (std::size_t c = 1; c <= t.columns(); ++c) out.push_back(csvEntry(t, c, r));
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

// Each case fixes the width and every record. A short line leaves middle columns empty and puts
// its last field last ("x,y" gives x, "", y). A long line keeps its first fields and its last
// ("p,q,r,s,t" gives p, q, t). Commas inside quotes still split, and a text ending in CR LF gets
// one more, empty, record.
TEST(CsvViewer, CellsFollowTheRulesOfTheTable) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t columns;
        Rows records;
    } cases[] = {
        {"CR LF lines",
         "a,b,c\r\n1,2,3\r\n4,5,6\r\n",
         3,
         {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}, {"", "", ""}}},
        {"short line", "a,b,c\r\nx,y\r\n", 3, {{"a", "b", "c"}, {"x", "", "y"}, {"", "", ""}}},
        {"long line", "a,b,c\r\np,q,r,s,t\r\n", 3, {{"a", "b", "c"}, {"p", "q", "t"}, {"", "", ""}}},
        {"quotes", "a,b,c\r\n\"Doe, John\",12\r\n", 3, {{"a", "b", "c"}, {"\"Doe", " John\"", "12"}, {"", "", ""}}},
        {"empty cells", "a,,c\r\n,,\r\n", 3, {{"a", "", "c"}, {"", "", ""}, {"", "", ""}}},
        {"no final line end", "a,b,c\r\n1,2,3", 3, {{"a", "b", "c"}, {"1", "2", ""}}},
        {"LF alone", "a,b\nc,d\n", 3, {{"a", "bc", ""}}},
        {"one column", "x\ry\r", 1, {{"x"}, {"y"}, {""}}},
        {"empty file", "", 1, {{""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvTable t(c.text);
        EXPECT_EQ(t.columns(), c.columns);
        ASSERT_EQ(t.records(), c.records.size());
        for (std::size_t r = 1; r <= t.records(); ++r) EXPECT_EQ(recordOf(t, r), c.records[r - 1]) << "record " << r;
        // Positions count from 1: column 0, the column past the width and the record past the last
        // all read as empty, whatever the case.
        EXPECT_EQ(t.cell(0, 1), "");
        EXPECT_EQ(t.cell(c.columns + 1, 1), "");
        EXPECT_EQ(t.cell(1, t.records() + 1), "");
    }
}

// Letters count in base 26 with no zero digit: 27 is 26 + 1, so AA; 52 is AZ, 53 is BA, and 702 =
// 26 × 27 is ZZ.
TEST(CsvViewer, ColumnLettersAndMoves) {
    struct Case {
        std::size_t column;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
    for (const Case& c : cases) EXPECT_EQ(columnLetters(c.column), c.letters) << c.column;
    EXPECT_EQ(positionText(27, 3), "Column=AA Row=3");
    // A move before record 1 or past the last stays put. clampRecord takes a signed number and
    // brings it into 1 to the record count: 0 and -3 give 1, and 99 gives 4.
    EXPECT_EQ(previousRecord(1), 1u);
    EXPECT_EQ(previousRecord(5), 4u);
    EXPECT_EQ(nextRecord(4, 4), 4u);
    EXPECT_EQ(nextRecord(3, 4), 4u);
    EXPECT_EQ(clampRecord(0, 4), 1u);
    EXPECT_EQ(clampRecord(-3, 4), 1u);
    EXPECT_EQ(clampRecord(99, 4), 4u);
    EXPECT_EQ(clampRecord(2, 4), 2u);
    EXPECT_EQ(toggleHeaderFlag(0), 1);
    EXPECT_EQ(toggleHeaderFlag(1), 0);
}

// The table text ends in CR LF, so it holds four records, the fourth empty. line(n) is the cell of
// column n in the current record. texts() gains a current-column entry and a Column=/Row= text
// once setCurrent has chosen a column.
TEST(CsvViewer, TheViewerFollowsRecordColumnAndHeader) {
    CsvViewer v(CsvTable("a,b,c\r\n1,2,3\r\n4,5,6\r\n"));
    ScriptPlatform port;
    EXPECT_EQ(v.title(), "View CSV File");
    EXPECT_EQ(v.heading(), "Record File Data");
    EXPECT_EQ(v.texts(), (std::vector<std::string>{"Current Record = 1", "Total Columns = 3", "Total Records = 4",
                                                   "Column/Row", "a"}));
    EXPECT_EQ(v.line(2), "b");

    EXPECT_EQ(port.press(v, ">"), ScreenAction::Refresh);
    EXPECT_EQ(v.line(1), "1");
    v.setCurrent(2);
    EXPECT_EQ(v.texts(), (std::vector<std::string>{"Current Record = 2", "Current Column = 2", "Total Columns = 3",
                                                   "Total Records = 4", "Column=B Row=2", "b"}));
    // With the header off, a column move keeps "Header Display Off"; on again, the column's header.
    port.press(v, "Header");
    EXPECT_EQ(v.headerText(), "Header Display Off");
    v.setCurrent(3);
    EXPECT_EQ(v.headerText(), "Header Display Off");
    port.press(v, "Header");
    EXPECT_EQ(v.headerText(), "c");

    // Two steps back from record 2 reach 1, and the second press stops there.
    port.press(v, "<");
    port.press(v, "<");
    EXPECT_EQ(v.record(), 1u);
    // Four answers are queued, one per Go To Record press: 0 is brought up to 1, 99 down to 4,
    // "x3" moves to record 1, and a cancelled answer returns Stay and leaves the record as it was.
    port.answerText("0").answerText("99").answerText("x3").answerText(std::nullopt);
    port.press(v, "Go To Record");
    EXPECT_EQ(v.record(), 1u);
    port.press(v, "Go To Record");
    EXPECT_EQ(v.record(), 4u);
    EXPECT_EQ(v.columnRowText(), "Column=C Row=4");
    port.press(v, ">");
    EXPECT_EQ(v.record(), 4u);
    port.press(v, "Go To Record");
    EXPECT_EQ(v.record(), 1u);
    EXPECT_EQ(port.press(v, "Go To Record"), ScreenAction::Stay);
    EXPECT_EQ(v.record(), 1u);
    EXPECT_EQ(port.press(v, "Exit"), ScreenAction::Close);
}

// Given an existing file, no dialog opens and the first screen shows the cells of its first
// record. An empty name, or a name of no file, opens the dialog, whose text joins kind, filter,
// title and folder with bars.
TEST(CsvViewer, TheFileComesFromTheNameOrTheDialog) {
    TempDir dir;
    const std::string file = dir.write("export.csv", "CLAIMID,CLAIMAMT\r\nC1,100.00\r\n");
    ScriptPlatform port;
    std::vector<std::string> seen;
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform&) {
        for (std::size_t i = 1; i <= s.lineCount(); ++i) seen.push_back(s.line(i));
    });
    runCsvViewer(port, 1, dir.path().string(), file);
    EXPECT_EQ(seen, (std::vector<std::string>{"CLAIMID", "CLAIMAMT"}));
    EXPECT_TRUE(port.dialogs.empty());

    // A cancelled dialog, or a name of no file, ends the viewer without a message.
    port.answerDialog(std::nullopt).answerDialog(dir.file("gone.csv"));
    runCsvViewer(port, 1, dir.path().string(), "");
    runCsvViewer(port, 1, dir.path().string(), dir.file("missing.csv"));
    EXPECT_EQ(port.dialogs.size(), 2u);
    EXPECT_EQ(port.dialogs[0], "open|*.*|Select a CSV file|" + dir.path().string());
    EXPECT_EQ(port.screens.size(), 1u);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace edi::tools
