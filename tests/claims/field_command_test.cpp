// edi-tool field: the lines it prints for items and claim occurrences, and the table listing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "claim_fixtures.h"
#include "support/temp_dir.h"

namespace edi::claims {
namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool through the shell inside dir with stdout and stderr in files and stdin at
// /dev/null, so it cannot wait for input; the status is the exit code, or -1 when the process did
// not exit normally.
ToolRun runTool(const edi::test::TempDir& dir, const std::string& args) {
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + EDI_TOOL_PATH + "' " + args + " >'" + out +
                            "' 2>'" + err + "' </dev/null";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, edi::test::TempDir::read(out)};
}

// Each output line has an item, an occurrence, a name, a group and a value, separated by tabs;
// item 1's two claims each repeat the subscriber and billing provider values.
TEST(FieldCommand, PrintsEveryItemAndClaimOccurrence) {
    edi::test::TempDir dir;
    dir.write("claims.x12", edi::test::x12File(test::professional837(), '*', ':', '~', "\n"));
    ToolRun all = runTool(dir, "field claims.x12 CLAIMID SUBLNAME BILLINGPROVIDERNAME");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out,
              "1\t1\tCLAIMID\t201\tCLAIM-A\n"
              "1\t1\tSUBLNAME\t216\tDOE\n"
              "1\t1\tBILLINGPROVIDERNAME\t106\tBILLING ONE\n"
              "1\t2\tCLAIMID\t201\tCLAIM-B\n"
              "1\t2\tSUBLNAME\t216\tDOE\n"
              "1\t2\tBILLINGPROVIDERNAME\t106\tBILLING ONE\n"
              "2\t1\tCLAIMID\t201\tCLAIM-C\n"
              "2\t1\tSUBLNAME\t216\tROE\n"
              "2\t1\tBILLINGPROVIDERNAME\t106\tBILLING ONE\n");
    // --item and --occ limit the output to one claim; an unknown name still prints, with group 0
    // and an empty value, and the status stays 0.
    ToolRun one = runTool(dir, "field --item 1 --occ 2 claims.x12 PROC3 NOSUCH");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "1\t2\tPROC3\t229\t81002\n1\t2\tNOSUCH\t0\t\n");
}

TEST(FieldCommand, UserFieldsFromTheWorkingFolderAndEscapedValues) {
    edi::test::TempDir dir;
    dir.write("claims.x12", edi::test::x12File(test::professional837(), '*', ':', '~', "\n"));
    // vx.ini in the working folder defines SENDER (ISA element 7, no loop, group 0) and NOTE (NTE
    // in loop 2300, group 300).
    dir.write("vx.ini", "[X12UDF]\nUDF=SENDER\nSEGMENT=ISA\nRETURN=7\nUDF=NOTE\nSEGMENT=NTE\nLOOP=2300\nRETURN=3\n");
    ToolRun run = runTool(dir, "field --item 2 claims.x12 SENDER NOTE");
    // SENDER keeps the ISA field's trailing padding; NOTE is empty for item 2.
    EXPECT_EQ(run.out, "2\t1\tSENDER\t0\tSENDER         \n2\t1\tNOTE\t300\t\n");
    dir.write("tab.x12", edi::test::x12File(test::dental837(), '*', ':', '~', "\n"));
    std::string bytes = edi::test::TempDir::read(dir.file("tab.x12"));
    // Puts a tab inside a value; the tool prints it as a backslash and t, so the tab-separated
    // columns stay intact.
    bytes.replace(bytes.find("TOOTHY"), 6, "TO\tOTH");
    dir.write("tab.x12", bytes);
    EXPECT_EQ(runTool(dir, "field tab.x12 SUBLNAME").out, "1\t1\tSUBLNAME\t216\tTO\\tOTH\n");
}

TEST(FieldCommand, ListAndBadArguments) {
    edi::test::TempDir dir;
    ToolRun list = runTool(dir, "field --list");
    EXPECT_EQ(list.status, 0);
    // --list prints each pattern with its group in table order, ending with PAYERST in group 999.
    EXPECT_TRUE(list.out.starts_with("PATSIGNATURESOURCE\t201\nRELATEDCAUSECODE\t201\n"));
    EXPECT_NE(list.out.find("\nOTHERPROCDATE\t206\nOTHERPROCDATE\t245\n"), std::string::npos);
    EXPECT_TRUE(list.out.ends_with("PAYERST\t999\n"));
    // Usage errors (no arguments, --item 0, unknown option) exit with 2; a missing input file
    // exits with 1.
    EXPECT_EQ(runTool(dir, "field").status, 2);
    EXPECT_EQ(runTool(dir, "field --item 0 x.x12 CLAIMID").status, 2);
    EXPECT_EQ(runTool(dir, "field --bogus x.x12 CLAIMID").status, 2);
    EXPECT_EQ(runTool(dir, "field missing.x12 CLAIMID").status, 1);
}

}  // namespace
}  // namespace edi::claims
