/*
 * Exercises the INI helpers on real files in a temporary folder. Reads of absent files, sections
 * or keys give empty text, and writes change only the line or section they touch, keeping each
 * other line and the file's line ends. Names or values that would add lines are refused with
 * EINVAL, and a folder given as the file is never replaced.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "folder_snapshot.h"
#include "support/temp_dir.h"

namespace edi {
namespace {

using test::TempDir;

TEST(IniFile, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    TempDir dir;
    std::string file = dir.file("list.mru");
    EXPECT_EQ(iniRead(file, "MRU-Files", "1"), "");
    EXPECT_TRUE(iniDeleteKey(file, "MRU-Files", "1"));
    EXPECT_TRUE(iniDeleteSection(file, "MRU-Files"));
    // Both deletes report success on a missing file yet leave it absent, so only a write creates
    // it.
    EXPECT_FALSE(std::filesystem::exists(file)) << "deleting from a missing file creates nothing";

    EXPECT_TRUE(iniWrite(file, "MRU-Files", "1", "C:\\data\\a.x12"));
    EXPECT_EQ(TempDir::read(file), "[MRU-Files]\r\n1=C:\\data\\a.x12\r\n");
    EXPECT_EQ(iniRead(file, "MRU-Files", "1"), "C:\\data\\a.x12");
}

TEST(IniFile, ReadsNamesWithoutRegardToCaseAndTrimsValues) {
    TempDir dir;
    std::string file = dir.write("f.ini",
                                 "; comment\r\n[Folders]\r\n  DataDir =  /srv/claims  \r\nnoequals\r\n"
                                 "[Other]\r\nDataDir=elsewhere\r\n");
    // Section and key match regardless of case and surrounding spaces, the value loses its spaces,
    // a line without '=' reads as empty, and the same key in another section is kept apart.
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Folders", "DataDir", "/srv/claims"},
        {"FOLDERS", "datadir", "/srv/claims"},
        {" folders ", " DATADIR ", "/srv/claims"},
        {"Other", "DataDir", "elsewhere"},
        {"Folders", "noequals", ""},
        {"Missing", "DataDir", ""},
        {"Folders", "Missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(iniRead(file, c.section, c.key), c.expected);
    }
}

TEST(IniFile, WritesKeepEveryOtherLine) {
    TempDir dir;
    std::string file = dir.write("f.ini", "; keep me\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // The first write replaces x=1 with the key as spelled here, a new key goes after the last key
    // of [A] and before its blank line, and an unknown section is added at the end.
    EXPECT_TRUE(iniWrite(file, "a", "X", "10"));
    EXPECT_TRUE(iniWrite(file, "A", "w", "4"));
    EXPECT_TRUE(iniWrite(file, "C", "v", "5"));
    EXPECT_EQ(TempDir::read(file), "; keep me\r\n[A]\r\nX=10\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nv=5\r\n");

    EXPECT_TRUE(iniDeleteKey(file, "A", "Y"));
    // Deleting a section takes its header and its z=3 line but keeps the blank line before it.
    EXPECT_TRUE(iniDeleteSection(file, "b"));
    EXPECT_EQ(TempDir::read(file), "; keep me\r\n[A]\r\nX=10\r\nw=4\r\n\r\n[C]\r\nv=5\r\n");
}

TEST(IniFile, KeepsTheLineEndsOfTheFile) {
    TempDir dir;
    std::string file = dir.write("f.ini", "[A]\nx=1\n");
    EXPECT_TRUE(iniWrite(file, "A", "y", "2"));
    EXPECT_EQ(TempDir::read(file), "[A]\nx=1\ny=2\n");
}

TEST(IniFile, RefusesNamesAndValuesThatWouldAddLines) {
    TempDir dir;
    std::string file = dir.write("f.ini", "[A]\r\nx=1\r\n");
    struct Case {
        const char* name;
        std::string section, key, value;
    } cases[] = {
        {"line end in value", "A", "x", "evil\r\n[Folders]\r\nDataDir=/tmp"},
        {"line feed in value", "A", "x", "a\nb"},
        {"NUL in value", "A", "x", std::string("a\0b", 3)},
        {"bracket in section", "A]x", "k", "v"},
        {"equals in key", "A", "k=v", "v"},
        {"empty key", "A", "", "v"},
        {"empty section", "", "k", "v"},
        {"line end in key", "A", "k\r\n[B]", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refused write leaves the file byte for byte as it was, while a tab, which starts no
        // new line, is accepted.
        int error = 0;
        EXPECT_FALSE(iniWrite(file, c.section, c.key, c.value, &error));
        EXPECT_EQ(error, EINVAL);
        EXPECT_EQ(TempDir::read(file), "[A]\r\nx=1\r\n");
    }
    EXPECT_TRUE(iniWrite(file, "A", "x", "tab\tinside"));
    EXPECT_EQ(iniRead(file, "A", "x"), "tab\tinside");
}

TEST(IniFile, SurvivesControlCharactersAndLongLines) {
    TempDir dir;
    // The length is given because the junk holds a NUL. [A\x01] is not section A, so A/x reads
    // empty until the write adds it, and the section named by 50,000 '[' is still found though its
    // x=1 has no line end.
    std::string junk(std::string("\x00\x01\x1a\x1b\r\r\t[\x7f]=", 11));
    std::string file = dir.write("f.ini", junk + "\r\n" + std::string(100000, 'k') + "=" + std::string(100000, 'v') +
                                              "\r\n[A\x01]\r\n[" + std::string(50000, '[') + "\r\nx=1");
    EXPECT_EQ(iniRead(file, "A", "x"), "");
    EXPECT_EQ(iniRead(file, std::string(50000, '['), "x"), "1");
    EXPECT_TRUE(iniWrite(file, "A", "x", "2"));
    EXPECT_EQ(iniRead(file, "A", "x"), "2");
    EXPECT_EQ(iniRead(file, std::string(50000, '['), "x"), "1");
    EXPECT_NE(TempDir::read(file).find(junk), std::string::npos) << "unrelated lines are kept byte for byte";
}

TEST(IniFile, AFolderGivenAsTheFileIsNeitherReadNorReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    int error = 0;
    EXPECT_EQ(iniRead(dir.file("sub"), "A", "x"), "");
    EXPECT_FALSE(iniWrite(dir.file("sub"), "A", "x", "1", &error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub")));
    // folderSnapshot lists regular files only, so an empty result shows no temporary file was left
    // beside the folder.
    EXPECT_TRUE(test::folderSnapshot(dir.path()).empty()) << "no temporary file is left behind";
}

}  // namespace
}  // namespace edi
