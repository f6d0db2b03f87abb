// edi-tool export and map end to end, run in a working folder of their own: the maps, separator and settings there
// apply and the logs and maps are written there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tool_run.h"

namespace edi {
namespace {

// Runs export in a folder that holds a CSV map and a separator file, then checks the CSV, the log
// and two XML runs that write the same destination.
TEST(EdiToolExport, CsvAndXmlInTheWorkingFolder) {
    test::TempDir dir;
    // The input holds three claims behind a byte-order mark, so each export below reports 3
    // records.
    claimsFile(dir);
    // The map names the three columns in order and ends with a lone CR; the header row of
    // export.csv follows it, joined by the separator.
    dir.write("VX837p.csv", "CLAIMID,SUBLNAME,X12TYPE\r");
    // The single character in separate.dat takes the place of the column separator, which is why
    // the expected rows are joined by |.
    dir.write("separate.dat", "|");
    ToolRun csv = toolIn(dir, "export claims.x12 --csv --header");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "export.csv: 3 records\n");
    // Every row, the header included, ends in CR LF, although the map line ended in CR alone.
    EXPECT_EQ(test::TempDir::read(dir.file("export.csv")),
              "CLAIMID|SUBLNAME|X12TYPE\r\nC1|DOE1|837\r\nC2|DOE2|837\r\nC3|DOE3|837\r\n");
    // The log is written in the working folder with CR LF line ends and names the map that was
    // used.
    const std::string log = test::TempDir::read(dir.file("export.log"));
    EXPECT_NE(log.find(" CSV 837 Map File Present \r\nMap File : VX837p.csv\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" File Created export.csv\r\n"), std::string::npos) << log;
    // Only export.log is written; no vxmap.log appears beside it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("vxmap.log")));

    // An existing destination is replaced: the command line named it.
    ToolRun xml = toolIn(dir, "export claims.x12 --xml --out out.xml");
    EXPECT_EQ(xml.status, 0) << xml.err;
    EXPECT_EQ(xml.out, "out.xml: 3 records\n");
    // The second run over the existing out.xml still exits 0, and the file read next is what that
    // second run wrote.
    ToolRun again = toolIn(dir, "export claims.x12 --xml --out out.xml");
    EXPECT_EQ(again.status, 0) << again.err;
    const std::string text = test::TempDir::read(dir.file("out.xml"));
    EXPECT_TRUE(
        text.starts_with("<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<EXPORTDATA>\r\n<CLAIM>\r\n"
                         "<CLAIMID>C1</CLAIMID>\r\n<SUBLNAME>DOE1</SUBLNAME>\r\n<X12TYPE>837</X12TYPE>\r\n"))
        << text;
    // The XML closes with the root tag and has no line end after it.
    EXPECT_TRUE(text.ends_with("</CLAIM>\r\n</EXPORTDATA>"));
}

// Each case gives an exit status (2 for a bad command line, 1 for input or output that fails) and
// a piece of the message expected on standard error.
TEST(EdiToolExport, WhatItRefuses) {
    test::TempDir dir;
    claimsFile(dir);
    // This is a well-formed interchange whose only set is a 277, which export turns away.
    dir.write("status.x12", test::x12File({test::isaSegment(), "GS*HN*S*R", "ST*277*1", "HL*1**20*1", "HL*2*1*21*1",
                                           "HL*3*2*19*1", "HL*4*3*22*0", "SE*6*1", "GE*1*1", "IEA*1*1"}));
    struct Case {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"export claims.x12", 2, "one of --csv and --xml is needed"},
        {"export claims.x12 --csv --xml", 2, "--csv"},
        {"export status.x12 --csv", 1, "holds a 277 set; only 837 and 835 files are exported"},
        {"export claims.x12 --csv --out claims.x12", 1, "is the input file"},
        {"export missing.x12 --csv", 1, "missing.x12"},
        {"export claims.x12 --csv --out nofolder/out.csv", 1, "nofolder/out.csv could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun r = toolIn(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // After the three-byte byte-order mark the input still starts with ISA, so the case that named
    // claims.x12 as its output left that file unwritten.
    EXPECT_EQ(test::TempDir::read(dir.file("claims.x12")).substr(3, 3), "ISA");
}

TEST(EdiToolMap, AnswersDriveTheBuilder) {
    test::TempDir dir;
    // The file has five lines. The first four answer the four questions, and the answer with
    // spaces around it is echoed trimmed as yes. The final empty line is not counted as a leftover
    // answer, since the run exits 0.
    dir.write("answers.txt", "Y\r\nY\r\nn\r\n  yes \r\n\r\n");
    ToolRun r = toolIn(dir, "map 277 --answers answers.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Do you wish to create an 277 map file? Y\n"
              "Include Subscriber Information? Y\n"
              "Include Patient Information? n\n"
              "Include Claim Information? yes\n"
              "vx277.xml\n");
    const std::string map = test::TempDir::read(dir.file("vx277.xml"));
    // The map ends with the last claim-status field, the closing tag, CR LF and a single 0x1A
    // byte.
    EXPECT_TRUE(map.ends_with("<FIELD>CLAIMSTATUSCODE3</FIELD>\r\n</CONFIGURATION>\r\n\x1a")) << map;

    // Answers that do not fit the questions leave everything as it was.
    struct Case {
        const char* answers;
        const char* message;
    } cases[] = {
        {"Y\r\nY\r\n", "the answers end before the question \"Include Patient Information?\""},
        {"Y\r\nmaybe\r\n", "line 2 answers \"Include Subscriber Information?\" with \"maybe\", not Y or N"},
        {"Y\r\nN\r\nN\r\nN\r\nN\r\n", "1 answers are left after the last question"},
    };
    // Each bad answer file exits with status 2 and leaves vx277.xml byte for byte as the first run
    // wrote it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        dir.write("answers.txt", c.answers);
        ToolRun bad = toolIn(dir, "map 277 --answers answers.txt");
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        EXPECT_EQ(test::TempDir::read(dir.file("vx277.xml")), map);
    }
    // Create, the submitter, no to the 22 other groups, the service lines without drug codes, one line.
    std::string answers = "Y\r\nY\r\n";
    // Two yeses, 22 noes and three more lines make 27 answers in all for the 837I questions.
    for (int i = 0; i < 22; ++i) answers += "N\r\n";
    dir.write("answers.txt", answers + "Y\r\nN\r\n1\r\n");
    ToolRun institutional = toolIn(dir, "map 837I --answers answers.txt");
    EXPECT_EQ(institutional.status, 0) << institutional.err;
    // The one service line asked for shows up as the field IADJUDDATE1 in vx837i.xml.
    EXPECT_NE(test::TempDir::read(dir.file("vx837i.xml")).find("<FIELD>IADJUDDATE1</FIELD>"), std::string::npos);
    // A missing answers file gives status 1. Leaving out --answers is a usage error with status 2,
    // because standard input is /dev/null here.
    ToolRun noFile = toolIn(dir, "map 835 --answers nothing.txt");
    EXPECT_EQ(noFile.status, 1);
    ToolRun noAnswers = toolIn(dir, "map 835");
    EXPECT_EQ(noAnswers.status, 2);
}

}  // namespace
}  // namespace edi
