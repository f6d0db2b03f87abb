// edi-tool extract and status-request end to end, run in a working folder of their own: the proposed names are made
// there and its vx.ini applies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tool_run.h"

namespace edi {
namespace {

// Extracting item 2 as an 837 writes C2.837 in the working folder and reports 18 segments. The
// file holds only item 2's subscriber (DOE2, not DOE1), with SE recounted to 14, each terminator
// followed by CRLF, and a final byte 26 after IEA.
TEST(EdiToolClaimFiles, ExtractWritesTheProposedNameOnceAndOutWhereverAsked) {
    test::TempDir dir;
    claimsFile(dir);
    ToolRun run = toolIn(dir, "extract claims.x12 2 --837");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "C2.837: 18 segments\n");
    const std::string written = test::TempDir::read(dir.file("C2.837"));
    EXPECT_TRUE(written.starts_with("ISA*00*")) << written;
    EXPECT_NE(written.find("~\r\nHL*3*1*22*0~\r\nSBR*P*18*******MB~\r\nNM1*IL*1*DOE2*JOHN****MI*ID2~"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("DOE1"), std::string::npos);
    EXPECT_TRUE(written.ends_with("~\r\nSE*14*0001~\r\nGE*1*1~\r\nIEA*1*000000001~\x1a")) << written;

    // The proposed name is not replaced; a name given with --out is.
    dir.write("C2.837", "mine");
    // The proposed name is never overwritten: exit 1 and the file keeps "mine". Passing the same
    // name with --out replaces it with the same bytes as before.
    run = toolIn(dir, "extract claims.x12 2 --837");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "edi-tool extract: C2.837 already exists: it is not replaced (--out PATH replaces a file)\n");
    EXPECT_EQ(test::TempDir::read(dir.file("C2.837")), "mine");
    run = toolIn(dir, "extract claims.x12 2 --837 --out C2.837");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::TempDir::read(dir.file("C2.837")), written);
}

// The vx.ini of the working folder supplies ISA06 and the GS control number. "cli sender" is
// uppercased and padded to 15 characters, and 5 appears in both GS06 and GE02. --at 202601021530
// gives ISA date 260102 and time 1530, and GS date 20260102. The 276 is written without line
// breaks and ends in byte 26.
TEST(EdiToolClaimFiles, StatusRequestTakesTheSettingsOfTheWorkingFolder) {
    test::TempDir dir;
    claimsFile(dir);
    dir.write("vx.ini", "[X12]\r\nISA06=cli sender\r\nGS6=5\r\n");
    ToolRun run = toolIn(dir, "status-request claims.x12 3 --at 202601021530");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "C3.276: 19 segments\n");
    EXPECT_EQ(test::TempDir::read(dir.file("C3.276")),
              "ISA*00*          *00*          *ZZ*CLI SENDER     *ZZ*RECEIVER       *260102*1530*^*00501*000000001*1*"
              "P*:~GS*HR*S*R*20260102*1530*5*X*005010X212~ST*276*0101*005010X212~BHT*0010*13*20260102*20260102~"
              "HL*1**20*1~NM1*PR*2******PI*~HL*2*1*21*1~NM1*41*2*SUBMITTER*****46*111~HL*3*2*19*1~"
              "NM1*1P*2*PROVIDER 1*****XX*1234567893~HL*4*3*22*0~DMG*D8**~NM1*IL*1*DOE3*JOHN****MI*ID3~TRN*1*C3~"
              "REF*BLT*111~AMT*T3*100~SE*15*0101~GE*1*5~IEA*1*000000001~\x1a");

    // Settings that cannot make a valid header write nothing.
    dir.write("vx.ini", "[X12]\r\nISA13=1234567890\r\n");
    // A ten-digit ISA13 cannot make a valid header: exit 1, the message names the value, the key
    // and the file, and one.276 is never created.
    run = toolIn(dir, "status-request claims.x12 1 --out one.276");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\"1234567890\" (ISA13= in [X12] of vx.ini) is not a number of up to 9 digits. No 276 was "
                           "written."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("one.276")));
}

TEST(EdiToolClaimFiles, WhatTheyRefuse) {
    test::TempDir dir;
    const std::string input = claimsFile(dir);
    struct Case {
        const char* args;
        int status;
        const char* err;  // a part of standard error
    };
    // Exit 2 marks a malformed command line and exit 1 a request refused for its input. Only a
    // part of standard error is matched.
    const Case cases[] = {
        {"extract claims.x12 1", 2, "one of --837 and --835 is needed"},
        {"extract claims.x12 1 --837 --835", 2, "--837"},
        {"extract claims.x12 9 --837", 1, "claims.x12 holds no item 9"},
        {"extract claims.x12 1 --835", 1, "item 1 of claims.x12 is in a transaction set of type 837, not 835"},
        {"extract claims.x12 1 --837 --out claims.x12", 1, "is the input file"},
        {"status-request claims.x12 1 --at 2026010215", 2, "--at takes CCYYMMDDHHMM"},
        {"status-request missing.x12 1", 1, "missing.x12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = toolIn(dir, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // Refused runs leave the input file as it was, still starting with its UTF-8 byte-order mark.
    EXPECT_TRUE(test::TempDir::read(input).starts_with("\xEF\xBB\xBFISA"));
}

}  // namespace
}  // namespace edi
