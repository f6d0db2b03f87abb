/*
 * These tests check the X12 File Utility tab without a window. Loading a file fills a segment
 * tree, an item index, a status line and a detail pane. Choosing an item narrows the tree to that
 * item's segments, and search moves the current row. options opens a dialog whose buttons depend
 * on the set type. The row and label helpers are checked directly, and the tab's list and pane are
 * compared with the claim and remittance listing functions run over the same segments.
 */
#include "shell/utility_tab.h"

#include <gtest/gtest.h>

#include "claims/claim_fixtures.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "remit/listing.h"
#include "remit/remit_fixtures.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/reader.h"

namespace edi::shell {
namespace {

using namespace x12;

using test::ScriptPlatform;
using test::TempDir;
using test::x12File;

// This writes a 12-segment 835 and returns its path. Counting from ISA as row 1, claim payment A's
// CLP is row 5 and B's is row 8, with NM1 at 6 and 9, SE at 10 and IEA at 12.
std::string remittance(const TempDir& dir) {
    return dir.write("era.835", x12File({test::isaSegment(), "GS*HP*S*R", "ST*835*1*005010X221A1", "BPR*I*10",
                                         "CLP*A*1*10*5", "NM1*QC*1*DOE", "SVC*HC:99213*10*5", "CLP*B*1*20*20",
                                         "NM1*QC*1*ROE", "SE*8*1", "GE*1*1", "IEA*1*1"},
                                        '*', ':', '~', "\r\n"));
}

// Before any load the tree holds only its placeholder root and no children, and the controls are
// disabled.
TEST(UtilityTab, InitialStateAndLoad) {
    TempDir dir;
    UtilityTab tab("VXK4R208", dir.path().string());
    EXPECT_EQ(tab.tree().root, "Ready to load an X12 file");
    EXPECT_EQ(tab.tree().childCount(), 0u);
    EXPECT_FALSE(tab.controlsEnabled());

    ScriptPlatform port;
    std::string file = remittance(dir);
    tab.load(port, file);
    EXPECT_TRUE(tab.controlsEnabled());
    EXPECT_EQ(tab.type(), "835");
    // Loading selects the first row of the first item: row 5, the CLP of claim A.
    EXPECT_EQ(tab.currentRow(), 5u);
    EXPECT_EQ(tab.itemLabel(), "Remittance-1");
    EXPECT_EQ(tab.statusLine(), "Segment 5 of 12");
    EXPECT_EQ(tab.tree().root, "File:" + file);
    EXPECT_EQ(tab.tree().childCount(), 12u);
    // The pane shows the segment, a blank line, then each element on its own indented line, with
    // CRLF breaks and no break at the end.
    EXPECT_EQ(tab.paneText(),
              "Segment : CLP*A*1*10*5\r\n\r\n   Element 1 :  A\r\n   Element 2 :  1\r\n"
              "   Element 3 :  10\r\n   Element 4 :  5");
    // The item index holds the first row of each claim payment, 5 and 8.
    EXPECT_EQ(tab.itemIndex(), (std::vector<std::size_t>{5, 8}));
    // The line break after each terminator is not part of what the tree shows.
    EXPECT_EQ(tab.treeChildText(5), "CLP*A*1*10*5");
}

TEST(UtilityTab, ItemTreeSearchAndOptions) {
    TempDir dir;
    ScriptPlatform port;
    UtilityTab tab("VXK4R208", dir.path().string());
    tab.load(port, remittance(dir));
    tab.chooseItem(port, 2);
    // Choosing item 2 moves to row 8, claim B's CLP, and relabels the item.
    EXPECT_EQ(tab.currentRow(), 8u);
    EXPECT_EQ(tab.itemLabel(), "Remittance-2");
    // The claim payment's CLP is the first child of its tree.
    EXPECT_EQ(tab.treeChildText(1), "CLP*B*1*20*20");
    EXPECT_EQ(tab.tree().childCount(), 4u);  // CLP, NM1, SE, GE carry item 2; the IEA does not
    // chooseTreeRow takes a file row rather than a child position. Row 9 is claim B's NM1, even
    // though the narrowed tree has only 4 children.
    tab.chooseTreeRow(9);
    EXPECT_EQ(tab.paneText().substr(0, 22), "Segment : NM1*QC*1*ROE");

    tab.chooseItem(port, 1);
    // The search text is trimmed and matched without regard to case. Starting from item 1, it
    // still reaches row 9, which belongs to item 2.
    tab.search(port, "  qc*1*roe ");
    EXPECT_EQ(tab.currentRow(), 9u);
    EXPECT_EQ(tab.statusLine(), "Segment 9 of 12");
    // A search that finds nothing leaves the current row alone and shows "<text> Not Found".
    tab.search(port, "nothing here");
    EXPECT_EQ(tab.currentRow(), 9u);
    EXPECT_EQ(port.messages.back().text, "nothing here Not Found");

    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Additional 835 Options");
        EXPECT_EQ(edi::test::captions(s), (std::vector<std::string>{"Export", "Format", "EOB", "Exit"}));
        EXPECT_EQ(p.press(s, "Exit"), ScreenAction::Close);
    });
    tab.options(port);
    // The third button follows the 837 variant: CMS-1500 for PROFESSIONAL and ADA Form for DENTAL.
    // A 997 gets only Exit.
    EXPECT_EQ(edi::test::captions(OptionsScreen("837", "PROFESSIONAL")),
              (std::vector<std::string>{"Export", "Format", "CMS-1500", "Exit"}));
    EXPECT_EQ(edi::test::captions(OptionsScreen("837", "DENTAL")),
              (std::vector<std::string>{"Export", "Format", "ADA Form", "Exit"}));
    EXPECT_EQ(edi::test::captions(OptionsScreen("997", "")), std::vector<std::string>{"Exit"});
}

TEST(UtilityTab, LoadFileThroughTheRecentList) {
    TempDir dir;
    std::string file = remittance(dir);
    ScriptPlatform port;
    UtilityTab tab("VXK4R208", dir.path().string());
    port.answerDialog(file);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select File to Load");
        EXPECT_EQ(s.heading(), "Recently Used Files");
        p.press(s, "Locate New File");
    });
    // With no recent files yet, Locate New File falls to the open dialog, which is answered with
    // the 835's path.
    tab.loadFile(port);
    EXPECT_EQ(tab.file(), file);
    // Cancelling keeps (and reloads) the same file; the recent list now holds it.
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform& p) {
        // The recent list now holds exactly the one file loaded before.
        ASSERT_EQ(s.lineCount(), 1u);
        EXPECT_EQ(s.line(1), file);
        p.press(s, "Cancel");
    });
    tab.loadFile(port);
    EXPECT_EQ(tab.file(), file);
}

TEST(UtilityTab, LabelsOfOtherTypes) {
    ScriptPlatform port;
    SegmentStore s =
        loadBuffer(port, x12File({test::isaSegment(), "GS*FA", "ST*999*1", "IK3*NM1*5", "SE*2*1", "GE*1*1", "IEA*1*1"},
                                 '*', ':', '~', "\n"))
            .store;
    // Row 4 is the IK3 and row 3 the ST. The same row gets "Claim-1" for an 837 with a last
    // argument of 0, and "1" with 1.
    EXPECT_EQ(itemLabelOfRow(s, 4, "999", 0), "1");
    EXPECT_EQ(itemLabelOfRow(s, 3, "999", 0), "");
    EXPECT_EQ(itemLabelOfRow(s, 4, "837", 0), "Claim-1");
    EXPECT_EQ(itemLabelOfRow(s, 4, "837", 1), "1");
    // Asking for item 7 is expected to give s.size(), the 7 segments of this store.
    EXPECT_EQ(firstRowOfItem(s, 7), s.size());
    EXPECT_EQ(segmentPositionText(3, 10), "Segment 3 of 10");
}

TEST(ClaimListing, UtilityTabListsClaimsAndShowsTheClaimText) {
    edi::test::TempDir dir;
    const std::string path =
        dir.write("p.x12", edi::test::x12File(claims::test::professional837(), '*', ':', '~', "\n"));
    ScriptPlatform port;
    // A default-constructed tab loads and lists the file just as the named one does.
    UtilityTab tab;
    tab.load(port, path);
    auto f = claims::test::loadSegments(claims::test::professional837());
    claims::ClaimData data(f->store, f->index, f->store.size(), f->delims);
    // The list lines must equal buildListing over the same segments with empty options, and the
    // pane must equal claimView of item 2 at width 100.
    EXPECT_EQ(tab.listLines(), claims::buildListing(data, {}).lines);
    tab.chooseItem(port, 2);
    EXPECT_EQ(tab.paneText(), claims::claimView(port, data, 2, 100));

    std::vector<std::string> titles;
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform&) {
        titles.push_back(s.title());
        EXPECT_EQ(s.line(2), "RICHARD ROE");
    });
    // select opens the claim view screen, whose second line holds the claim's name, RICHARD ROE.
    tab.select(port);
    EXPECT_EQ(titles, std::vector<std::string>{" Claim Data "});
}

TEST(RemitListing, UtilityTabListsClaimPaymentsAndShowsTheirDetail) {
    edi::test::TempDir dir;
    // The file begins with a byte-order mark, as files saved by Windows tools do.
    const std::string path = dir.write("r.835", edi::test::remitFile());
    ScriptPlatform port;
    UtilityTab tab;
    // Despite the byte-order mark, the load yields the same four rows that buildRemitListing gives
    // for the parsed fixture.
    tab.load(port, path);
    const auto f = edi::test::loadRemit(edi::test::remitFile());
    remit::RemitData data(f->store, f->index, f->store.size(), f->delims);
    EXPECT_EQ(tab.listLines(), remit::buildRemitListing(data).rows);
    ASSERT_EQ(tab.listLines().size(), 4u);
    tab.chooseItem(port, 3);
    EXPECT_EQ(tab.paneText(), remit::claimPaymentView(port, data, 3, 100));
    EXPECT_TRUE(tab.paneText().starts_with("Patient:     ANN POE\r\n"));

    std::vector<std::string> titles;
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform&) {
        titles.push_back(s.title());
        EXPECT_EQ(s.line(1), "Patient:     ANN POE");
    });
    // select opens the remittance screen for item 3, and its first line matches the start of the
    // pane text.
    tab.select(port);
    EXPECT_EQ(titles, std::vector<std::string>{" Remittance Data "});
}

}  // namespace
}  // namespace edi::shell
