#include "x12/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/naive_loader.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"

namespace edi::x12 {
namespace {

using test::ScriptPlatform;
using test::TempDir;
using test::x12File;

// The store's rows as comparable tuples of the scan's fields.
void expectMatchesNaive(const SegmentStore& s, const std::string& bytes, Delims d, std::size_t start = 0) {
    std::size_t count = static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.end(), d.term));
    auto naive = test::naiveScan(bytes, count, d.elem, d.term, "1000A", start);
    ASSERT_EQ(s.size(), naive.size());
    for (std::size_t r = 1; r <= s.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(s.segId(r), naive[r - 1].segId);
        EXPECT_EQ(s.segText(r), naive[r - 1].segText);
        EXPECT_EQ(s.numText(r, NumField::Level), naive[r - 1].level);
        EXPECT_EQ(s.loopId(r), naive[r - 1].loopId);
        EXPECT_EQ(s.segPos(r), naive[r - 1].segPos == INT64_MIN ? kEmpty : naive[r - 1].segPos);
    }
}

TEST(Delimiters, ReadAtFixedIsaPositions) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t offset;
        Delims expected;
    } cases[] = {
        {"standard", x12File({test::isaSegment(), "GS*HC"}), 0, {'~', '*', ':'}},
        {"custom", x12File({test::isaSegment('|', '^'), "GS|HC"}, '|', '^', '\n'), 0, {'\n', '|', '^'}},
        {"after prose", "JUNK\r\n" + x12File({test::isaSegment()}), 6, {'~', '*', ':'}},
        {"short file", test::isaSegment().substr(0, 104), 0, {' ', '*', ' '}},
        {"empty file", "", 0, {' ', ' ', ' '}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        std::string file = dir.write("f.x12", c.bytes);
        Delims d = readDelims(port, file, c.offset);
        EXPECT_EQ(d.term, c.expected.term);
        EXPECT_EQ(d.elem, c.expected.elem);
        EXPECT_EQ(d.sub, c.expected.sub);
        EXPECT_TRUE(port.messages.empty());
    }
    ScriptPlatform port;
    EXPECT_EQ(CTL39400J(port, dir.file("missing"), 1, 0), ' ');
    EXPECT_EQ(CTL39400I(port, dir.file("missing"), '~'), 0u);
    EXPECT_EQ(CTL39400AY(port, dir.file("missing")), "");
    EXPECT_TRUE(port.messages.empty());
}

TEST(IsaChecks, CheckMissingDelimiterAndSearch) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool isa, missingDelims;
        std::uint64_t found;
    } cases[] = {
        {"upper", "ISA*00", true, false, 0},
        {"lower", "isa*00", true, false, 0},
        {"blank after tag", "ISA 00", true, true, 0},
        {"bom first", "\xEF\xBB\xBFISA*", false, false, 3},
        {"prose first", "hello\nxxIsA*", false, false, 8},
        {"no isa", "GS*HC~ST*837~", false, false, 0},
        {"two bytes", "IS", false, false, 0},
        {"empty", "", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        std::string file = dir.write("f", c.bytes);
        EXPECT_EQ(CTL39400AK(port, file), c.isa);
        EXPECT_EQ(CTL39400AO(port, file), c.missingDelims);
        EXPECT_EQ(CTL39400AJ(port, file), c.found);
    }
    ScriptPlatform port;
    EXPECT_FALSE(CTL39400AK(port, dir.file("missing")));
    EXPECT_FALSE(CTL39400AK(port, dir.path().string()));
    EXPECT_EQ(CTL39400AJ(port, dir.file("missing")), 0u);
}

TEST(Loader, RowsFollowTerminatorsAndLineBreaks) {
    TempDir dir;
    std::vector<std::string> segs = {test::isaSegment(), "GS*HC*S*R", "ST*837*1", "NM1*41*2*ACME, INC",
                                     "SE*3*1",           "GE*1*1",    "IEA*1*1"};
    ScriptPlatform port;
    SegmentStore plain = loadX12(port, dir.write("plain", x12File(segs)));
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain.segId(7), "IEA");
    EXPECT_EQ(plain.segText(7), "IEA*1*1");
    // A comma is stored as a blank.
    EXPECT_EQ(plain.segText(4), "NM1*41*2*ACME  INC");

    // CR LF after each terminator: texts begin with the line break, everything else is the same.
    SegmentStore crlf = loadX12(port, dir.write("crlf", x12File(segs, '*', ':', '~', "\r\n") + "  \r\n"));
    ASSERT_EQ(crlf.size(), 7u);
    for (std::size_t r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(crlf.segId(r), plain.segId(r));
        EXPECT_EQ(crlf.level(r), plain.level(r));
        EXPECT_EQ(crlf.loopId(r), plain.loopId(r));
        if (r > 1) {
            EXPECT_EQ(std::string(crlf.segText(r)), "\r\n" + std::string(plain.segText(r)));
        }
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST(Loader, CommaAsElementSeparatorLeavesNoIdentifiers) {
    TempDir dir;
    ScriptPlatform port;
    std::string bytes = x12File({test::isaSegment(','), "GS,HC,X", "ST,837,1", "SE,1,1"}, ',');
    SegmentStore s = loadX12(port, dir.write("comma", bytes));
    ASSERT_EQ(s.size(), 4u);
    for (std::size_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.segId(r), "");
        EXPECT_EQ(s.numText(r, NumField::Level), "");
    }
    EXPECT_EQ(s.segText(2), "GS HC X");
}

TEST(Loader, LevelsAndLoops) {
    TempDir dir;
    ScriptPlatform port;
    std::string bytes = x12File({"REF*XX*1",  test::isaSegment(), "GS*HC",
                                 "ST*277*1",  "BHT*0010",         "HL*1**20*1",
                                 "PRV*PT*ZZ", "NM1*85*2*X",       "STC*A1:20*20260101",
                                 "REF*1K*9",  "DTP*472",          "HL*2*1*22*0",
                                 "SBR*P",     "NM1*IL*1*DOE",     "PRV*BI*X",
                                 "CLM*1*2",   "HI*BK:1",          "LX*1",
                                 "SV2*0450",  "NM1*PR*2*PAYER",   "PAT*19",
                                 "SE*20*1",   "GE*1*1",           "IEA*1*1"});
    // A segment before the ISA shifts the header, so the delimiters are given rather than read.
    SegmentStore s;
    CTL39400B(port, dir.write("f", bytes), s, 24, ':', '*', '~', CTL39400AC());
    struct Row {
        std::size_t r;
        const char* id;
        const char* level;
        const char* loop;
    } rows[] = {
        {1, "REF", "0", ""},        {2, "ISA", "1", ""},        {5, "BHT", "4", ""},       {6, "HL", "4", "2000A"},
        {7, "PRV", "4", "2000A"},   {8, "NM1", "4", "2010AA"},  {9, "STC", "3", ""},       {10, "REF", "3", ""},
        {11, "DTP", "3", "2010AA"}, {12, "HL", "3", "2000B"},   {13, "SBR", "6", "2000B"}, {14, "NM1", "6", "2010BA"},
        {15, "PRV", "6", "2010BA"}, {16, "CLM", "8", "2300"},   {17, "HI", "8", "2300"},   {18, "LX", "9", "2400"},
        {19, "SV2", "9", "2400"},   {20, "NM1", "9", "2010BB"}, {21, "PAT", "7", ""},      {22, "SE", "3", ""},
        {24, "IEA", "1", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.r);
        EXPECT_EQ(s.segId(row.r), row.id);
        EXPECT_EQ(s.numText(row.r, NumField::Level), row.level);
        EXPECT_EQ(s.loopId(row.r), row.loop);
    }
    expectMatchesNaive(s, bytes, {'~', '*', ':'});
}

TEST(Loader, PositionsOfHierarchyAndPaymentSegments) {
    TempDir dir;
    ScriptPlatform port;
    std::string bytes =
        x12File({test::isaSegment(), "GS*HP", "ST*835*1", "CLP*A*1*10*5", "HL*1**20*1", "SE*3*1", "GE*1*1", "IEA*1*1"},
                '*', ':', '~', "\n");
    SegmentStore s = loadX12(port, dir.write("f", bytes));
    EXPECT_EQ(s.segPos(4), static_cast<std::int64_t>(bytes.find("CLP*A") + 1));
    EXPECT_EQ(s.segPos(5), static_cast<std::int64_t>(bytes.find("HL*1") + 1));
    EXPECT_EQ(s.segPos(3), kEmpty);
}

TEST(Numbering, ClaimItemsDependOnProviderAndSubscriberCounts) {
    TempDir dir;
    struct Case {
        const char* name;
        int providers, subscribers;
        const char* startingHl03;
        std::size_t items;
    } cases[] = {
        {"one provider", 1, 4, "22", 4},
        {"provider per claim", 3, 3, "20", 3},
        {"two providers, five subscribers", 2, 5, "22", 5},
        {"no provider", 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        SegmentStore s = loadX12(port, dir.write("f", x12File(test::claims837(c.providers, c.subscribers))));
        std::int64_t expected = 0;
        std::int64_t providers = 0;
        for (std::size_t r = 1; r < s.size(); ++r) {
            if (s.segId(r) == "HL" && s.element(r, 3) == "20") ++providers;
            if (s.segId(r) == "HL" && s.element(r, 3) == c.startingHl03) ++expected;
            std::string item = expected ? std::to_string(expected) : "";
            EXPECT_EQ(s.numText(r, NumField::SetItem), item) << "row " << r;
            EXPECT_EQ(s.numText(r, NumField::FileItem), item) << "row " << r;
            EXPECT_EQ(s.numText(r, NumField::ProviderNo), std::to_string(providers)) << "row " << r;
        }
        EXPECT_EQ(static_cast<std::size_t>(expected), c.items);
        // The last row keeps empty numbering fields.
        EXPECT_EQ(s.numText(s.size(), NumField::SetItem), "");
        EXPECT_EQ(s.numText(s.size(), NumField::ProviderNo), "");
    }
}

TEST(Numbering, InterchangeItemsRestartWhileFileItemsCount) {
    TempDir dir;
    ScriptPlatform port;
    auto ichg = [](const std::string& ctl) {
        return std::vector<std::string>{test::isaSegment('*', ':', "00501", ctl),
                                        "GS*HP*S*R",
                                        "ST*835*1",
                                        "BPR*I",
                                        "CLP*A*1",
                                        "CAS*CO*45*1",
                                        "CLP*B*1",
                                        "SE*5*1",
                                        "GE*1*1",
                                        "IEA*1*" + ctl};
    };
    auto segs = ichg("000000001");
    auto second = ichg("000000002");
    segs.insert(segs.end(), second.begin(), second.end());
    SegmentStore s = loadX12(port, dir.write("f", x12File(segs)));
    ASSERT_EQ(s.size(), 20u);
    EXPECT_EQ(s.numText(4, NumField::FileItem), "");
    EXPECT_EQ(s.numText(6, NumField::FileItem), "1");
    EXPECT_EQ(s.numText(7, NumField::IchgItem), "2");
    EXPECT_EQ(s.numText(15, NumField::FileItem), "3");
    EXPECT_EQ(s.numText(15, NumField::IchgItem), "1");
    EXPECT_EQ(s.numText(15, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(17, NumField::FileItem), "4");
    EXPECT_EQ(s.numText(17, NumField::IchgItem), "2");

    // The main window numbers everything over the whole file.
    SegmentStore m = CTL49700C(port, dir.file("f"), '~', '*', ':', CTL39400AC());
    EXPECT_EQ(m.numText(17, NumField::IchgItem), "4");
    EXPECT_EQ(m.numText(17, NumField::SetItem), "4");
    EXPECT_EQ(m.numText(20, NumField::SetItem), "");
}

TEST(Numbering, AcknowledgementAndMessageItems) {
    TempDir dir;
    ScriptPlatform port;
    SegmentStore s = loadX12(
        port, dir.write("f", x12File({test::isaSegment(), "GS*FA", "ST*999*1", "AK1*HC*1", "AK2*837*1", "IK3*NM1*5",
                                      "IK4*3", "IK5*R", "ST*864*2", "MSG*HELLO", "MSG*WORLD", "SE*1*2", "IEA*1*1"})));
    EXPECT_EQ(s.numText(6, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(7, NumField::SetItem), "2");
    EXPECT_EQ(s.numText(9, NumField::SetItem), "");
    EXPECT_EQ(s.numText(10, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(11, NumField::FileItem), "4");
}

TEST(Loader, MeterShowsLoadingAndEveryPercentOnce) {
    TempDir dir;
    ScriptPlatform port;
    std::string bytes = x12File(test::claims837(2, 30), '*', ':', '~', "\n");
    std::string file = dir.write("f", bytes);
    SegmentStore s = loadX12(port, file);
    ASSERT_GE(port.meterEvents.size(), 2u);
    EXPECT_EQ(port.meterEvents.front(), "open|Please Wait..|Loading File " + file);
    EXPECT_EQ(port.meterEvents.back(), "close");
    // Scanning stops at the last terminator, so the line break after it is never counted.
    auto perCharacter = [](std::size_t length, std::size_t stop) {
        std::vector<int> want;
        int last = 0;
        for (std::size_t pos = 1; pos <= stop; ++pos) {
            int pct = static_cast<int>(pos * 100 / length);
            if (pct != last) want.push_back(last = pct);
        }
        return want;
    };
    EXPECT_EQ(port.percents, perCharacter(bytes.size(), bytes.size() - 1));
    EXPECT_EQ(port.percents.back(), 99);

    // A file shorter than 100 bytes reaches only the percentages its positions give.
    ScriptPlatform small;
    std::string tiny = "ST*1~SE*2~";
    SegmentStore t;
    CTL39400B(small, dir.write("tiny", tiny), t, 2, ':', '*', '~', CTL39400AC());
    EXPECT_EQ(small.percents, perCharacter(tiny.size(), tiny.size()));
    EXPECT_EQ(small.percents.size(), 10u);
}

TEST(Loader, MissingFile) {
    TempDir dir;
    ScriptPlatform port;
    std::string file = dir.file("nothing.x12");
    SegmentStore s = loadX12(port, file);
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, file + " File Not Found (1)");

    ScriptPlatform main;
    SegmentStore m = CTL49700C(main, file, '~', '*', ':', CTL39400AC());
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.segId(1), "");
    EXPECT_EQ(m.segText(1), "");
    EXPECT_EQ(m.numText(1, NumField::ProviderNo), "");
    EXPECT_FALSE(m.hasDelims());
}

TEST(Loader, BadInputNeverCrashesOrHangs) {
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage += static_cast<char>((i * 7919 + i / 13) & 0xFF);
    std::string hugeSegment = test::isaSegment() + "~GS*" + std::string(50 * 1000 * 1000, 'A');
    std::string noEnds = test::isaSegment() + "~" + std::string(10000, 'B') + std::string(10000, '*');
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t rows;
    } cases[] = {
        {"empty", "", 0},
        {"no isa", "GS*HC~ST*837~SE*1~", 0},
        {"shorter than the ISA", "ISA*00*x~", 0},
        {"terminator never occurs", "ISA*00*NOBLANKS~GS*HC~", 0},
        {"text after the only terminator", test::isaSegment() + "~GS*HC", 1},
        {"binary garbage", garbage, 0},
        {"50 MB segment without terminator", hugeSegment, 1},
        {"long line without line ends", noEnds, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        std::string file = dir.write("bad", c.bytes);
        SegmentStore s = loadX12(port, file);
        Delims d = readDelims(port, file, 0);
        std::size_t count = static_cast<std::size_t>(std::count(c.bytes.begin(), c.bytes.end(), d.term));
        EXPECT_EQ(s.size(), count);
        if (c.rows) {
            EXPECT_EQ(s.size(), c.rows);
        }
        if (c.bytes.size() < 1000000) expectMatchesNaive(s, c.bytes, d);
        EXPECT_EQ(test::TempDir::read(file), c.bytes) << "the input file must never be written";
    }
    // A directory given as the file reads as a missing file.
    ScriptPlatform port;
    SegmentStore s = loadX12(port, dir.path().string());
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, dir.path().string() + " File Not Found (1)");
}

TEST(OpeningForViewing, QuestionsWarningsAndEditorFallback) {
    TempDir dir;
    std::string prose = dir.write("prose.txt", "Dear user\r\n" + x12File({test::isaSegment(), "GS*HC", "IEA*1"}));
    const std::string unreadable = prose + " ISA segment is unreadable. This may not be a standard X12 file.";
    {
        SCOPED_TRACE("user stops at the warning");
        ScriptPlatform port;
        port.answerYesNo(false);
        OpenCheck c = openForViewing(port, prose);
        EXPECT_FALSE(c.proceed);
        EXPECT_EQ(c.message, unreadable);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, unreadable);
        EXPECT_EQ(port.questions[0].question, "Do you wish to Continue to try and read this file?");
        EXPECT_EQ(port.questions[0].title, " WARNING : This may not be a standard X12 file.");
    }
    {
        SCOPED_TRACE("user declines the editor");
        ScriptPlatform port;
        port.answerYesNo(true).answerYesNo(false);
        EXPECT_FALSE(openForViewing(port, prose).proceed);
        EXPECT_EQ(port.questions[1].question, "Do you wish to use Notepad?");
        EXPECT_EQ(port.questions[1].title, " Load Non Standard file into Notepad.");
        EXPECT_TRUE(port.started.empty());
    }
    {
        SCOPED_TRACE("the editor opens the file");
        ScriptPlatform port;
        port.answerYesNo(true).answerYesNo(true);
        EXPECT_FALSE(openForViewing(port, prose).proceed);
        EXPECT_EQ(port.started, std::vector<std::string>{"editor|" + prose});
    }
    {
        SCOPED_TRACE("no editor: the ISA is searched and loading goes on from it");
        ScriptPlatform port;
        port.programsAvailable(false).answerYesNo(true).answerYesNo(true);
        OpenCheck c = openForViewing(port, prose);
        EXPECT_TRUE(c.proceed);
        EXPECT_EQ(c.message, "");
        EXPECT_EQ(c.isaOffset, 11u);
        EXPECT_EQ(c.delims.term, '~');
        EXPECT_EQ(c.count, 3u);
        SegmentStore s = loadChecked(port, prose, c);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s.segId(1), "ISA");
        EXPECT_EQ(s.segText(1).substr(0, 4), "ISA*");
    }
    {
        SCOPED_TRACE("blank after the tag");
        ScriptPlatform port;
        std::string f = dir.write("blank", x12File({test::isaSegment(' '), "GS HC"}, ' '));
        OpenCheck c = openForViewing(port, f);
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "ZADUD file warning error. File is missing delimiters.");
        EXPECT_TRUE(c.proceed);
    }
    {
        SCOPED_TRACE("no terminator: the open ends without a message");
        ScriptPlatform port;
        // Shorter than the header: the terminator defaults to a blank, which this file does not hold.
        std::string f = dir.write("noterm", "ISA*00*NOBLANKS~GS*HC~");
        OpenCheck c = openForViewing(port, f);
        EXPECT_FALSE(c.proceed);
        EXPECT_TRUE(port.messages.empty());
    }
}

}  // namespace
}  // namespace edi::x12
