// edi-tool deid, info, hl7 and csv end to end: what they print, what they write, their exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tool_run.h"
#include "tools/fileinfo/file_info.h"

namespace edi {
namespace {

// The first run writes the copy as DI_ plus the input's name in the same folder and exits 0. In
// the expected output, backslash-r backslash-n is four visible characters, not a CR LF.
TEST(EdiToolTools, DeidWritesTheCopyAndReplacesOnlyANamedOne) {
    test::TempDir dir;
    const std::string file =
        dir.write("c.x12", test::x12File({test::isaSegment(), "NM1*IL*1*DOE*JOHN", "IEA*1*1"}, '*', ':', '~', "\r\n"));
    ToolRun first = tool(dir, "deid '" + file + "'");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, dir.file("DI_c.x12") + "\n\\r\\nIEA*1*1~\n");
    // In the copy the subscriber's last and first names become runs of X of the same length, DOE
    // to XXX and JOHN to XXXX.
    EXPECT_NE(test::TempDir::read(dir.file("DI_c.x12")).find("NM1*IL*1*XXX*XXXX~"), std::string::npos);

    // The first run's copy now exists, so a run without --out leaves it alone and exits 1.
    ToolRun again = tool(dir, "deid '" + file + "'");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("was not replaced"), std::string::npos) << again.err;
    dir.write("other.x12", "old");
    // A file named with --out is overwritten although it exists, ending up byte for byte the same
    // as the default copy.
    ToolRun named = tool(dir, "deid '" + file + "' --out '" + dir.file("other.x12") + "'");
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(test::TempDir::read(dir.file("other.x12")), test::TempDir::read(dir.file("DI_c.x12")));
    // A command line with no file exits 2; a file that does not exist exits 1.
    EXPECT_EQ(tool(dir, "deid").status, 2);
    EXPECT_EQ(tool(dir, "deid '" + dir.file("none.x12") + "'").status, 1);
}

// Indents two spaces per level: the root at none, its children at two, grandchildren at four. It
// builds the expected text from the library's own tree, so the command is checked against that
// tree.
void printTree(std::string& out, const TreeNode& node, std::size_t depth) {
    out += std::string(2 * depth, ' ') + node.text + "\n";
    for (const TreeNode& child : node.children) printTree(out, child, depth + 1);
}

// The tree printed by edi-tool info is the window's tree, for files whose nodes come in the order of the tree and for
// files where a node arrives under one already left (a service line before any subscriber, a claim after its set's
// end): its children are grouped under it as the window groups them.
TEST(EdiToolTools, InfoPrintsTheWindowsTree) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> segments;
    } cases[] = {
        {"ordered.x12",
         {test::isaSegment(), "GS*HC*A*B*20240101*1200*1*X*005010X222A1", "ST*837*1", "HL*1**20", "HL*2*1*22", "SBR*P",
          "CLM*A*10", "SV1*HC:1*10", "HL*3*1*22", "SBR*P", "CLM*B*20", "SE*9*1", "GE*1*1", "IEA*1*1"}},
        {"strayed.x12",
         {test::isaSegment(), "ST*276*1", "SVC*HC:1*150", "SE*3*1", "CLM*LATE*5", "ST*837*2", "SBR*P", "CLM*A*10",
          "SE*4*2", "IEA*1*1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write(c.name, test::x12File(c.segments, '*', ':', '~', "\r\n"));
        test::ScriptPlatform port;
        // The tree is computed in-process through a scripted platform, independently of the
        // command run below.
        const tools::FileInformation info = tools::runFileInformation(port, file);
        std::string want = "X12 File Information\n";
        printTree(want, info.tree, 0);
        ToolRun run = tool(dir, "info '" + file + "'");
        EXPECT_EQ(run.status, 0);
        // Only the heading and the tree are compared exactly; further lines follow them in the
        // output.
        EXPECT_EQ(run.out.substr(0, want.size()), want);
        // Line-ending bytes are listed by character code; here and in the LF-only file of the next
        // test the first one is at position 106.
        EXPECT_NE(run.out.find("\nCharacter(13):Position(106)\nCharacter(10):Position(107)\n"), std::string::npos);
    }
}

TEST(EdiToolTools, InfoHl7AndCsvPrintTheirScreens) {
    test::TempDir dir;
    const std::string x12 = dir.write(
        "c.x12", test::x12File({test::isaSegment(), "ST*837*1", "HL*1**22", "SBR*P", "CLM*A*10", "SE*4*1", "IEA*1*1"},
                               '*', ':', '~', "\n"));
    ToolRun info = tool(dir, "info '" + x12 + "'");
    EXPECT_EQ(info.status, 0);
    // After the heading come the file's path and then the tree's lines, indented, beginning with
    // the interchange header.
    EXPECT_NE(info.out.find("X12 File Information\n" + x12 + "\n  INTERCHANGE CONTROL HEADER         1\n  ISA\n"),
              std::string::npos)
        << info.out;
    // The one CLM*A*10 gives one claim and a total printed with two decimals, 10.00.
    EXPECT_NE(info.out.find("\nClaims: 1\nClaims Total: 10.00\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\nCharacter(10):Position(106)\n"), std::string::npos) << info.out;

    const std::string hl7 = dir.write("a.hl7", "MSH|^~\\&|APP\r\nPID|1||X\r\n");
    ToolRun viewer = tool(dir, "hl7 '" + hl7 + "'");
    EXPECT_EQ(viewer.status, 0);
    // The escape character, one backslash in the file, is printed doubled in both the delimiter
    // list and the MSH line; segments are numbered from 1, followed by > and four spaces.
    EXPECT_EQ(viewer.out,
              "HL7 Viewer\n(|)- Composite Delimiter\n(^)- Sub Composite Delimiter\n(&)- Sub-sub Composite Delimiter\n"
              "(~)- Repeat Field Seperator\n(\\\\)- Escape Character\nHL7 Message Data\n1>    MSH|^~\\\\&|APP\n"
              "2>    PID|1||X\n");
    // --segment 2 splits PID into fields numbered from its name, each with a description; the
    // empty third field is still listed.
    ToolRun segment = tool(dir, "hl7 '" + hl7 + "' --segment 2");
    EXPECT_EQ(segment.out,
              "HL7 Viewer\n- Segment Type : PID    Patient Information\n1>    PID               Segment Name\n"
              "2>    1                 Set ID - Patient ID\n3>                      Patient ID (External ID)\n"
              "4>    X                 Patient ID (Internal ID)\n");
    // Segment 3 lies past the file's two segments and exits 2, a bad argument; an X12 file given
    // to hl7 exits 1.
    EXPECT_EQ(tool(dir, "hl7 '" + hl7 + "' --segment 3").status, 2);
    EXPECT_EQ(tool(dir, "hl7 '" + x12 + "'").status, 1);

    const std::string csv = dir.write("e.csv", "a,b\r\n1,2\r\n");
    ToolRun record = tool(dir, "csv '" + csv + "' --record 9");
    EXPECT_EQ(record.status, 0);
    // A record past the end is shown as the last one, 3: the two CR LF-ended lines count as three
    // records, the third with no data.
    EXPECT_EQ(record.out,
              "View CSV File\nCurrent Record = 3\nCurrent Column = 1\nTotal Columns = 2\nTotal Records = 3\n"
              "Column=A Row=3\na\nRecord File Data\n\n\n");
    // A record argument that is not a number exits 2.
    EXPECT_EQ(tool(dir, "csv '" + csv + "' --record x").status, 2);
}

}  // namespace
}  // namespace edi
