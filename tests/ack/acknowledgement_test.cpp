// The acknowledgement view, its data sheet on the printer, and reconciliation of a 997 or 999 with the 837 it
// answers: notes written into the loaded rows, the not-found message, CTX notes and the summary.
#include "ack/acknowledgement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/reader.h"

namespace edi::ack {
namespace {

// Loads the bytes through the reader with default options and keeps only the store.
x12::SegmentStore loadText(const std::string& bytes) {
    test::ScriptPlatform port;
    return x12::loadBuffer(port, bytes).store;
}

// An 837 whose set is one group (GS06 "4711") with its segments at known positions from ST.
std::vector<std::string> claimSegments() {
    return {test::isaSegment(),
            "GS*HC*S*R*20261213*1200*4711*X*005010X222A1",
            "ST*837*0001*005010X222A1",        // position 1, row 3
            "BHT*0019*00*1*20261213*1200*CH",  // 2, row 4
            "NM1*41*2*SUBMITTER*****46*111",   // 3, row 5
            "HL*1**20*1",                      // 4, row 6
            "NM1*85*2*PROVIDER*****XX*1234567893",
            "HL*2*1*22*0",  // 6, row 8
            "SBR*P*18*******MB",
            "NM1*IL*1*DOE*JOHN****MI*ID1",  // 8, row 10
            "CLM*C1*100***11:B:1*Y*A*Y*Y",  // 9, row 11
            "HL*3*1*22*0",
            "SBR*P*18*******MB",
            "NM1*IL*1*ROE*JANE****MI*ID2",
            "CLM*C2*50***11:B:1*Y*A*Y*Y",  // 13, row 15
            "SE*14*0001",
            "GE*1*4711",
            "IEA*1*000000001"};
}

TEST(AckView, SegmentAndElementErrorsOfA997) {
    // A 997 rejecting the second of two sets; a byte-order mark and CR LF as real files have.
    const std::string text =
        "\xEF\xBB\xBF" +
        test::x12File({test::isaSegment('*', ':', "00401"), "GS*FA*R*S*20261213*1200*9*X*004010", "ST*997*0001",
                       "AK1*HC*4711", "AK2*837*0001", "AK5*A", "AK2*837*0002", "AK3*NM1*15**8", "AK4*3*66*7",
                       "AK4*2*1035*10", "AK5*R*5", "AK9*P*2*2*1", "SE*12*0001", "GE*1*9", "IEA*1*000000001"},
                      '*', ':', '~', "\r\n");
    test::ScriptPlatform port;
    x12::LoadOptions options;
    // Tells the loader that the ISA begins after the three bytes of the mark.
    options.isaOffset = 3;
    const x12::SegmentStore store = x12::loadBuffer(port, text, options).store;
    const std::size_t n = store.size();
    // The AK3 and its two AK4 segments make the three error rows.
    EXPECT_EQ(countErrorRows(store, n), 3u);
    // Header values by index: 1 is the AK1 group, 2 the control number of the rejected AK2, 3 the
    // AK9 code text with its suffix, 4 the AK5 error text, and 10 the raw AK9 code.
    EXPECT_EQ(ackHeaderValue(store, n, 1), "4711");
    EXPECT_EQ(ackHeaderValue(store, n, 2), "0002");
    EXPECT_EQ(ackHeaderValue(store, n, 3), " (Functional Group Response)");  // P has no text
    EXPECT_EQ(ackHeaderValue(store, n, 4), "One or more segments in error");
    EXPECT_EQ(ackHeaderValue(store, n, 10), "P");
    // Error items count from 1 in file order. Item 1 is the AK3, with its identifier in field 0
    // and its position in field 2; items 2 and 3 are the AK4s, with their error text in field 7.
    EXPECT_EQ(errorItemValue(store, n, 1, 0), "AK3");
    EXPECT_EQ(errorItemValue(store, n, 1, 2), "15");
    EXPECT_EQ(errorItemValue(store, n, 2, 7), "Invalid code value");
    EXPECT_EQ(errorItemValue(store, n, 3, 7), "Exclusion condition violated");  // 10 is not 1
    // Each item also carries the set control number and the AK9 code, and an item past the last
    // reads as "".
    EXPECT_EQ(errorItemValue(store, n, 3, 8), "0002");
    EXPECT_EQ(errorItemValue(store, n, 3, 9), "P");
    EXPECT_EQ(errorItemValue(store, n, 4, 0), "");

    const AckView view = ackView(store, n);
    // The AK3 names no loop, hence "Loop ,". Each element error takes three lines, and the
    // segment's block ends with an empty line.
    const std::vector<std::string> expected = {
        " (Functional Group Response)",           "",
        "1) In Segment 15, Loop , the NM1",       "   Segment has data element errors.",
        "   - Within this segment, element 3",    "     which is element 66 of the transaction,",
        "     has Invalid code value.",           "",
        "   - Within this segment, element 2",    "     which is element 1035 of the transaction,",
        "     has Exclusion condition violated.", ""};
    EXPECT_EQ(view.errors, expected);
    // The count is of segments in error, one here, not of the three error rows.
    EXPECT_EQ(view.countLine(), "Acknowledgement Error Count :  1");
    EXPECT_EQ(view.header[0], "Group Control Number :  4711");
}

TEST(AckView, CleanAcknowledgementsAndInterchangeAcknowledgements) {
    struct Case {
        const char* name;
        std::vector<std::string> segments;
        std::vector<std::string> header;  // lines 3, 7 and 8
        std::size_t errorLines;
    };
    // The TA1 case has no group, so its set code line is empty; the 999 case carries an IK3 code
    // that is not in the list.
    const Case cases[] = {
        {"clean 997",
         {test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010", "ST*997*0001", "AK1*HC*4711", "AK2*837*0001",
          "AK5*A", "AK9*A*1*1*1", "SE*6*0001", "GE*1*9", "IEA*1*000000001"},
         {"Transaction Set Acknowledgement Code :  Accepted (Functional Group Response)",
          "Interchange Acknowledgement Code : ", "Interchange Acknowledgement Note :  "},
         0},
        {"TA1 rejecting an interchange",
         {test::isaSegment(), "TA1*000000123*261213*1200*R*022", "IEA*0*000000001"},
         {"Transaction Set Acknowledgement Code :  ", "Interchange Acknowledgement Code : Rejected",
          "Interchange Acknowledgement Note :  Invalid Control Structure"},
         0},
        {"999 with an unlisted segment error code",
         {test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010X231A1", "ST*999*0001*005010X231A1",
          "AK1*HC*4711*005010X222A1", "AK2*837*0001*005010X222A1", "IK3*CLM*9*2300*99", "IK5*R*5", "AK9*R*1*1*0",
          "SE*7*0001", "GE*1*9", "IEA*1*000000001"},
         {"Transaction Set Acknowledgement Code :  Rejected Advised (Functional Group Response)",
          "Interchange Acknowledgement Code : ", "Interchange Acknowledgement Note :  "},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const x12::SegmentStore store = loadText(test::x12File(c.segments, '*', ':', '~', "\n"));
        const AckView view = ackView(store, store.size());
        EXPECT_EQ(view.header[2], c.header[0]);
        EXPECT_EQ(view.header[6], c.header[1]);
        EXPECT_EQ(view.header[7], c.header[2]);
        EXPECT_EQ(view.errors.size(), c.errorLines);
    }
    const x12::SegmentStore ta1 = loadText(test::x12File(cases[1].segments, '*', ':', '~', "\n"));
    EXPECT_EQ(ackView(ta1, ta1.size()).header[5], "Interchange Acknowledgement Date-Time :  261213 1200");
    const x12::SegmentStore ik = loadText(test::x12File(cases[2].segments, '*', ':', '~', "\n"));
    // The unlisted IK3 code 99 produces the fourth error line.
    EXPECT_EQ(ackView(ik, ik.size()).errors[3], "   Error Code Not Set.");
}

TEST(AckScreen, ShowsCountAndResponsesAndPrintsTheDataSheet) {
    std::vector<std::string> segs = {test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010", "ST*997*0001",
                                     "AK1*HC*4711", "AK2*837*0001"};
    // 45 segment errors: more than one page of 40 error lines.
    for (int i = 0; i < 15; ++i) segs.push_back("AK3*NM1*" + std::to_string(10 + i) + "*2010BA*8");
    segs.insert(segs.end(), {"AK5*R*5", "AK9*R*1*1*0", "SE*20*0001", "GE*1*9", "IEA*1*000000001"});
    test::TempDir dir;
    const std::string file = dir.write("ack.997", test::x12File(segs, '*', ':', '~', "\r\n"));
    test::ScriptPlatform port;
    const x12::SegmentStore store = x12::loadFile(port, file).store;
    // Runs when the acknowledgement screen is shown: it checks the screen's texts, then presses
    // Print, which must close the screen.
    port.onNextScreen([](ScreenModel& s, test::ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "997/999 Acknowledgement");
        EXPECT_EQ(s.heading(), "Error Information");
        EXPECT_EQ(s.caption().substr(0, s.caption().find('\n')), "Acknowledgement Error Count :  15");
        EXPECT_EQ(s.lineCount(), 2u + 15 * 2);
        EXPECT_EQ(p.press(s, "Print"), ScreenAction::Close);
    });
    // The call returns "" once the screen has closed.
    EXPECT_EQ(showAcknowledgement(port, file, store, store.size()), "");
    ASSERT_EQ(port.screens.size(), 1u);
    EXPECT_EQ(port.screens[0].buttons, (std::vector<std::string>{"Exit", "Print", "View Data"}));
    // Two pages: 30 error lines fit the first; the second ends the sheet.
    EXPECT_EQ(port.pagesEnded, 0);
    EXPECT_EQ(port.jobsEnded, 1);
    ASSERT_EQ(port.waits.size(), 1u);
    // Converts placement coordinates to lines and columns: 300*11/66 gives 50 units per line and
    // 300*8/80 gives 30 per column, so {59, 36} lies 2950 down and 1080 across.
    const double line = 300.0 * 11 / 66, col = 300.0 * 8 / 80;
    // Collects every position, as a line and column, where exactly this text was placed.
    auto placed = [&](const std::string& text) {
        std::vector<std::pair<double, double>> at;
        for (const test::Placement& p : port.placements)
            if (p.text == text) at.emplace_back(p.row / line, p.col / col);
        return at;
    };
    EXPECT_EQ(placed("ANSI X12 997 Acknowledgement Data Sheet").size(), 1u);
    EXPECT_EQ(placed("Total Error Count = 15"), (std::vector<std::pair<double, double>>{{3, 0}}));
    EXPECT_EQ(placed("End of 997 Acknowledgement Data Sheet."), (std::vector<std::pair<double, double>>{{59, 36}}));
    EXPECT_TRUE(placed("Continued.").empty());
    EXPECT_EQ(placed("1) In Segment 10, Loop 2010BA, the NM1"), (std::vector<std::pair<double, double>>{{15, 2}}));
    EXPECT_EQ(placed("Print Date : 01/02/2026").size(), 1u);
    // The view of a file that is not there shows nothing.
    EXPECT_EQ(showAcknowledgement(port, dir.file("missing.997"), store, store.size()), "");
    EXPECT_EQ(port.screens.size(), 1u);
}

TEST(AckDataSheet, LongSheetsContinueOnNewPagesAndANullPagePrintsNothing) {
    std::vector<std::string> segs = {test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010", "ST*997*0001",
                                     "AK1*HC*4711", "AK2*837*0001"};
    for (int i = 0; i < 25; ++i) segs.push_back("AK3*NM1*" + std::to_string(10 + i) + "**8");
    segs.insert(segs.end(), {"AK5*R*5", "SE*30*0001", "GE*1*9", "IEA*1*000000001"});
    const x12::SegmentStore store = loadText(test::x12File(segs, '*', ':', '~', "\n"));
    test::ScriptPlatform port;
    printAckDataSheet(port, store, store.size(), "ack.997");
    // Counts titles, continuation lines and end lines over all placements to see how the sheet was
    // split.
    int continued = 0, ends = 0, pages = 0;
    for (const test::Placement& p : port.placements) {
        continued += p.text == "Continued.";
        ends += p.text == "End of 997 Acknowledgement Data Sheet.";
        pages += p.text == "ANSI X12 997 Acknowledgement Data Sheet";
    }
    EXPECT_EQ(pages, 2);  // 50 error lines: 40 on the first page
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(port.pagesEnded, 1);

    test::ScriptPlatform none;
    // With a page of zero size, nothing is placed, not even the title.
    none.page = {0, 0, 0, 0};
    printAckDataSheet(none, store, store.size(), "ack.997");
    EXPECT_TRUE(none.placements.empty());
}

// The noted rows are 999 positions plus two, since ISA and GS come before ST. Position 8 is row 10
// and 13 is row 15, while position 99 lies past the store and is not written.
TEST(Reconciliation, NotesTheErrorsOfTheMatchedGroupInTheLoadedRows) {
    test::TempDir dir;
    x12::SegmentStore claims = loadText(test::x12File(claimSegments(), '*', ':', '~', "\r\n"));
    const std::string ack999 = dir.write(
        "ack.999",
        "\xEF\xBB\xBF" +
            test::x12File({test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010X231A1", "ST*999*0001*005010X231A1",
                           "AK1*HC*4711*005010X222A1", "AK2*837*0001*005010X222A1", "IK3*NM1*8*2010BA*8",
                           "CTX*CLM01:C1", "IK4*9*67*7*XX", "IK3*CLM*13*2300*8", "IK4*2*782*5", "IK3*REF*99*2300*3",
                           "IK5*R*5", "AK9*R*1*1*0", "SE*12*0001", "GE*1*9", "IEA*1*000000001"},
                          '*', ':', '~', "\r\n"));
    test::ScriptPlatform port;
    const Reconciliation r = reconcileAcknowledgement(port, ack999, claims, claims.size());
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(r.group, "4711");
    EXPECT_EQ(r.setError, "One or more segments in error");
    EXPECT_EQ(r.acceptance, "Rejected Advised");
    EXPECT_TRUE(port.messages.empty());
    // The CTX element CLM01:C1 is added to the segment note, with its sub-element separator shown
    // as a space.
    EXPECT_EQ(claims.segNote(10).front(), "Segment has data element errors CLM01 C1");
    // IK4 codes 7 and 5 give the element notes of rows 10 and 15.
    EXPECT_EQ(claims.elemNote(10).front(), "Invalid code value");
    EXPECT_EQ(claims.segNote(15).front(), "Segment has data element errors");
    EXPECT_EQ(claims.elemNote(15).front(), "Data element too long");
    // Rows that no error position names keep their default {""} lists.
    for (std::size_t row : {3, 9, 11, 16, 17}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(claims.segNote(row).front(), "");
        EXPECT_EQ(claims.elemNote(row).front(), "");
    }
    // Field 1 of the summary is the acceptance text and field 2 the set error text.
    EXPECT_EQ(ackSummary(port, ack999, claims, claims.size(), 1), "Rejected Advised");
    EXPECT_EQ(ackSummary(port, ack999, claims, claims.size(), 2), "One or more segments in error");
}

TEST(Reconciliation, AnAcknowledgementOfAnotherGroupOrNoFileChangesNothing) {
    test::TempDir dir;
    x12::SegmentStore claims = loadText(test::x12File(claimSegments(), '*', ':', '~', "\n"));
    const std::string other =
        dir.write("other.997", test::x12File({test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*004010", "ST*997*0001",
                                              "AK1*HC*4712", "AK2*837*0001", "AK3*NM1*8**8", "AK5*R*5", "AK9*R*1*1*0",
                                              "SE*7*0001", "GE*1*9", "IEA*1*000000001"},
                                             '*', ':', '~', "\n"));
    test::ScriptPlatform port;
    // The AK1 names group 4712 rather than the 837's 4711, so nothing matches and one message
    // names the group searched for.
    const Reconciliation r = reconcileAcknowledgement(port, other, claims, claims.size());
    EXPECT_FALSE(r.matched);
    EXPECT_EQ(r.notesWritten, 0u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "The 997/999 for batch 4711 was not found in this file.");
    EXPECT_EQ(claims.segNote(10).front(), "");
    EXPECT_EQ(ackSummary(port, other, claims, claims.size(), 2), "");

    const std::string empty = dir.write("empty.997", "");
    // Empty and missing files report not loaded and add no message, so the count stays at the
    // earlier one.
    EXPECT_FALSE(reconcileAcknowledgement(port, empty, claims, claims.size()).loaded);
    EXPECT_FALSE(reconcileAcknowledgement(port, dir.file("missing.997"), claims, claims.size()).loaded);
    EXPECT_EQ(port.messages.size(), 1u);

    // An AK2 naming the group matches too; positions outside the store are not written.
    const std::string byAk2 =
        dir.write("ak2.997", test::x12File({test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*004010", "ST*997*0001",
                                            "AK1*HC*1", "AK2*837*4711", "AK3*CLM*9**5", "AK3*CLM*900**5", "AK5*E",
                                            "SE*7*0001", "GE*1*9", "IEA*1*000000001"},
                                           '*', ':', '~', "\n"));
    // AK1 group 1 does not match, but AK2 control 4711 does. AK3 position 9 notes row 11 and
    // position 900 is skipped, which leaves one note.
    const Reconciliation r2 = reconcileAcknowledgement(port, byAk2, claims, claims.size());
    EXPECT_TRUE(r2.matched);
    EXPECT_EQ(r2.notesWritten, 1u);
    EXPECT_EQ(claims.segNote(11).front(), "Segment exceeds maximum use");
    EXPECT_EQ(r2.acceptance, "Accepted with Errors");
}

TEST(Reconciliation, NoteColumnTitles) {
    // Titles go by column number; 6 has no title and gives "".
    EXPECT_EQ(noteColumnTitle(1), "Loop     Segment ID");
    EXPECT_EQ(noteColumnTitle(3), "ID   Segment Error Note");
    EXPECT_EQ(noteColumnTitle(4), "ID   Element Error Note");
    EXPECT_EQ(noteColumnTitle(5), "Data Segment +2");
    EXPECT_EQ(noteColumnTitle(6), "");
}

TEST(AckCodeTexts, TextsKeepTheirOwnSpelling) {
    // Texts come back exactly as listed, trailing blanks included, and an unlisted code gives "".
    EXPECT_EQ(setErrorText("23"), "Set control function unique error ");
    EXPECT_EQ(setErrorText("13"), "aithentification failed");
    EXPECT_EQ(setErrorText("14"), "");
    EXPECT_EQ(interchangeNoteText("004"), "Segment Terminator Invalid ");
    // Interchange notes need the three-digit code, so "4" does not find the text of "004".
    EXPECT_EQ(interchangeNoteText("4"), "");
    // The same code reads differently in the summary and in the view.
    EXPECT_EQ(summaryCodeText("A"), "Accepted Advised");
    EXPECT_EQ(ackCodeText("A"), "Accepted");
    EXPECT_EQ(segmentErrorText("9"), "");
}

}  // namespace
}  // namespace edi::ack
