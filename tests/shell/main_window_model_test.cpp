// The main window's flows without a window: the file choice and the recent lists, the data folder rule, the map
// choice and the documentation, driven through the scripted port in a scratch folder.
#include "shell/main_window_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ini_file.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::shell {
namespace {

using test::ScriptPlatform;
using test::TempDir;

// A model in a scratch folder whose viewer runs are recorded.
struct Fixture {
    TempDir dir;
    ScriptPlatform port;
    std::vector<std::string> viewed;  // "startFolder|file|mode"
    MainWindowModel model{port, dir.path().string(), "VXK4R208", dir.path().string()};

    Fixture() {
        model.setViewer(
            [this](Platform&, const std::string& code, const std::string& start, const std::string& file, int mode) {
                EXPECT_EQ(code, "VXK4R208");
                viewed.push_back(start + "|" + file + "|" + std::to_string(mode));
                return std::string();
            });
    }
    std::string recentList() const { return dir.file("VXK4R208.mru"); }
};

TEST(MainWindowModel, ChoosingAFileRecordsItTheWayItWasOpened) {
    Fixture f;
    const std::string a = f.dir.write("a.x12", "ISA"), b = f.dir.write("b.x12", "ISA");

    // Cancelled dialogs open nothing and record nothing.
    f.port.answerDialog(std::nullopt).answerDialog(std::nullopt);
    f.model.viewFromMenu();
    f.model.viewFromToolbar();
    EXPECT_TRUE(f.viewed.empty());
    EXPECT_TRUE(f.model.recentFiles().empty());
    EXPECT_TRUE(f.model.toolbarRecent().empty());
    EXPECT_EQ(f.port.dialogs[0], "open|*.*|Select X12 File|" + f.dir.path().string());

    // The menu puts its file first; the toolbar adds its file to the first free key of the same list.
    f.port.answerDialog(a).answerDialog(b);
    f.model.viewFromMenu();
    f.model.viewFromToolbar();
    EXPECT_EQ(f.model.recentFiles(), (std::vector<std::string>{a, b}));
    ASSERT_EQ(f.model.toolbarRecent().size(), 2u);
    EXPECT_EQ(f.model.toolbarRecent()[1].key, 2);
    EXPECT_EQ(f.model.toolbarRecent()[1].path, b);
    EXPECT_EQ(f.model.recentCaptions(), (std::vector<std::string>{"&1 " + a, "&2 " + b}));

    // A recent file opens at once (no dialog) and moves to the top of the menu list.
    f.model.openRecent(b);
    EXPECT_EQ(f.model.recentFiles(), (std::vector<std::string>{b, a}));
    // The drop-down opens the file of its key: after the menu's move, key 2 holds the first file.
    f.model.viewToolbarRecent(2);
    const std::string start = f.dir.path().string();
    EXPECT_EQ(f.viewed, (std::vector<std::string>{start + "|" + a + "|1", start + "|" + b + "|1",
                                                  start + "|" + b + "|1", start + "|" + a + "|1"}));

    f.model.clearRecentFiles();
    EXPECT_TRUE(f.model.recentFiles().empty());
}

// A name the recent list cannot hold (a line break in it) still opens, and the user is told it is not kept.
TEST(MainWindowModel, ANameTheListCannotHoldIsOpenedAndTheUserIsTold) {
    Fixture f;
    const std::string odd = f.dir.write("two\nlines.x12", "ISA");
    f.port.answerDialog(odd).answerDialog(odd);
    f.model.viewFromMenu();
    f.model.viewFromToolbar();
    EXPECT_EQ(f.viewed.size(), 2u);
    EXPECT_TRUE(f.model.recentFiles().empty());
    ASSERT_EQ(f.port.messages.size(), 2u);
    EXPECT_EQ(f.port.messages[0].title, "Recent Files");
    EXPECT_NE(f.port.messages[0].text.find("not kept in the recent file list"), std::string::npos);
}

// The lists are written when the file is chosen, before the viewer runs, so a viewer that never comes back does not
// lose the entry.
TEST(MainWindowModel, TheFileIsRecordedBeforeTheViewerRuns) {
    Fixture f;
    const std::string a = f.dir.write("a.x12", "ISA");
    std::vector<std::vector<std::string>> listedWhileViewing;
    f.model.setViewer([&](Platform&, const std::string&, const std::string&, const std::string&, int) {
        listedWhileViewing.push_back(f.model.recentFiles());
        return std::string();
    });
    f.port.answerDialog(a).answerDialog(a);
    f.model.viewFromMenu();
    f.model.clearRecentFiles();
    f.model.viewFromToolbar();
    f.model.clearRecentFiles();
    f.model.openRecent(a);
    EXPECT_EQ(listedWhileViewing, (std::vector<std::vector<std::string>>(3, {a})));
}

TEST(MainWindowModel, DataFolderIsAskedForAndRemembered) {
    Fixture f;
    EXPECT_EQ(f.model.dataFolder(), "");
    std::filesystem::create_directories(f.dir.path() / "claims");
    const std::string claims = f.dir.file("claims");

    // "Set Folder" starts in the start folder; Yes makes the folder the data folder and a recent folder.
    f.port.answerDialog(claims).answerYesNo(true);
    f.model.setFolderFromDialog();
    EXPECT_EQ(f.port.dialogs.back(), "folder|Source Folder|" + f.dir.path().string());
    EXPECT_EQ(f.model.dataFolder(), claims);
    ASSERT_EQ(f.model.folderTree().children.size(), 1u);
    EXPECT_EQ(iniRead(f.recentList(), "Folders", "DataDir"), claims);

    // A new model reads the remembered folder; the dialog then starts in it.
    MainWindowModel again(f.port, f.dir.path().string(), "VXK4R208", f.dir.path().string());
    EXPECT_EQ(again.dataFolder(), claims);
    f.port.answerDialog(std::nullopt);
    again.setFolderFromDialog();
    EXPECT_EQ(f.port.dialogs.back(), "folder|Source Folder|" + claims);

    // From the tree, No keeps the data folder and offers to drop the folder from the list.
    f.port.answerYesNo(false).answerYesNo(true);
    f.model.chooseDataFolder(claims, 1);
    EXPECT_EQ(f.port.questions.back().title, "Remove folder from list?");
    EXPECT_TRUE(f.model.folderTree().children.empty());
    EXPECT_EQ(f.model.dataFolder(), claims);

    // A folder that does not exist asks nothing.
    std::size_t asked = f.port.questions.size();
    f.model.chooseDataFolder(f.dir.file("gone"), 1);
    EXPECT_EQ(f.port.questions.size(), asked);
}

TEST(MainWindowModel, MapsAndDocumentation) {
    Fixture f;
    f.dir.write("vx837p.xml", "<FIELD>CLAIMID</FIELD>");
    f.dir.write("notes.txt", "");
    TreeNode maps = f.model.mapTree();
    EXPECT_EQ(maps.text, "Available Maps");
    ASSERT_EQ(maps.children.size(), 1u);

    f.model.mapChosen("");  // the root: nothing is asked
    EXPECT_TRUE(f.port.questions.empty());
    f.port.answerYesNo(true);
    f.model.mapChosen("vx837p.xml");
    EXPECT_EQ(f.port.started, std::vector<std::string>{"editor|vx837p.xml"});
    EXPECT_TRUE(f.port.messages.empty());
    // Yes with no editor to start: a message names the map instead of nothing happening.
    f.port.programsAvailable(false).answerYesNo(true);
    f.model.mapChosen("vx837p.xml");
    ASSERT_EQ(f.port.messages.size(), 1u);
    EXPECT_EQ(f.port.messages[0].text, "No text editor could be started for vx837p.xml.");
    f.port.programsAvailable(true);
    f.port.messages.clear();

    const std::string manual = f.dir.write("index.html", "<html></html>");
    EXPECT_TRUE(f.model.openDocumentation(manual));
    EXPECT_EQ(f.port.started.back(), "browser|" + manual);
    f.port.programsAvailable(false);
    EXPECT_FALSE(f.model.openDocumentation(manual));
    EXPECT_FALSE(f.model.openDocumentation(""));  // no page: nothing is started
    EXPECT_TRUE(f.port.messages.empty());
}

// The tools of the menu, the toolbar and the Tools tab: each asks for its file where it should start.
TEST(MainWindowModel, ToolsAskForTheirFilesAndRun) {
    Fixture f;
    const std::string start = f.dir.path().string();
    const std::string x12 = f.dir.write("claims.x12", "ISA*00*\r\nNM1*IL*1*DOE~\r\n");

    f.port.answerDialog(std::nullopt).answerDialog(x12);
    f.model.deidentify();
    f.model.deidentify();
    EXPECT_EQ(f.port.dialogs[0], "open|*.*|Select X12 File to de-identify|" + start);
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("DI_claims.x12")));

    // The HL7 viewer starts in the data folder, the CSV viewer in the start folder.
    const std::string data = f.dir.path().string() + "/data";
    std::filesystem::create_directories(data);
    f.port.answerYesNo(true);
    f.model.chooseDataFolder(data, 1);
    ASSERT_EQ(f.model.dataFolder(), data);
    f.port.answerDialog(std::nullopt).answerDialog(std::nullopt);
    f.model.viewHl7();
    f.model.viewCsv();
    EXPECT_EQ(f.port.dialogs[2], "open|*.*|Select HL7 File|" + data);
    EXPECT_EQ(f.port.dialogs[3], "open|*.*|Select a CSV file|" + start);
    EXPECT_TRUE(f.port.screens.empty());
    EXPECT_TRUE(f.viewed.empty());
}

}  // namespace
}  // namespace edi::shell
