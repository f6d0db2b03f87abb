/*
 * Tests the line loader and the settings readers, each reading a file written into a temporary
 * folder. loadLines splits bytes into records and reports dropped control characters as error
 * text. Its selector 36 also wraps long lines at 72 characters. readSettingsLines,
 * readViewerSetting and applyFormSettings trim lines, upper-case them and match them to sections.
 * Every reader is checked to leave its folder unchanged, even on damaged input. The last test
 * covers the numbered modes of writeTextFile.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/line_loader.h"
#include "folder_snapshot.h"
#include "support/temp_dir.h"

namespace edi {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;

// ---- line loader

TEST(LineLoader, SplitsLinesAtCrLfAndByte26) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}},
        {"LF CR reads like CR LF", "A\n\rB\n\r", {"A", "B"}},
        {"LF only", "A\nB\n", {"A", "B"}},
        {"byte 26 ends a line",
         "A\x1a"
         "B",
         {"A", "B"}},
        {"two line ends in a row are one", "A\n\nB", {"A", "B"}},
        {"a third starts an empty line", "A\r\r\rB", {"A", "", "B"}},
        {"blank line in a CR LF file", "A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"last line without line end", "A\r\nB", {"A", "B"}},
        {"last line of blanks is not empty", "A\r\n  ", {"A", "  "}},
        {"lone line end", "\r\n", {""}},
        {"no line end at all", "ABC", {"ABC"}},
        {"empty file", "", {}},
        {"high bytes and DEL are text", "\xe9\x7f\r\n", {"\xe9\x7f"}},
    };
    // One file name is written again for each case, so each case reads only its own bytes.
    TempDir dir;
    // Two line-end bytes in a row count as one line end in either order. So "A\r\r\rB" gives A, an
    // empty line and B: the first two CRs end A, and the third ends the empty line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.write("lines.txt", c.bytes);
        // Selector 1 does no wrapping. No case here expects error text, so CR, LF and byte 26 are
        // line ends, not control characters to report.
        LoadedLines got = loadLines(file, 1);
        EXPECT_EQ(got.records, c.expected);
        EXPECT_EQ(got.errors, "");
    }
}

TEST(LineLoader, DropsControlCharactersAndReportsEach) {
    // The tab and the 0x01 byte are removed from the records, and each gets one report. Reports
    // are joined by CR LF with none after the last. Position counts bytes from 1 over the whole
    // file: tab is byte 2, and 0x01 is byte 7 (A, tab, B, CR, LF, C, 0x01). The number after
    // "Control :" is the selector passed in.
    TempDir dir;
    std::string file = dir.write("tab.ini", "A\tB\r\nC\x01\r\n");
    LoadedLines got = loadLines(file, 1);
    EXPECT_EQ(got.records, (Lines{"AB", "C"}));
    EXPECT_EQ(got.errors, "Cfile <ERROR> FC-Fread Control Character # 9\r\nPosition : 2\r\nFile : " + file +
                              "\r\n6 Control : 1\r\n"
                              "Cfile <ERROR> FC-Fread Control Character # 1\r\nPosition : 7\r\nFile : " +
                              file + "\r\n6 Control : 1");
}

TEST(LineLoader, MissingFileGivesNothingAndFolderIsAnOpenError) {
    TempDir dir;
    // A missing file gives no records and no error. A folder fails to open: the report carries
    // errorCode2 of EISDIR and ends with the selector, 28.
    LoadedLines missing = loadLines(dir.file("none.ini"), 1);
    EXPECT_TRUE(missing.records.empty());
    EXPECT_EQ(missing.errors, "");

    LoadedLines folder = loadLines(dir.path().string(), 28);
    EXPECT_TRUE(folder.records.empty());
    EXPECT_EQ(folder.errors, "Cfile <ERROR> FC-Open #" + errorCode2(EISDIR) + "\r\nFile : " + dir.path().string() +
                                 "\r\n1 Control : 28");
}

// Selector 36 wraps a line longer than 72 characters at its last blank within the limit and trims
// the blanks at the break. A line with no usable blank is cut every 72: 150 C give 72, 72 and 6.
// The NEXT line after each case shows that wrapping never spills into the following record.
TEST(LineLoader, Selector36BreaksLongLinesAtTheLastBlank) {
    struct Case {
        const char* name;
        std::string line;
        Lines expected;
    } cases[] = {
        {"72 characters stay whole", std::string(72, 'X'), {std::string(72, 'X')}},
        {"break at the last blank, blanks trimmed",
         std::string(60, 'A') + "   " + std::string(20, 'B'),
         {std::string(60, 'A'), std::string(20, 'B')}},
        {"blank right at the boundary", std::string(72, 'A') + " " + "BC", {std::string(72, 'A'), "BC"}},
        {"no blank: hard break at 72",
         std::string(150, 'C'),
         {std::string(72, 'C'), std::string(72, 'C'), std::string(6, 'C')}},
        {"trailing blanks make no empty record", std::string(70, 'D') + std::string(10, ' '), {std::string(70, 'D')}},
        {"leading blanks only: hard break", "  " + std::string(80, 'E'), {"  " + std::string(70, 'E'), "EEEEEEEEEE"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.write("memo.txt", c.line + "\r\nNEXT\r\n");
        // In the leading-blanks case the only break point would leave an empty first piece. So the
        // line is cut hard into two blanks plus 70 E, then the last 10 E.
        Lines expected = c.expected;
        expected.push_back("NEXT");
        EXPECT_EQ(loadLines(file, 36).records, expected);
        // Other selectors keep the line whole.
        EXPECT_EQ(loadLines(file, 1).records, (Lines{c.line, "NEXT"}));
    }
}

TEST(LineLoader, Selector36KeepsEveryWordOfALongParagraph) {
    // The paragraph is 200 words of at most seven characters joined by single blanks. Each record
    // must fit in 72, be non-empty and neither start nor end with a blank. Joining the records
    // with one blank must give back the paragraph, so no word is split or lost.
    std::string paragraph;
    for (int i = 0; i < 200; ++i) paragraph += (i ? " word" : "word") + std::to_string(i);
    TempDir dir;
    std::string file = dir.write("memo.txt", paragraph);
    std::string rejoined;
    for (const auto& record : loadLines(file, 36).records) {
        SCOPED_TRACE(record);
        EXPECT_LE(record.size(), 72u);
        EXPECT_FALSE(record.empty());
        EXPECT_NE(record.front(), ' ');
        EXPECT_NE(record.back(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + record;
    }
    EXPECT_EQ(rejoined, paragraph);
}

// ---- settings lines

TEST(SettingsLines, AreCutTo80TrimmedAndUpperCased) {
    TempDir dir;
    // line100 is 100 characters: six for "field=" and 94 x. Cut to 80 and upper-cased, it keeps 74
    // X.
    std::string line100 = "field=" + std::string(94, 'x');
    std::string file = dir.write("vx.ini", "  [x12viewer]  \r\n" + line100 + "\r\n\t setextension=*.x12\r\n");
    // Blanks around the section line are trimmed away. The tab and blank before setextension
    // disappear.
    Lines lines = readSettingsLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[X12VIEWER]");
    EXPECT_EQ(lines[1], "FIELD=" + std::string(74, 'X'));
    EXPECT_EQ(lines[2], "SETEXTENSION=*.X12");
}

// ---- viewer settings reader

struct ViewerCase {
    const char* name;
    std::string ini;
    // Selectors 100 to 111 return a list and all others a single text. checkViewer uses that range
    // to choose which member to compare.
    int selector;
    bool missing;  // no settings file at all
    std::string text;
    Lines list;
};

// Runs one case in a folder of its own. The folder snapshot taken before the read makes any file
// the reader creates or changes fail the last check.
void checkViewer(const ViewerCase& c) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = c.missing ? dir.file("vx.ini") : dir.write("vx.ini", c.ini);
    auto before = test::folderSnapshot(dir.path());
    SettingValue got = readViewerSetting(c.selector, file);
    if (c.selector >= 100 && c.selector <= 111) {
        EXPECT_TRUE(got.isList);
        EXPECT_EQ(got.list, c.list);
    } else {
        EXPECT_FALSE(got.isList);
        EXPECT_EQ(got.text, c.text);
    }
    EXPECT_EQ(test::folderSnapshot(dir.path()), before) << "the reader must not write";
}

TEST(ViewerSettings, SingleValuesAndDefaults) {
    // Selector 1 reads SETEXTENSION under [X12VIEWER], defaulting to *.*. Selectors 116 and 117
    // read BOX25EIN and BOX25SSN under [CMS1500] or [CMS-1500], defaulting to "". An empty
    // BOX25EIN still wins as the first match, while an empty mask counts as unset. In the length
    // case SETEXTENSION= is 13 characters, so the 80-character cut keeps 67 of the 87 M.
    const ViewerCase cases[] = {
        {"missing file: mask default", "", 1, true, "*.*", {}},
        {"missing file: EIN default", "", 116, true, "", {}},
        {"lower-case key and value give the value upper-cased",
         "[X12VIEWER]\r\nsetextension=*.x12\r\n",
         1,
         false,
         "*.X12",
         {}},
        {"key outside its section is ignored", "SETEXTENSION=*.X12\r\n[X12VIEWER]\r\n", 1, false, "*.*", {}},
        {"key in another section is ignored", "[X12837VIEWER]\r\nSETEXTENSION=*.X12\r\n", 1, false, "*.*", {}},
        {"first matching line wins", "[X12VIEWER]\r\nSETEXTENSION=*.A\r\nSETEXTENSION=*.B\r\n", 1, false, "*.A", {}},
        {"empty mask counts as not set", "[X12VIEWER]\r\nSETEXTENSION=\r\n", 1, false, "*.*", {}},
        {"COMMAND=0 closes the section", "[X12VIEWER]\r\nCOMMAND=0\r\nSETEXTENSION=*.X12\r\n", 1, false, "*.*", {}},
        {"tab inside a line is dropped", "[X12VIEWER]\r\nSETEXT\tENSION=*.X12\r\n", 1, false, "*.X12", {}},
        {"line cut at 80 characters",
         "[X12VIEWER]\r\nSETEXTENSION=" + std::string(87, 'M') + "\r\n",
         1,
         false,
         std::string(67, 'M'),
         {}},
        {"BOX25EIN under [CMS1500]", "[CMS1500]\r\nBOX25EIN=YES\r\n", 116, false, "YES", {}},
        {"BOX25SSN under [CMS-1500]", "[CMS-1500]\r\nBOX25EIN=NO\r\nbox25ssn=y\r\n", 117, false, "Y", {}},
        {"empty BOX25EIN is the empty text", "[CMS1500]\r\nBOX25EIN=\r\nBOX25EIN=X\r\n", 116, false, "", {}},
        {"unknown selector", "[X12VIEWER]\r\nSETEXTENSION=*.X12\r\n", 42, false, "", {}},
    };
    for (const auto& c : cases) checkViewer(c);
}

TEST(ViewerSettings, FieldLists) {
    // Each list selector takes one comma-separated column from FIELD lines in one section: 100 and
    // 101 the first two of [X12837VIEWER], 102 and 103 of [X12837LISTING]. Selectors 106 and 107
    // take the third and fourth columns of [X12837SCREEN], from FIELD and TITLE lines. Selector
    // 111 takes the fourth column of [X12837FORM] from FIELD lines only. A read that finds no
    // value gives a list holding one empty string.
    const std::string listing = "[X12837LISTING]\r\nFIELD=A,B\r\nFIELD=C,D\r\n";
    const std::string screen = "[X12837SCREEN]\r\nFIELD=F1,F2,F3,F4\r\nTITLE=T1,T2,T3,T4\r\n";
    const ViewerCase cases[] = {
        {"missing file gives one empty entry", "", 100, true, "", {""}},
        {"listing first values", listing, 102, false, "", {"A", "C"}},
        {"listing second values", listing, 103, false, "", {"B", "D"}},
        {"listing lines are not viewer lines", listing, 100, false, "", {""}},
        {"COMMAND=0 ignores later lines until the next section line",
         "[X12837VIEWER]\r\nFIELD=A,B\r\nCOMMAND=0\r\nFIELD=C,D\r\n[X12837VIEWER]\r\nFIELD=E,F\r\n",
         100,
         false,
         "",
         {"A", "E"}},
        {"screen takes FIELD and TITLE lines", screen, 106, false, "", {"F3", "T3"}},
        {"screen fourth values", screen, 107, false, "", {"F4", "T4"}},
        {"form values", "[X12837FORM]\r\nFIELD=1,2,3,4\r\nTITLE=5,6,7,8\r\n", 111, false, "", {"4"}},
        {"empty values add nothing", "[X12837VIEWER]\r\nFIELD=,B\r\nFIELD=C\r\n", 101, false, "", {"B"}},
        {"blanks around values are trimmed", "[X12837VIEWER]\r\nFIELD=A , B\r\n", 101, false, "", {"B"}},
        {"check sections are skipped",
         "[X12837VIEWER]\r\nFIELD=A,B\r\n[X12837CHECK]\r\nFIELD=X,Y\r\n[X12837CHECKTABLE]\r\nFIELD=Z,W\r\n",
         100,
         false,
         "",
         {"A"}},
    };
    for (const auto& c : cases) checkViewer(c);
}

// ---- form settings reader

const std::string kFormDefaults = "AAAAAAABAABABABAAAAAAAAAAAAAGAAAAAAACAAAAAAAAAAAAAAAAAAAAAAAAAAA";

std::string withLetter(std::string flags, int position, char letter) {
    // position is 1-based and must lie inside flags, because operator[] does no bounds check.
    flags[static_cast<std::size_t>(position - 1)] = letter;
    return flags;
}

TEST(FormSettings, KeysAndSections) {
    struct Case {
        const char* name;
        std::string ini;
        std::string systemId;
        std::string expected;
    } cases[] = {
        {"identified section matches the empty identifier", "[CMS1500-ANY]\r\nBOX9=OFF\r\n", "",
         withLetter(kFormDefaults, 7, 'B')},
        {"font key", "[CMS1500]\r\nFONT=TIMESNEWROMAN12\r\n", "", withLetter(kFormDefaults, 29, 'K')},
        {"HCFA section, lower case", "[hcfa1500]\r\nbox1=off\r\n", "", withLetter(kFormDefaults, 41, 'B')},
        {"TOPOFFSET=0 writes Z", "[CMS1500]\r\nTOPOFFSET=0\r\n", "", withLetter(kFormDefaults, 30, 'Z')},
        {"SETPOS= takes any value", "[CMS1500]\r\nSETPOS=12,40\r\n", "", withLetter(kFormDefaults, 24, 'D')},
        {"SETTOS= takes any value", "[CMS1500]\r\nSETTOS=\r\n", "", withLetter(kFormDefaults, 27, 'C')},
        {"later lines override", "[CMS1500]\r\nBOX9=OFF\r\nBOX9=YESALWAYS\r\n", "", withLetter(kFormDefaults, 7, 'C')},
        {"key needs its exact value", "[CMS1500]\r\nBOX9=OFFX\r\nBOX9 = OFF\r\n", "", kFormDefaults},
        {"lines outside the form section are ignored", "BOX9=OFF\r\n[CMS1500]\r\n", "", kFormDefaults},
        {"identifier equal to the system's", "[CMS1500-abc]\r\nBOX9=OFF\r\n", "ABC", withLetter(kFormDefaults, 7, 'B')},
        {"identifier of another system", "[CMS1500-XYZ]\r\nBOX9=OFF\r\n", "ABC", kFormDefaults},
        {"another system's section ends the form section", "[CMS1500]\r\nBOX9=OFF\r\n[CMS1500-XYZ]\r\nBOX1=OFF\r\n",
         "ABC", withLetter(kFormDefaults, 7, 'B')},
        {"[SYSTEM] ends the form section", "[CMS1500]\r\nBOX9=OFF\r\n[SYSTEM]\r\nBOX1=OFF\r\n", "",
         withLetter(kFormDefaults, 7, 'B')},
        {"[X12] ends the form section", "[CMS1500]\r\n[X12]\r\nBOX1=OFF\r\n", "", kFormDefaults},
        {"another reader's section does not end it", "[CMS1500]\r\n[X12VIEWER]\r\nBOX1=OFF\r\n", "",
         withLetter(kFormDefaults, 41, 'B')},
        {"no form section", "[X12VIEWER]\r\nBOX9=OFF\r\n", "", kFormDefaults},
    };
    // Selector 6 overlays one letter at a fixed position for each recognised KEY=VALUE line in the
    // form section: BOX9=OFF writes B at 7, and BOX9=YESALWAYS writes C there. An [CMS1500-id] or
    // [HCFA1500] section matches when its id equals the system id regardless of case, or when the
    // system id is empty. Another system's section, [SYSTEM] or [X12] ends the form section, but
    // [X12VIEWER] does not.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.write("vx.ini", c.ini);
        EXPECT_EQ(applyFormSettings(6, c.systemId, kFormDefaults, file), c.expected);
    }
}

TEST(FormSettings, EveryKeyOfTheTableWritesItsLetter) {
    TempDir dir;
    // For each table entry, a file holding just that line must write the entry's letter at its
    // position into a string of dots and change nothing else. Entries that take any value get ANY
    // appended.
    for (const auto& key : formFlagKeys()) {
        std::string line(key.line);
        if (key.anyValue) line += "ANY";
        SCOPED_TRACE(line);
        std::string file = dir.write("vx.ini", "[CMS1500]\r\n" + line + "\r\n");
        std::string blank(kFormFlagLength, '.');
        EXPECT_EQ(applyFormSettings(6, "", blank, file), withLetter(blank, key.position, key.letter));
    }
}

TEST(FormSettings, TableIsWellFormed) {
    std::set<std::string_view> lines;
    // Each line appears once, positions lie in 1 to 42, and letters are upper case. The entries
    // that take any value are exactly those whose line ends in '='.
    for (const auto& key : formFlagKeys()) {
        SCOPED_TRACE(std::string(key.line));
        EXPECT_TRUE(lines.insert(key.line).second) << "duplicate key line";
        EXPECT_GE(key.position, 1);
        EXPECT_LE(key.position, 42);
        EXPECT_GE(key.letter, 'A');
        EXPECT_LE(key.letter, 'Z');
        EXPECT_EQ(key.anyValue, key.line.back() == '=');
    }
}

TEST(FormSettings, MissingFileOtherSelectorAndUpperCaseName) {
    TempDir dir;
    // With no file the flags come back unchanged. Once VX.INI exists, asking for vx.ini finds it,
    // while selector 5 leaves the flags alone.
    EXPECT_EQ(applyFormSettings(6, "", kFormDefaults, dir.file("vx.ini")), kFormDefaults);
    dir.write("VX.INI", "[CMS1500]\r\nBOX9=OFF\r\n");
    EXPECT_EQ(applyFormSettings(6, "", kFormDefaults, dir.file("vx.ini")), withLetter(kFormDefaults, 7, 'B'));
    EXPECT_EQ(applyFormSettings(5, "", kFormDefaults, dir.file("VX.INI")), kFormDefaults);
    // A short caller string grows to the position written.
    EXPECT_EQ(applyFormSettings(6, "", "AAA", dir.file("VX.INI")), "AAA   B");
}

// ---- bad input for every reader

TEST(SettingsReaders, SurviveBadFilesAndWriteNothing) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"control characters only", std::string("\x00\x01\x02\x1b\x7f\t\v\f", 8)},
        {"10,000-character lines", "[X12VIEWER]\r\n" + std::string(10000, 'S') + "\r\n[CMS1500]\r\nFONT=" +
                                       std::string(10000, 'A') + "\r\nBOX9=" + std::string(10000, ' ')},
        {"no line ends", "[X12837VIEWER]FIELD=A,B[CMS1500]BOX9=OFF" + std::string(20000, 'Z')},
        {"only line ends", std::string(5000, '\r') + std::string(5000, '\x1a')},
        {"binary",
         [] {
             std::string b;
             // 7919 is odd, so i*7919 mod 256 takes every byte value once per 256 steps, 16 times
             // over 4096 bytes.
             for (int i = 0; i < 4096; ++i) b += static_cast<char>((i * 7919) & 0xff);
             return b;
         }()},
    };
    // Each bad file must leave every reader at its default. Every record, under both selectors,
    // must be free of CR, LF, byte 26, tab and NUL, and the folder must stay unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = dir.write("vx.ini", c.bytes);
        auto before = test::folderSnapshot(dir.path());
        EXPECT_EQ(readViewerSetting(1, file).text, "*.*");
        EXPECT_EQ(readViewerSetting(100, file).list, Lines{""});
        EXPECT_EQ(applyFormSettings(6, "", kFormDefaults, file), kFormDefaults);
        for (int selector : {1, 36}) {
            for (const auto& record : loadLines(file, selector).records) {
                EXPECT_EQ(record.find_first_of(std::string("\r\n\x1a\t\x00", 5)), std::string::npos);
            }
        }
        EXPECT_EQ(test::folderSnapshot(dir.path()), before);
    }
    TempDir dir;
    // A folder passed as the settings file yields the defaults.
    EXPECT_EQ(readViewerSetting(1, dir.path().string()).text, "*.*");
    EXPECT_EQ(applyFormSettings(6, "", kFormDefaults, dir.path().string()), kFormDefaults);
}

// ---- tagged texts

TEST(TextFileWrite, Modes) {
    TempDir dir;
    std::string file = dir.write("out.txt", "old");
    // Mode 1 empties the file and ignores the text. Mode 2 appends, and creates the file when it
    // is missing.
    EXPECT_TRUE(writeTextFile("ignored", file, 1));
    EXPECT_EQ(TempDir::read(file), "");
    EXPECT_TRUE(writeTextFile("AB", file, 2));
    EXPECT_TRUE(writeTextFile("CD", file, 2));
    EXPECT_EQ(TempDir::read(file), "ABCD");
    EXPECT_TRUE(writeTextFile("new", dir.file("created.txt"), 2));
    EXPECT_EQ(TempDir::read(dir.file("created.txt")), "new");

    // Modes 10 to 12 create an empty file whatever the text: read-only for 10, writable for 11 and
    // 12.
    for (int mode : {10, 11, 12}) {
        SCOPED_TRACE(mode);
        std::string marked = dir.file("marked" + std::to_string(mode));
        EXPECT_TRUE(writeTextFile("x", marked, mode));
        EXPECT_TRUE(std::filesystem::is_regular_file(marked));
        EXPECT_EQ(std::filesystem::file_size(marked), 0u);
        auto perms = std::filesystem::status(marked).permissions();
        bool writable = (perms & (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                  std::filesystem::perms::others_write)) != std::filesystem::perms::none;
        EXPECT_EQ(writable, mode != 10);
    }

    int error = 0;
    // Mode 3 is refused with EINVAL and creates nothing. A missing parent folder fails with a
    // nonzero error.
    EXPECT_FALSE(writeTextFile("x", dir.file("other.txt"), 3, &error));
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.txt")));
    EXPECT_FALSE(writeTextFile("x", dir.file("no/such/folder.txt"), 1, &error));
    EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace edi
