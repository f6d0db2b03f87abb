// edi-tool field835, remit and payment end to end over an 835 of two interchanges: claims numbered over the whole
// file, the line forms, the refusal of a file that is not X12 and a failed write in the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tool_run.h"

namespace edi {
namespace {

// A 5010 interchange with claim 1 and a 4010 interchange with claim 2 (a backslash in its control number), after a
// byte-order mark, CR LF after each terminator.
std::string twoInterchanges() {
    // Three bytes of byte-order mark come first, then both interchanges with separators * and :
    // and terminator ~ followed by CR LF. Claim 1 bills 100, is paid 80 and leaves 20 to the
    // patient; claim 2 bills 50 and is paid 50.
    return "\xEF\xBB\xBF" + test::x12File({test::isaSegment('*', ':', "00501", "000000001"),
                                           "GS*HP*S*R*20260115*1200*1*X*005010X221A1",
                                           "ST*835*0001",
                                           "BPR*I*130*C*ACH",
                                           "N1*PR*FIRST PAYER",
                                           "N1*PE*CLINIC*XX*1234567893",
                                           "LX*1",
                                           "CLP*PAT1*1*100*80*20*MC*C1",
                                           "NM1*QC*1*DOE*JANE",
                                           "SVC*HC:99213*100*80",
                                           "CAS*PR*3*20",
                                           "SE*10*0001",
                                           "GE*1*1",
                                           "IEA*1*000000001",
                                           test::isaSegment('*', ':', "00401", "000000002"),
                                           "GS*HP*S*R*20260115*1200*2*X*004010X091A1",
                                           "ST*835*0002",
                                           "BPR*I*50*C*ACH",
                                           "N1*PR*SECOND PAYER",
                                           "LX*1",
                                           "CLP*PAT\\2*1*50*50*0*MC*C2",
                                           "NM1*QC*1*ROE*JIM",
                                           "SVC*HC:99214*50*50",
                                           "SE*8*0002",
                                           "GE*1*2",
                                           "IEA*1*000000002"},
                                          '*', ':', '~', "\r\n");
}

// Runs field835, remit and payment on the two-interchange file and compares each standard output
// whole. It then checks the EOB and HTML forms, the field list and a claim number that is out of
// range.
TEST(EdiToolRemit, FieldsListingAndViews) {
    test::TempDir dir;
    // The path is wrapped in single quotes because the command passes through the shell.
    const std::string q = "'" + dir.write("r.835", twoInterchanges()) + "'";
    // Each case pairs the arguments with the exact standard output. field835 rows are claim, line,
    // field name and value, separated by tabs. Unknown names such as NOSUCHNAME give an empty
    // value, not an error. The backslash in claim 2's control number comes back doubled in
    // field835 but single in the payment view.
    struct Case {
        std::string args, out;
    } cases[] = {
        // Claims numbered over the whole file; transaction names from the first matching segment of the file.
        {"field835 " + q + " CLAIMPATCTL PROCPAYAMT PAYERNAME",
         "1\t1\tCLAIMPATCTL\tPAT1\n1\t1\tPROCPAYAMT\t80\n1\t1\tPAYERNAME\tFIRST PAYER\n"
         "2\t1\tCLAIMPATCTL\tPAT\\\\2\n2\t1\tPROCPAYAMT\t50\n2\t1\tPAYERNAME\tFIRST PAYER\n"},
        {"field835 --claim 2 --line 2 " + q + " PROCEDURE PROCEDURE1 NOSUCHNAME",
         "2\t2\tPROCEDURE\t\n2\t2\tPROCEDURE1\t99214\n2\t2\tNOSUCHNAME\t\n"},
        {"remit " + q,
         "JANE DOE                        100.00     80.00      20.00\n"
         "JIM ROE                         50.00      50.00      0.00\n"},
        {"remit " + q + " --summary", "2 claims  Billed = $150   Paid = $130\nPatient Responsibility = $20\n"},
        {"payment " + q + " 2 --view 2",
         "Transaction Handle Code : Remittance Information Only\nTransaction Total Payment Amount : 130\n"
         "Transaction Debit/Credit : Credit\nTransaction Payment Method  : Automated Clearing House\n\n"
         " Loop - 1000A \n  Payer Name : FIRST PAYER\n\n Loop - 1000B \n  Payee Name : CLINIC\n\n"
         "     Loop - 2100 \n      Patient Control Number : PAT\\2\n"},
    };
    // Every case must exit 0 with nothing on standard error. The summary adds up the claims:
    // billed 100 + 50 = 150, paid 80 + 50 = 130, patient responsibility 20 + 0 = 20. Payment view
    // 2 shows 130, FIRST PAYER and CLINIC from the first interchange, even though claim 2 lies
    // under the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = tool(dir, c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
    // The EOB view puts the patient's last name first, ROE JIM, while the remit listing printed
    // JIM ROE.
    const ToolRun eob = tool(dir, "payment " + q + " 2 --view eob");
    EXPECT_EQ(eob.out.rfind("Explanation of Benefits\n\nPatient:     ROE JIM\n", 0), 0u) << eob.out;
    // Mode 101 produces HTML, with <BR> ending the patient line.
    const ToolRun html = tool(dir, "payment " + q + " 1 --mode 101");
    EXPECT_NE(html.out.find("Patient:     JANE DOE<BR>"), std::string::npos) << html.out;
    // The list needs no file. Each row is a field name and its level (trans, claim or line), with
    // SETCONTROLNUMBER first.
    const ToolRun list = tool(dir, "field835 --list");
    EXPECT_EQ(list.out.rfind("SETCONTROLNUMBER\ttrans\n", 0), 0u) << list.out;
    for (const char* row : {"\nCLAIMPATCTL\tclaim\n", "\nPROCPAYAMT\tline\n", "\nPROVADJAMTA\ttrans\n"})
        EXPECT_NE(list.out.find(row), std::string::npos) << row;
    // The file has two claims, so asking for claim 3 is a usage error with status 2.
    EXPECT_EQ(tool(dir, "payment " + q + " 3").status, 2);
}

// A text file and an empty file are each refused by all three commands. A forced run on the empty
// file still prints a summary of zeros.
TEST(EdiToolRemit, AFileThatIsNotX12IsRefusedUnlessForced) {
    test::TempDir dir;
    const std::string text = dir.write("notes.txt", "a letter, not an interchange\n");
    const std::string empty = dir.write("empty.835", "");
    // Each command refuses both files the same way: status 1, nothing on standard output and a
    // message that points at --force.
    for (const std::string command : {"field835", "remit", "payment"}) {
        // field835 needs a field name and payment a claim number after the path; remit takes
        // nothing more.
        const std::string tail = command == "field835" ? " CLAIMPATCTL" : command == "payment" ? " 1" : "";
        SCOPED_TRACE(command);
        const ToolRun refused = tool(dir, command + " '" + text + "'" + tail);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
                  "edi-tool " + command + ": no ISA segment at the start of " + text + " (--force goes on)\n");
        const ToolRun emptyRun = tool(dir, command + " '" + empty + "'" + tail);
        EXPECT_EQ(emptyRun.status, 1);
        EXPECT_EQ(emptyRun.err,
                  "edi-tool " + command + ": " + empty + " is empty: not an X12 file (--force goes on)\n");
        // --force does not help with a file that does not exist: the status is still nonzero.
        const ToolRun missing = tool(dir, command + " --force '" + dir.file("missing.835") + "'" + tail);
        EXPECT_NE(missing.status, 0);
    }
    // When forced, the empty file reads as zero claims and zero totals, and the run exits 0.
    const ToolRun forced = tool(dir, "remit --summary --force '" + empty + "'");
    EXPECT_EQ(forced.status, 0);
    EXPECT_EQ(forced.out, "0 claims  Billed = $0   Paid = $0\nPatient Responsibility = $0\n");
}

TEST(EdiToolRemit, AFailedWriteFailsTheRun) {
    // /dev/full accepts the open but fails every write with ENOSPC. On a system without it the
    // test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    test::TempDir dir;
    const std::string q = "'" + dir.write("r.835", twoInterchanges()) + "'";
    for (const std::string& args :
         {"field835 " + q + " CLAIMPATCTL", "remit " + q + " --mode 100", "payment " + q + " 1"}) {
        SCOPED_TRACE(args);
        // Standard output goes straight to /dev/full and is not read back; only the status and
        // standard error are checked.
        const ToolRun r = tool(dir, args, "/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string("cannot write standard output: ") + std::strerror(ENOSPC)), std::string::npos)
            << r.err;
    }
}

}  // namespace
}  // namespace edi
