/*
 * Tests the recent-file and recent-folder lists kept in one per-product INI file inside a
 * temporary home folder. The toolbar recorder puts a file in the first empty numbered key and
 * never reorders the list. The menu recorder moves the opened name to key 1 and shifts the others
 * down. Both are read back through menuRecentList or recentMenuFiles. The same file holds the
 * data-folder list, which offerDataFolder fills after yes/no questions answered by a scripted
 * platform; the select-file screen model reads the file list. Each test works in a fresh TempDir.
 */
#include "base/recent_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi {
namespace {

using test::ScriptPlatform;
using test::TempDir;
using Lines = std::vector<std::string>;

// A folder holding the recent-list file and a few X12 files to record.
class RecentLists : public ::testing::Test {
  protected:
    // listFile() and home() both come from dir, so the file that key() and iniWrite touch is the
    // one the list calls read and write.
    std::string listFile() const { return recentListPath(kProductCode, dir.path().string()); }
    // Reads numbered key k of a section straight from the INI file, so a test can see gaps and
    // absent keys that the list functions hide. A key that is not there reads as "", as the
    // 21-file and 25-entry tests expect.
    std::string key(std::string_view section, int k) const { return iniRead(listFile(), section, std::to_string(k)); }
    // An existing file named `name` (recordToolbarRecent records only files that exist).
    std::string x12(const std::string& name) const { return dir.write(name, "ISA*"); }
    // A subfolder named `name`.
    std::string folder(const std::string& name) const {
        // create_directories does not fail when the folder already exists, so folder() can be
        // called twice with one name.
        std::filesystem::create_directories(dir.file(name));
        return dir.file(name);
    }
    std::string home() const { return dir.path().string(); }

    TempDir dir;
};

// The second call passes no home folder and gets the bare file name. With a home folder only the
// file-name part is compared.
TEST_F(RecentLists, FileIsNamedAfterTheProductCode) {
    EXPECT_EQ(std::filesystem::path(listFile()).filename(), "VXK4R208.mru");
    EXPECT_EQ(recentListPath(kProductCode), "VXK4R208.mru");
}

TEST_F(RecentLists, ToolbarRecordsEachFileOnceInTheFirstEmptyKey) {
    // Recording a second time still returns true but adds no entry. b then takes the next empty
    // key, giving {a, b}.
    std::string a = x12("a.x12"), b = x12("b.x12");
    EXPECT_TRUE(recordToolbarRecent(kProductCode, a, home()));
    EXPECT_TRUE(recordToolbarRecent(kProductCode, a, home()));
    EXPECT_TRUE(recordToolbarRecent(kProductCode, b, home()));
    EXPECT_EQ(menuRecentList(kProductCode, home()), (Lines{a, b}));

    // After both refusals the list still has two entries, so neither a missing path nor a folder
    // took a key.
    EXPECT_FALSE(recordToolbarRecent(kProductCode, dir.file("gone.x12"), home())) << "a missing file is not recorded";
    EXPECT_FALSE(recordToolbarRecent(kProductCode, folder("sub"), home())) << "a folder is not recorded";
    EXPECT_EQ(menuRecentList(kProductCode, home()).size(), 2u);
}

TEST_F(RecentLists, ToolbarKeepsAFileListedAfterAGapOnlyOnce) {
    // Key 2 is written by hand and key 1 is left empty. Recording a finds it at key 2 and changes
    // nothing, so the list reads back with an empty first entry. b then fills that gap at key 1
    // instead of going to key 3.
    std::string a = x12("a.x12"), b = x12("b.x12");
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "2", a));
    EXPECT_TRUE(recordToolbarRecent(kProductCode, a, home()));
    EXPECT_EQ(menuRecentList(kProductCode, home()), (Lines{"", a}));
    EXPECT_TRUE(recordToolbarRecent(kProductCode, b, home()));
    EXPECT_EQ(menuRecentList(kProductCode, home()), (Lines{b, a}));
}

TEST_F(RecentLists, ToolbarHoldsAtMost21Files) {
    // Keys 1 to 21 are filled in order. The 22nd file is refused, the list is unchanged, and key
    // 22 is never written.
    Lines files;
    for (int i = 1; i <= 21; ++i) {
        files.push_back(x12("f" + std::to_string(i) + ".x12"));
        ASSERT_TRUE(recordToolbarRecent(kProductCode, files.back(), home()));
    }
    std::string extra = x12("f22.x12");
    EXPECT_FALSE(recordToolbarRecent(kProductCode, extra, home()));
    EXPECT_EQ(menuRecentList(kProductCode, home()), files);
    EXPECT_EQ(key("MRU-Files", 22), "");
}

TEST_F(RecentLists, MenuMovesTheOpenedFileToTheTop) {
    // Menu recording puts the newest name at key 1. After a then b, b is key 1 and a is key 2.
    std::string a = x12("a.x12"), b = x12("b.x12");
    EXPECT_TRUE(recordMenuRecent(kProductCode, a, home()));
    EXPECT_TRUE(recordMenuRecent(kProductCode, b, home()));
    EXPECT_EQ(key("MRU-Files", 1), b);
    EXPECT_EQ(key("MRU-Files", 2), a);

    // The toolbar finds A already listed and leaves the order alone.
    EXPECT_TRUE(recordToolbarRecent(kProductCode, a, home()));
    EXPECT_EQ(recentMenuFiles(kProductCode, home()), (Lines{b, a}));

    // Opening a from the menu moves it back to the top. Captions are an ampersand, the 1-based
    // number and a blank, followed by the path.
    EXPECT_TRUE(recordMenuRecent(kProductCode, a, home()));
    EXPECT_EQ(recentMenuFiles(kProductCode, home()), (Lines{a, b}));
    EXPECT_EQ(recentMenuCaptions(kProductCode, home()), (Lines{"&1 " + a, "&2 " + b}));

    // A name of only blanks is refused as empty and the two entries stay.
    EXPECT_FALSE(recordMenuRecent(kProductCode, "  ", home())) << "an empty name is not recorded";
    EXPECT_EQ(recentMenuFiles(kProductCode, home()).size(), 2u);
}

TEST_F(RecentLists, MenuDropsTheEntryBeyond25) {
    // Menu recording accepts paths that do not exist. After 26 names, f26 is first and f2 last: f1
    // was pushed past key 25 and dropped, and key 26 stays absent.
    for (int i = 1; i <= 26; ++i) ASSERT_TRUE(recordMenuRecent(kProductCode, "/x12/f" + std::to_string(i), home()));
    Lines menu = recentMenuFiles(kProductCode, home());
    ASSERT_EQ(menu.size(), 25u);
    EXPECT_EQ(menu.front(), "/x12/f26");
    EXPECT_EQ(menu.back(), "/x12/f2");
    EXPECT_EQ(key("MRU-Files", 26), "");
}

TEST_F(RecentLists, ClearFileListRemovesOnlyTheFileSection) {
    // Clearing empties only the MRU-Files section. The DataDir value under [Folders] survives, so
    // storedDataFolder returns it instead of its default argument.
    ASSERT_TRUE(recordMenuRecent(kProductCode, "/x12/a", home()));
    ASSERT_TRUE(iniWrite(listFile(), "Folders", "DataDir", "/claims"));
    EXPECT_TRUE(recentMenuClear(kProductCode, home()));
    EXPECT_TRUE(recentMenuFiles(kProductCode, home()).empty());
    EXPECT_EQ(storedDataFolder(kProductCode, "", home()), "/claims");
}

TEST_F(RecentLists, LoadListKeepsGapsAndDisplayReadsByIndex) {
    // Keys 1 and 3 give a three-entry list with an empty middle. The blanks around /c are trimmed,
    // and key 22 is not loaded.
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "1", "/a"));
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "3", " /c "));
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "22", "/beyond"));
    Lines list = menuRecentList(kProductCode, home());
    EXPECT_EQ(list, (Lines{"/a", "", "/c"}));
    // recentListEntry takes a 1-based index. Index 0 or an index past the end gives "".
    EXPECT_EQ(recentListEntry(list, 3), "/c");
    EXPECT_EQ(recentListEntry(list, 0), "");
    EXPECT_EQ(recentListEntry(list, 4), "");

    // Toolbar items skip empty keys, so there are two. Each item keeps its key number: the second
    // item is key 3, not 2.
    auto items = toolbarRecentItems(kProductCode, home());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].key, 3);
    EXPECT_EQ(items[1].path, "/c");

    Lines opened;
    // openMenuRecent looks up key 3, passes its path to the callback once and returns the same
    // path.
    EXPECT_EQ(openMenuRecent(
                  kProductCode, 3, [&](const std::string& p) { opened.push_back(p); }, home()),
              "/c");
    EXPECT_EQ(opened, Lines{"/c"});
    // A home folder with no list file gives an empty list.
    EXPECT_TRUE(menuRecentList(kProductCode, folder("empty")).empty());
}

// ---- "Select File to Load"

TEST_F(RecentLists, SelectFileToLoad) {
    std::string a = x12("a.x12"), b = x12("b.x12");
    // Key 2 is left empty, and the screen shows it as a blank line between a and b.
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "1", a));
    ASSERT_TRUE(iniWrite(listFile(), "MRU-Files", "3", b));

    {
        SCOPED_TRACE("Select returns the line's path");
        ScriptPlatform port;
        SelectFileModel screen(port, kProductCode, "/current.x12", home());
        EXPECT_EQ(screen.browse().lines(), (Lines{a, "", b}));
        EXPECT_EQ(screen.browse().heading(), "Recently Used Files");
        screen.select(2);
        EXPECT_FALSE(screen.closed()) << "an empty line chooses nothing";
        screen.browse().bottom();
        screen.selectCurrent();
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(screen.result(), b);
    }
    {
        SCOPED_TRACE("Cancel reloads the current file");
        ScriptPlatform port;
        SelectFileModel screen(port, kProductCode, "/current.x12", home());
        // Cancel closes the screen and returns the current file that was given to the constructor.
        screen.cancel();
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(screen.result(), "/current.x12");
    }
    {
        SCOPED_TRACE("Locate New File asks, records and returns the file");
        ScriptPlatform port;
        std::string c = x12("c.x12");
        // Dialog answers are used in queue order: nullopt cancels the first open dialog, and the
        // second returns c.
        port.answerDialog(std::nullopt).answerDialog(c);
        SelectFileModel screen(port, kProductCode, "/current.x12", home());
        screen.locateNewFile();
        EXPECT_FALSE(screen.closed()) << "a cancelled file dialog leaves the screen open";
        screen.locateNewFile();
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(screen.result(), c);
        EXPECT_EQ(port.dialogs, (Lines{"open|*.*|Select X12 File|", "open|*.*|Select X12 File|"}));
        // The chosen file fills the empty key 2, between a and b, instead of going to the top.
        EXPECT_EQ(menuRecentList(kProductCode, home()), (Lines{a, c, b}));
    }
}

// ---- data folder

TEST_F(RecentLists, DataFolderChoice) {
    std::string claims = folder("claims");
    ScriptPlatform port;
    // With nothing stored, storedDataFolder returns its default argument.
    EXPECT_EQ(storedDataFolder(kProductCode, "default", home()), "default");

    // The fourth argument is the current data folder. A Yes stores the offered folder as the data
    // folder and lists it at MRU-Folders key 1.
    port.answerYesNo(true);
    EXPECT_EQ(offerDataFolder(port, kProductCode, claims, "", 0, home()), claims);
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].title, "Set Data Folder?");
    EXPECT_EQ(port.questions[0].question, "Set current data folder to " + claims);
    EXPECT_EQ(storedDataFolder(kProductCode, "default", home()), claims);
    EXPECT_EQ(key("MRU-Folders", 1), claims);

    // Choosing it again does not list it twice.
    port.answerYesNo(true);
    EXPECT_EQ(offerDataFolder(port, kProductCode, claims, claims, 1, home()), claims);
    EXPECT_EQ(key("MRU-Folders", 2), "");

    // No from the button keeps everything and asks nothing more.
    port.answerYesNo(false);
    EXPECT_EQ(offerDataFolder(port, kProductCode, claims, "/old", 0, home()), "/old");
    EXPECT_EQ(port.questions.size(), 3u);
    EXPECT_EQ(key("MRU-Folders", 1), claims);

    // A name that is no folder (the tree's root node, a file) does nothing at all.
    EXPECT_EQ(offerDataFolder(port, kProductCode, "Available Folders", "/old", 1, home()), "/old");
    EXPECT_EQ(offerDataFolder(port, kProductCode, x12("file.x12"), "/old", 1, home()), "/old");
    EXPECT_EQ(port.questions.size(), 3u);
}

TEST_F(RecentLists, RemovingFolder3Of5LeavesAGapThatTheNextChoiceFills) {
    ScriptPlatform port;
    Lines folders;
    // Five Yes answers list d1 to d5 in keys 1 to 5.
    for (int i = 1; i <= 5; ++i) {
        folders.push_back(folder("d" + std::to_string(i)));
        port.answerYesNo(true);
        offerDataFolder(port, kProductCode, folders.back(), "", 0, home());
    }
    // From the tree (1), a No to setting d3, which is listed, leads to a second question about
    // removing it. A Yes to that makes seven questions, and the current folder d5 is kept.
    port.answerYesNo(false).answerYesNo(true);
    EXPECT_EQ(offerDataFolder(port, kProductCode, folders[2], folders[4], 1, home()), folders[4]);
    ASSERT_EQ(port.questions.size(), 7u);
    EXPECT_EQ(port.questions[6].title, "Remove folder from list?");
    EXPECT_EQ(port.questions[6].question, "Remove " + folders[2] + " from the recent used list?");

    // The root holds one child per listed folder, four after the removal. Key 3 is now empty and
    // d4 stays at key 4, so removal does not shift later entries.
    TreeNode tree = availableFoldersTree(kProductCode, home());
    EXPECT_EQ(tree.text, "Available Folders");
    ASSERT_EQ(tree.children.size(), 4u);
    EXPECT_EQ(key("MRU-Folders", 3), "");
    EXPECT_EQ(key("MRU-Folders", 4), folders[3]);

    std::string next = folder("d6");
    port.answerYesNo(true);
    // The next chosen folder fills the gap at key 3.
    offerDataFolder(port, kProductCode, next, "", 1, home());
    EXPECT_EQ(key("MRU-Folders", 3), next);

    // No from the tree for a folder that is not listed asks nothing more.
    port.answerYesNo(false);
    // d6's Yes made eight questions, and this No makes nine. No removal question follows, because
    // the folder is not listed.
    offerDataFolder(port, kProductCode, folder("unlisted"), "", 1, home());
    EXPECT_EQ(port.questions.size(), 9u);
}

// ---- map tree

TEST_F(RecentLists, MapTreeListsMatchingFilesAndOpensOne) {
    // x12() writes files of any name. Only regular files matching *.xml regardless of case are
    // listed. notes.txt, the bare name xml and the folder dir.xml are left out.
    x12("vx837p.xml");
    x12("B.XML");
    x12("notes.txt");
    x12("xml");
    folder("dir.xml");
    TreeNode tree = availableMapsTree("*.xml", home());
    EXPECT_EQ(tree.text, "Available Maps");
    Lines names;
    for (const auto& child : tree.children) names.push_back(child.text);
    EXPECT_EQ(names, (Lines{"B.XML", "vx837p.xml"}));
    // A folder that does not exist gives a root with no children.
    EXPECT_TRUE(availableMapsTree("*.xml", dir.file("missing")).children.empty());

    ScriptPlatform port;
    // The answers are No then Yes. The first call declines and starts nothing; the second starts
    // the editor with the map name, which the platform records as "editor|vx837p.xml".
    port.answerYesNo(false).answerYesNo(true);
    EXPECT_FALSE(openMapInEditor(port, "vx837p.xml"));
    EXPECT_TRUE(openMapInEditor(port, "vx837p.xml"));
    ASSERT_EQ(port.questions.size(), 2u);
    EXPECT_EQ(port.questions[0].question, "Open vx837p.xml map file?");
    EXPECT_EQ(port.questions[0].title, "Open map file?");
    EXPECT_EQ(port.started, Lines{"editor|vx837p.xml"});
}

TEST_F(RecentLists, DamagedListFileIsReadWithoutHarm) {
    // The file begins with a NUL and other control bytes and has a 20000-character line before the
    // keys. The loader still finds both keys, and key 1 keeps all 30000 escape bytes.
    std::string escapes(30000, '\x1b');
    dir.write("VXK4R208.mru", std::string("\x00\x01junk\r\n", 8) + "[MRU-Files]\r\n" + std::string(20000, 'x') +
                                  "\r\n1=" + escapes + "\r\n2=/ok\r\n");
    EXPECT_EQ(menuRecentList(kProductCode, home()), (Lines{escapes, "/ok"}));
    // The menu rewrites its keys: an entry that cannot be written back as one line is dropped, not kept forever.
    std::string a = x12("a.x12");
    // a takes key 1 and /ok follows it at key 2.
    EXPECT_TRUE(recordMenuRecent(kProductCode, a, home()));
    EXPECT_EQ(recentMenuFiles(kProductCode, home()), (Lines{a, "/ok"}));
}

}  // namespace
}  // namespace edi
