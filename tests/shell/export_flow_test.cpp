// The export and the field map builder reached from the main window: the X12 File Utility's options dialog, "Create
// Map" on the Tools tab, and the interchange chooser's "Listing" through the named view.
#include <gtest/gtest.h>

#include <filesystem>

#include "claims/claim_fixtures.h"
#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "shell/main_window_model.h"
#include "shell/set_types.h"
#include "shell/utility_tab.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/data_view.h"
#include "x12/reader.h"

namespace edi::shell {
namespace {

using test::ScriptPlatform;
using test::TempDir;

// The options dialog of a loaded 837 leads through Export and XML to a two-line export screen, and
// Begin writes the file chosen in the save dialog. Each of the three claims is expected to carry
// only CLAIMID and SUBLNAME, the two columns named in the VX837p.csv written beside the file.
TEST(ExportFlow, TheOptionsDialogExportsTheLoadedFileIntoTheTabsFolder) {
    TempDir dir;
    const std::string file = dir.write("p.x12", test::x12File(claims::test::professional837(), '*', ':', '~', "\n"));
    // This header row names the same two fields the expected XML holds for each claim, in the same
    // order.
    dir.write("VX837p.csv", "CLAIMID,SUBLNAME");
    ScriptPlatform port;
    UtilityTab tab("VXK4R208", dir.path().string());
    tab.load(port, file);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Additional 837 Options");
        p.press(s, "Export");
    });
    // The second screen is the choice of format, and its title is not checked.
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) { p.press(s, "XML"); });
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Export Data to XML");
        EXPECT_EQ(s.lineCount(), 2u);
        p.press(s, "Begin");
    });
    // Every answer and screen handler is queued before options() runs. That one call then drives
    // the whole chain of screens and the save dialog.
    port.answerDialog(dir.file("claims.xml"));
    tab.options(port);
    // The comparison is exact, so the CRLF line ends, the double space before encoding and the
    // missing final line break all have to stay as written.
    EXPECT_EQ(test::TempDir::read(dir.file("claims.xml")),
              "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<EXPORTDATA>\r\n"
              "<CLAIM>\r\n<CLAIMID>CLAIM-A</CLAIMID>\r\n<SUBLNAME>DOE</SUBLNAME>\r\n</CLAIM>\r\n"
              "<CLAIM>\r\n<CLAIMID>CLAIM-B</CLAIMID>\r\n<SUBLNAME>DOE</SUBLNAME>\r\n</CLAIM>\r\n"
              "<CLAIM>\r\n<CLAIMID>CLAIM-C</CLAIMID>\r\n<SUBLNAME>ROE</SUBLNAME>\r\n</CLAIM>\r\n</EXPORTDATA>");
    // The export also writes export.log into the tab's folder. The log opens with the model code
    // passed to the tab and records the full path of the loaded file.
    const std::string log = test::TempDir::read(dir.file("export.log"));
    EXPECT_TRUE(log.starts_with("Velm Software Model VXK4R208 X12 Export Log\r\n")) << log;
    EXPECT_NE(log.find(" File Loaded " + file + "\r\n"), std::string::npos);
}

// Choosing 277 and then answering the questions writes vx277.xml into the folder. The map tree
// lists it afterwards, and the editor is started on it.
TEST(ExportFlow, CreateMapWritesTheMapTheTreeThenShows) {
    TempDir dir;
    ScriptPlatform port;
    MainWindowModel model(port, dir.path().string(), "VXK4R208", dir.path().string());
    // The scratch folder is empty, so the tree starts with no maps.
    EXPECT_TRUE(model.mapTree().children.empty());
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select Transaction Type");
        p.press(s, "277");
    });
    // Create, then every group of the 277 map.
    port.answerYesNo(true).answerYesNo(true).answerYesNo(false).answerYesNo(true);
    // The queued answers are yes, yes, no, yes, taken in that order by the questions createMap
    // asks.
    model.createMap();
    ASSERT_EQ(model.mapTree().children.size(), 1u);
    EXPECT_EQ(model.mapTree().children[0].text, "vx277.xml");
    const std::string map = test::TempDir::read(dir.file("vx277.xml"));
    EXPECT_NE(map.find("<FIELD>SUBORDER</FIELD>\r\n<FIELD>DATEOFSERVICE</FIELD>"), std::string::npos) << map;
    // With one No among the answers, the map holds SUBORDER followed by DATEOFSERVICE but is
    // expected to lack PATLNAME.
    EXPECT_EQ(map.find("PATLNAME"), std::string::npos);
    // The editor is started on the full path of the new map, recorded by the port as
    // "editor|path".
    EXPECT_EQ(port.started, std::vector<std::string>{"editor|" + dir.file("vx277.xml")});
}

// Runs the test in `dir` as the working directory, as the desktop program runs in its folder.
struct InFolder {
    // before is captured as the object is built, ahead of the constructor body, so it holds the
    // folder the test started in. The destructor returns there when the test leaves scope.
    std::filesystem::path before = std::filesystem::current_path();
    explicit InFolder(const TempDir& dir) { std::filesystem::current_path(dir.path()); }
    ~InFolder() { std::filesystem::current_path(before); }
};

// The chooser's Listing opens Print Field Select over the 837 field list. Totals closes that
// screen and leaves a status line, and the chooser itself stays open. The test runs in the scratch
// folder because vxmap.log is checked there.
TEST(ExportFlow, TheInterchangeChoosersListingOpensTheFieldSelect) {
    registerSetTypes();
    TempDir dir;
    InFolder here(dir);
    ScriptPlatform port;
    const std::string text = test::x12File(claims::test::professional837(), '*', ':', '~', "\r\n");
    // The store is loaded from memory, so no X12 file is written for this test.
    x12::SegmentStore store = x12::loadBuffer(port, text).store;
    x12::InterchangeChoiceScreen chooser(store, store.delims(), "p.x12");
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Print Field Select");
        EXPECT_EQ(s.heading(), "Print Fields");
        EXPECT_EQ(test::captions(s), (std::vector<std::string>{"Exit", "Print", "Totals", "Fields"}));
        // The 837 field list is the built-in professional list.
        EXPECT_EQ(s.lineCount(), 164u);
        EXPECT_EQ(p.press(s, "Totals"), ScreenAction::Close);
    });
    EXPECT_EQ(port.press(chooser, "Listing"), ScreenAction::Stay);
    // The status names Totals, the button pressed in the field select.
    EXPECT_EQ(port.statuses, std::vector<std::string>{"Printing the field select Totals arrives in a later version."});
    // The map log of the dialog stays until the next export folds it in; no export log is written.
    EXPECT_TRUE(std::filesystem::exists(dir.file("vxmap.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("export.log")));
}

// The remittance listing's Listing opens the same field select, which here holds one line.
TEST(ExportFlow, TheRemittanceListingsListingOpensTheFieldSelectOverItsClaims) {
    registerSetTypes();
    TempDir dir;
    InFolder here(dir);
    ScriptPlatform port;
    const std::string text = test::x12File(
        {test::isaSegment(), "GS*HP*S*R*20240105*1200*1*X*005010X221A1", "ST*835*1*005010X221A1", "BPR*I*30*C*ACH",
         "CLP*PCN-1*1*10*5", "NM1*QC*1*DOE", "CLP*PCN-2*1*20*20", "NM1*QC*1*ROE", "SE*8*1", "GE*1*1", "IEA*1*1"},
        '*', ':', '~', "\r\n");
    x12::SegmentStore store = x12::loadBuffer(port, text).store;
    const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    remit::RemitData data(store, index, store.size(), store.delims());
    // The listing is given the set type, the version and a file name; RemitData is built over the
    // whole store.
    remit::RemitListingScreen listing(data, {"835", "5010", "era.835", false});
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Print Field Select");
        ASSERT_EQ(s.lineCount(), 1u);
        EXPECT_EQ(s.line(1), "Claim Patient Control Number");
        EXPECT_EQ(p.press(s, "Print"), ScreenAction::Close);
    });
    EXPECT_EQ(port.press(listing, "Listing"), ScreenAction::Stay);
    // Here the status ends with Listing, although Print was the button pressed.
    EXPECT_EQ(port.statuses, std::vector<std::string>{"Printing the field select Listing arrives in a later version."});
    EXPECT_TRUE(std::filesystem::exists(dir.file("vxmap.log")));
}

}  // namespace
}  // namespace edi::shell
