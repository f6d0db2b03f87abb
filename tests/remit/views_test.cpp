// The claim texts, the listing and the two screens over a small 835: the detail view and the EOB of a claim with
// two claim-level CAS, a copay in the third triple and a patient-responsibility code 45; the provider adjustments a
// claim carries; the listing rows of a claim without a patient name and of amounts with commas; the report modes;
// the buttons of both screens; the registry's 835 entry as the utility tab uses it.
#include "remit/views.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/pdf_page.h"
#include "remit/listing.h"
#include "remit/remit_fixtures.h"
#include "remit/set_type.h"

namespace edi::remit {
namespace {

// The file is loaded before the data view reads from it because members initialize in declaration
// order, so data must stay declared after file. The view then covers the whole store, from the
// start to file->store.size().
struct Fixture {
    std::unique_ptr<test::LoadedRemit> file = test::loadRemit(test::remitFile());
    RemitData data{file->store, file->index, file->store.size(), file->delims};
};

// Checks the one shape every claim text has, a final empty entry, and then hands the list to
// shownLines. Each expectation below compares against what shownLines returns, not against the raw
// list.
std::vector<std::string> shown(std::vector<std::string> lines) {
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "");  // every claim text ends with one empty entry
    return shownLines(std::move(lines));
}

// Claim 1 of the shared fixture has two service lines, two claim-level CAS and a
// patient-responsibility code 45 on its second line. Its detail view shows the subscriber and
// patient block, status and amounts, each service line with its adjustments, the claim-level
// adjustment with its wrapped reason and remark texts, then the transaction, payer and payee
// blocks.
TEST(RemitViews, DetailViewOfAClaimWithServiceLinesAndAdjustments) {
    Fixture f;
    const std::vector<std::string> expected = {
        "Subscriber:     JOHN DOE     Subscriber Member Identification Number :  SUB1",
        "Patient:     JANE Q. DOE",
        "",
        "     Patient Member Identification Number :  MEMBER1",
        "",
        "Status : Processed as Primary, Forwarded to Additional Payer(s)",
        "Claim Filing Indicator = (AM) Automobile Medical",
        "     Claim Statement Period Start = 20260101",
        "     Claim Statement Period End = 20260102",
        "",
        "Billed Amount = 1250.00             Paid Amount = 950.00",
        "Patient Resposibility = 150.00",
        "",
        "    Procedure = 99213  Modifiers = 25 59",
        "      Service Date = 01/01/2026",
        "      Units Paid = 1",
        "      Provider Control Number = LINE1",
        "      Billed = 1000.00  Allowed = 900.00  Paid = 800.00",
        "      Deductable = 50.00      Coinsurance = 30.00      Copay = 20.00",
        "    Contract Obligation = 100.00",
        "    Procedure = 85025",
        "",
        "      Units Paid = 1",
        "      Billed = 250.00  Allowed = 240.00  Paid = 200.00",
        "      Coinsurance = 40.00",
        "  Patient Responsibility Code : 45 = 10.00",
        "    Contract Obligation = 0.00",
        "Payer Claim Control Number = CLAIM1",
        "Patient Claim Control Number = PAT1",
        "Claim Adjustment Group = (CO)  Contractual Obligations",
        "Claim Adjustment Reason Code = 45",
        "Reason Description = Charge exceeds fee schedule/maximum",
        "                     allowable or contracted/legislated",
        "                     fee arrangement. Usage: This adjustment",
        "                     amount cannot equal the total",
        "                     service or claim charge amount;",
        "                     and must not duplicate provider",
        "                     adjustment amounts (payments and",
        "                     contractual reductions) that have",
        "                     resulted from prior payer(s) adjudication.",
        "                     (Use only with Group Codes PR",
        "                     or CO depending upon liability)",
        "Claim Remark Code = N130",
        "Remark Description = Consult plan benefit documents/guidelines",
        "                     for information about restrictions",
        "                     for this service.",
        "Claim Adjustment Amount = 30.00",
        "Claim Date Received by Payer = 01/05/2026",
        "Claim Statement Period Start = 01/01/2026",
        "Claim Statement Period End = 01/02/2026",
        "Facility Type Code = 11",
        "Claim Frequency  Code = 1",
        "Service Provider Name = SMITH",
        "Health Care Financing Administration National = 1999999984",
        "",
        "Transaction Handling : Remittance Information Only",
        "Total Actual Provider Payment Amount : 1250.00",
        "Transaction Type : Debit",
        "Transaction Payment Method : Check",
        "Transaction Date : 01/15/2026",
        "Trace Reference ID : TRACE1",
        "Trace Originating Company ID : 1512345678",
        "Originating Company Supplemental Code : SUPP1",
        "Receiver ID : RECEIVER1",
        "Production Date : 01/10/2026",
        "",
        "Payer  : ACME PAYER",
        "         PO BOX 1",
        "         HARTFORD, CT 06101",
        "",
        "Payee  : CLINIC",
        "         ALBANY, NY 12207",
        "         Health Care Financing Administration National=1234567893",
    };
    // Claim 1 is read as a file item in view 1. The claim screen's first view is checked against
    // this same call further down.
    EXPECT_EQ(shown(claimPaymentViewLines(f.data, 1, kFileItem, 1)), expected);
}

// The EOB writes names last name first and dates as MM/DD/YYYY, and puts each share in its own
// column. Patient responsibility 150.00 is the sum of the shares on both rows: 50 + 30 + 20 on
// 99213, and 40 + 10 on 85025. The 10.00 of reason 45 goes in the Other column, with its code
// appended to that row.
TEST(RemitViews, EobLinesPutEachShareInItsColumn) {
    Fixture f;
    const std::vector<std::string> expected = {
        "Explanation of Benefits",
        "",
        "Subscriber:     DOE JOHN     Subscriber Member Identification Number :  SUB1",
        "Patient:     DOE Q. JANE",
        "",
        "     Patient Member Identification Number :  MEMBER1",
        "",
        "Status : Processed as Primary, Forwarded to Additional Payer(s)",
        "Claim Filing Indicator = (AM) Automobile Medical",
        "Payer Claim Control Number = CLAIM1",
        "     Claim Statement Period Start = 01/01/2026",
        "     Claim Statement Period End = 01/02/2026",
        "",
        "       Billed Amount = 1250.00",
        "       Paid Amount = 950.00",
        "       Patient Resposibility = 150.00",
        "",
        "Serv. Date  Proc  Mods          Billed   Allowed Deductable CoInsurance   CoPay   Adjusted     Paid     Other",
        "01/01/2026  99213 25 59        1000.00    900.00    50.00         30.00    20.00    100.00   800.00",
        "            85025               250.00    240.00                  40.00               0.00   200.00     10.00 "
        " Patient Responsibility Code : 45",
        "",
        "",
        "Payer  : ACME PAYER",
        "         PO BOX 1",
        "         HARTFORD, CT 06101",
        "",
        "Payee  : CLINIC",
        "         ALBANY, NY 12207",
        "         Health Care Financing Administration National=1234567893",
    };
    // The EOB is asked for by set item (kSetItem), while the detail view above uses kFileItem.
    EXPECT_EQ(shown(eobLines(f.data, 1, kSetItem)), expected);
}

// Keeps only the provider-adjustment lines of each claim's detail view. The rest of the text is
// ignored, so the test pins down only which PLB rows a claim is given and in which form.
TEST(RemitViews, ProviderAdjustmentsAreThePlbRowsTheClaimCarries) {
    Fixture f;
    auto plbLines = [&](std::int64_t n) {
        std::vector<std::string> out;
        for (const std::string& l : shown(claimPaymentViewLines(f.data, n, kFileItem, 1)))
            if (l.starts_with("Provider Adjustment")) out.push_back(l);
        return out;
    };
    EXPECT_TRUE(plbLines(1).empty());  // the set's PLB rows carry its last claim, not this one
    // With two PLBs the block opens with their count, and every line carries the PLB's number as
    // Segment(n). A PLB with several reason/amount pairs repeats the code, ID and amount lines
    // under the same n, as the WO and FB pairs of the first PLB show.
    const std::vector<std::string> two = {
        "Provider Adjustment Segments : 2",
        "Provider Adjustment Reference ID Segment(1) : 1234567893",
        "Provider Adjustment Period Segment(1) : 20261231",
        "Provider Adjustment Reason Code Segment(1) : WO",
        "Provider Adjustment Reason ID Segment(1) : ADJ1",
        "Provider Adjustment Amount Segment(1) : -10",
        "Provider Adjustment Reason Code Segment(1) : FB",
        "Provider Adjustment Reason ID Segment(1) : ADJ2",
        "Provider Adjustment Amount Segment(1) : 5",
        "Provider Adjustment Reference ID Segment(2) : 1234567893",
        "Provider Adjustment Period Segment(2) : 20261231",
        "Provider Adjustment Reason Code Segment(2) : L6",
        "Provider Adjustment Reason ID Segment(2) : INT1",
        "Provider Adjustment Amount Segment(2) : 2.5",
    };
    EXPECT_EQ(plbLines(2), two);
    // One PLB: the unnumbered form, read from the claim's own PLB (the file's first PLB is another one).
    const std::vector<std::string> one = {
        "Provider Adjustment Reference ID : 1234567893",
        "Provider Adjustment Period  : 20261231",
        "Provider Adjustment Reason Code 1 : WO",
        "Provider Adjustment Amount 1 : 3",
    };
    // Claim 4 has a single PLB. Its lines drop the Segment(n) suffix and number the reason/amount
    // pair instead.
    EXPECT_EQ(plbLines(4), one);
}

TEST(RemitViews, ServiceLinesShowOnlyTheirOwnPatientResponsibilityCodes) {
    // Line 1 has PR reasons 1, 2 and 45; line 2 only a contractual adjustment.
    const std::vector<std::string> segments = {test::isaSegment(),
                                               "GS*HP*S*R*20260115*1200*1*X*005010X221A1",
                                               "ST*835*0001",
                                               "BPR*I*70*C*ACH",
                                               "CLP*P1*1*200*70*60*12*C1",
                                               "NM1*QC*1*DOE*JANE",
                                               "SVC*HC:99213*100*30**1",
                                               "CAS*PR*1*20**2*10**45*10",
                                               "CAS*CO*45*30",
                                               "SVC*HC:99214*100*40**1",
                                               "CAS*CO*45*40",
                                               "SVC*HC:99215*0*0**1",
                                               "CAS*PR*45*20",
                                               "SE*12*0001",
                                               "GE*1*1",
                                               "IEA*1*000000001"};
    // Builds an 835 from the segments with '*' as element separator, ':' as component separator,
    // '~' as terminator and a bare newline between segments.
    const auto file = test::loadRemit(test::x12File(segments, '*', ':', '~', "\n"));
    RemitData d(file->store, file->index, file->store.size(), file->delims);
    std::vector<std::string> codes;
    // Collects the Deductable lines and the patient-responsibility code lines, in the order the
    // detail view writes them.
    for (const std::string& l : shown(claimPaymentViewLines(d, 1, kFileItem, 1)))
        if (l.find("Patient Responsibility Code") != std::string::npos || l.find("Deductable") != std::string::npos)
            codes.push_back(l);
    const std::vector<std::string> expected = {
        "      Deductable = 20.00      Coinsurance = 10.00", "  Patient Responsibility Code : 45 = 10.00",
        "  Patient Responsibility Code : 45 = 20.00",  // line 3's own; line 2 shows none
    };
    EXPECT_EQ(codes, expected);
    // In the EOB the codes are counted over the whole claim: the second stays on its line's row.
    const std::vector<std::string> eob = shown(eobLines(d, 1, kSetItem));
    // The rows after the EOB column header are the service lines in order: header[1] is 99213,
    // header[2] is 99214 and header[3] is 99215.
    const auto header = std::find(eob.begin(), eob.end(), std::string(kEobHeader));
    ASSERT_NE(header, eob.end());
    EXPECT_EQ(header[1].substr(100), "    10.00  Patient Responsibility Code : 45");
    EXPECT_EQ(header[2].find("Patient Responsibility"), std::string::npos);
    EXPECT_EQ(header[3].substr(100), "    20.00  Patient Responsibility Code : 45");
}

// Each listing row shows the patient's name and then the billed, paid and patient-responsibility
// amounts. The totals add over all four claims. Billed is 1250 + 100 + 1250 + 10 = 2610.00. Paid
// is 950 + 0 + 1000 + 10.50 = 1960.50. Patient responsibility is 150 + 0 + 250 + 0 = 400.
TEST(RemitListing, RowsAndTotals) {
    Fixture f;
    const RemitListing l = buildRemitListing(f.data);
    const std::vector<std::string> rows = {
        "JANE  Q. DOE                    1250.00    950.00     150.00",
        "                                100.00     0.00       0.00",  // no NM1*QC: blank name, amounts shown
        "ANN POE                         1 250.00   1 000.00   250.00",
        "JIM ROE                         10.00      10.50      0.00",
    };
    EXPECT_EQ(l.rows, rows);
    // Commas are thousands separators in the totals: 1,250.00 adds 1250.00.
    const std::vector<std::string> summary = {"4 claims  Billed = $2610.00   Paid = $1960.50",
                                              "Patient Responsibility = $400"};
    EXPECT_EQ(summaryLines(l), summary);
    // An 835 without claims: one empty row, the count 0 and zero totals.
    const std::vector<std::string> segments = {test::isaSegment(), "GS*HP*S*R*20260115*1200*1*X*005010X221A1",
                                               "ST*835*0001",      "BPR*I*0*C*NON",
                                               "SE*3*0001",        "GE*1*1",
                                               "IEA*1*000000001"};
    const auto empty = test::loadRemit(test::x12File(segments, '*', ':', '~', "\r\n"));
    RemitData e(empty->store, empty->index, empty->store.size(), empty->delims);
    const RemitListing none = buildRemitListing(e);
    // A listing with no claims still has one row, an empty one, and its totals print as $0.
    EXPECT_EQ(none.rows, std::vector<std::string>{""});
    EXPECT_EQ(summaryLines(none),
              (std::vector<std::string>{"0 claims  Billed = $0   Paid = $0", "Patient Responsibility = $0"}));
}

// Each mode writes a different report into the sink. 100 is plain text, 101 is HTML with an index
// and anchors per claim, 102 is RTF and 200 holds the listing rows alone. The meter is opened
// before the writing and closed after it.
TEST(RemitListing, ReportModes) {
    Fixture f;
    test::ScriptPlatform port;
    auto report = [&](int mode) {
        StringSink sink;
        EXPECT_TRUE(remittanceListing(port, f.data, mode, {"835", "5010", "remit.835", false}, sink));
        return sink.take();
    };
    const std::string text = report(100);
    // In text mode each claim starts with a blank line pair, then its listing row, then its claim
    // text. The claim without a name still gets its row, opening with blank name columns.
    for (const char* row : {"\r\n\r\nJANE  Q. DOE ", "\r\n\r\n                                100.00",
                            "\r\n\r\nANN POE ", "\r\n\r\nJIM ROE "})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    EXPECT_NE(text.find("\r\nSubscriber:     JOHN DOE"), std::string::npos);
    EXPECT_EQ(port.meterEvents.front(), "open||Creating Text file ");
    EXPECT_EQ(port.meterEvents.back(), "close");

    const std::string html = report(101);
    EXPECT_TRUE(
        html.starts_with("<A name=0000><H2>835 Remittance Data.</H2><HR>Remittances in file=         4<BR>"
                         "Total charges in file=      2610.00<BR>Total paid in file=      1960.50<BR>"));
    EXPECT_NE(html.find("<A HREF=\"#3\"><I>Remittance 3 -  </I>ANN POE<BR>- Control Number PAT3<BR>"),
              std::string::npos);
    EXPECT_NE(html.find("<A name=4><A HREF=\"#0000\"> [TOP] - </A><B>Remittance # :4</B><BR>Patient:     JIM ROE"),
              std::string::npos);
    EXPECT_TRUE(html.ends_with("<H3>Segment Data</H3>File=remit.835<BR><BR>"));

    const std::string rtf = report(102);
    EXPECT_TRUE(rtf.starts_with("Remit # :1\\par\r\nSubscriber:     JOHN DOE"));
    EXPECT_NE(rtf.find("\\par \\par\r\nRemit # :2\\par\r\n"), std::string::npos);

    EXPECT_EQ(report(200),
              "JANE  Q. DOE                    1250.00    950.00     150.00\n"
              "                                100.00     0.00       0.00\n"
              "ANN POE                         1 250.00   1 000.00   250.00\n"
              "JIM ROE                         10.00      10.50      0.00\n");

    // Mode 103 draws into the PDF document passed by pointer instead of the sink. Five pages for
    // four claims means pages follow the text's length, not the number of claims.
    pdf::PdfDocument doc;
    StringSink unused;
    remittanceListing(port, f.data, 103, {}, unused, &doc);
    EXPECT_EQ(doc.pageCount(), 5);  // one page per claim, claim 1 needs two

    // A failed write stops the report at the claim where it failed and is reported.
    FailingSink full(300, ENOSPC);
    EXPECT_FALSE(remittanceListing(port, f.data, 100, {}, full));
    EXPECT_EQ(full.error(), ENOSPC);
    EXPECT_EQ(full.text().size(), 300u);
}

// Claim k is built from its number. Status is 4 when k is a multiple of 5, otherwise 1. There is
// no patient name when k is a multiple of 7, and a middle initial Q when k is odd. The claim has k
// % 3 service lines, each with a PR adjustment of reason 1 + (k + line) % 3. For k = 2099: 2099 %
// 7 = 6 gives a name, k is odd so it gets Q, and 2099 % 3 = 2 gives two lines.
TEST(RemitListing, ALargeReportHoldsEveryClaimsTextInOrder) {
    // Enough claims for the report to be built in blocks on several threads; the claims differ (some without a
    // patient name, some with service lines and patient-responsibility adjustments).
    std::vector<std::string> s = {test::isaSegment(), "GS*HP*S*R*20260115*1200*1*X*005010X221A1",
                                  "ST*835*0001",      "BPR*I*10*C*ACH",
                                  "N1*PR*PAYER, INC", "N1*PE*CLINIC*XX*1234567893"};
    constexpr int kClaims = 2100;
    for (int k = 1; k <= kClaims; ++k) {
        const std::string n = std::to_string(k);
        s.push_back("CLP*PAT" + n + "*" + (k % 5 ? "1" : "4") + "*" + n + ".25*" + std::to_string(k % 89) + "*3");
        if (k % 7) s.push_back("NM1*QC*1*LAST" + n + "*FIRST*" + (k % 2 ? "Q" : ""));
        for (int line = 0; line < k % 3; ++line) {
            s.push_back("SVC*HC:9921" + std::to_string(line) + "*" + n + "*" + std::to_string(line));
            s.push_back("CAS*PR*" + std::to_string(1 + (k + line) % 3) + "*" + n + "*1*45*2");
        }
    }
    s.insert(s.end(), {"SE*9*0001", "GE*1*1", "IEA*1*000000001"});
    const auto file = test::loadRemit(test::x12File(s, '*', ':', '~', "\r\n"));
    RemitData data(file->store, file->index, file->store.size(), file->delims);
    test::ScriptPlatform port;
    const RemitListing listing = buildRemitListing(data);
    ASSERT_EQ(listing.rows.size(), static_cast<std::size_t>(kClaims));
    std::string text, rtf;
    for (int i = 1; i <= kClaims; ++i) {
        // The expected reports are assembled one claim at a time, in claim order. They must match
        // the threaded output byte for byte, so blocks built on several threads must come out in
        // claim order with nothing lost or repeated.
        text +=
            "\r\n\r\n" + listing.rows[static_cast<std::size_t>(i - 1)] + "\r\n" + claimPaymentView(port, data, i, 100);
        rtf += "Remit # :" + std::to_string(i) + "\\par\r\n" + claimPaymentView(port, data, i, 102) + "\\par \\par\r\n";
    }
    auto report = [&](int mode) {
        StringSink sink;
        EXPECT_TRUE(remittanceListing(port, data, mode, {"835", "5010", "remit.835", false}, sink));
        return sink.take();
    };
    EXPECT_EQ(report(100), text);
    EXPECT_EQ(report(102), rtf);
    const std::string html = report(101);
    // HTML cannot be assembled as simply. Only the anchors of the last two claims and their order
    // are checked, plus claim 2099's patient line within 2000 bytes before the last anchor.
    const std::size_t last = html.find("<A name=2100><A HREF=\"#0000\"> [TOP] - </A><B>Remittance # :2100</B><BR>");
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(html.find("<A name=2099><A HREF"), last);
    EXPECT_NE(html.find("Patient:     FIRST Q. LAST2099", last - 2000), std::string::npos);

    // A failed write stops the report and is reported; what was written is the report's beginning.
    FailingSink full(300000, ENOSPC);
    EXPECT_FALSE(remittanceListing(port, data, 100, {}, full));
    EXPECT_EQ(full.error(), ENOSPC);
    EXPECT_EQ(full.text(), text.substr(0, 300000));
}

// The listing screen puts each row's number in front of the row, and uses the two summary lines,
// joined by a newline, as its footer.
TEST(RemitScreens, ListingDialog) {
    Fixture f;
    test::ScriptPlatform port;
    RemitListingScreen screen(f.data, {"835", "5010", "remit.835", false});
    EXPECT_EQ(screen.title(), "View X12 835 Version 5010");
    EXPECT_EQ(screen.line(2), "2                                 100.00     0.00       0.00");
    EXPECT_EQ(screen.footer(), "4 claims  Billed = $2610.00   Paid = $1960.50\nPatient Responsibility = $400");
    EXPECT_EQ(test::captions(screen), (std::vector<std::string>{"Search", "View Data", "Select", "Exit", "Format",
                                                                "Listing", "Print All", "EOB All"}));
    // Search moves to the next row holding the text, ignoring case; none found keeps the place.
    port.answerText("poe");
    EXPECT_EQ(port.press(screen, "Search"), ScreenAction::Refresh);
    EXPECT_EQ(screen.current(), 3u);
    port.answerText("doe");
    EXPECT_EQ(port.press(screen, "Search"), ScreenAction::Stay);
    EXPECT_EQ(screen.current(), 3u);
    EXPECT_EQ(port.messages.back().text, "doe Not Found");
    // Select opens the claim dialog of the current row.
    port.onNextScreen([](ScreenModel& claim, test::ScriptPlatform&) {
        EXPECT_EQ(claim.title(), " Remittance Data ");
        EXPECT_EQ(claim.line(1), "Patient:     ANN POE");
    });
    port.press(screen, "Select");
    // The buttons whose features are not in this version say so.
    for (const char* caption : {"Format", "Listing", "Print All", "EOB All"}) port.press(screen, caption);
    EXPECT_EQ(port.statuses.size(), 4u);
    for (const std::string& s : port.statuses) EXPECT_TRUE(s.ends_with("arrives in a later version.")) << s;
    EXPECT_EQ(port.press(screen, "Exit"), ScreenAction::Close);
}

// The claim screen starts in view 1, whose lines are the detail text used above. Change View
// alternates between views 1 and 2, and view 2 opens with the transaction handling line.
TEST(RemitScreens, ClaimDialogSwitchesViews) {
    Fixture f;
    test::ScriptPlatform port;
    RemitClaimScreen screen(f.data, 1);
    EXPECT_EQ(screen.heading(), "Remittance Data Detail");
    EXPECT_EQ(test::captions(screen), (std::vector<std::string>{"Change View", "Create 835", "EOB", "Print", "Exit"}));
    EXPECT_EQ(screen.line(1), "Subscriber:     JOHN DOE     Subscriber Member Identification Number :  SUB1");
    EXPECT_EQ(screen.lineCount(), shown(claimPaymentViewLines(f.data, 1, kFileItem, 1)).size());
    port.press(screen, "Change View");
    EXPECT_EQ(screen.view(), 2);
    EXPECT_EQ(screen.line(1), "Transaction Handle Code : Remittance Information Only");
    port.press(screen, "Change View");
    EXPECT_EQ(screen.view(), 1);
    // Create 835, EOB and Print each post one status message and leave the screen open.
    for (const char* caption : {"Create 835", "EOB", "Print"}) port.press(screen, caption);
    EXPECT_EQ(port.statuses.size(), 3u);
    EXPECT_EQ(port.press(screen, "Exit"), ScreenAction::Close);
}

// The registry entry works straight from the loaded store and item index. The listing gives one
// line per claim, and the detail of item 3 is that claim's text without a trailing CRLF.
TEST(RemitScreens, RegistryEntryServesTheUtilityTab) {
    Fixture f;
    test::ScriptPlatform port;
    const x12::SetTypeScreens s = remitSetScreens();
    ASSERT_TRUE(s.open && s.listLines && s.detail && s.select);
    EXPECT_EQ(s.listLines(f.file->store, f.file->index).size(), 4u);
    const std::string detail = s.detail(port, f.file->store, f.file->index, 3);
    EXPECT_TRUE(detail.starts_with("Patient:     ANN POE\r\n\r\n\r\nStatus : Processed as Secondary\r\n"));
    EXPECT_FALSE(detail.ends_with("\r\n"));
}

}  // namespace
}  // namespace edi::remit
