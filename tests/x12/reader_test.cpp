/*
 * Tests the reader: how loadBuffer, loadFile and loadBytes find the ISA, read the delimiters at
 * fixed header offsets, cut the text into rows at each terminator and number the rows. They also
 * test how the opening checks question the user before a load. Many expectations compare the store
 * with test::naiveScan, a per-character scan of the same bytes, so the rows must match it whatever
 * the load status. ScriptPlatform records messages, questions, started programs and meter events,
 * and answers yes/no questions from a script in order. This lets tests check both what is shown
 * and in what order. File tests write into a TempDir and check that the input file keeps its
 * bytes.
 */
#include "x12/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
    // Only terminators at or after start are counted, so the naive scan expects one row per
    // terminator from the ISA on; it starts in loop "1000A" as the loaders do.
    std::size_t count = static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.end(), d.term));
    auto naive = test::naiveScan(bytes, count, d.elem, d.term, "1000A", start);
    ASSERT_EQ(s.size(), naive.size());
    for (std::size_t r = 1; r <= s.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(s.segId(r), naive[r - 1].segId);
        EXPECT_EQ(s.segText(r), naive[r - 1].segText);
        EXPECT_EQ(s.numText(r, NumField::Level), naive[r - 1].level);
        EXPECT_EQ(s.loopId(r), naive[r - 1].loopId);
        // The naive scan marks a row without a position with INT64_MIN, which the store shows as
        // kEmpty.
        EXPECT_EQ(s.segPos(r), naive[r - 1].segPos == INT64_MIN ? kEmpty : naive[r - 1].segPos);
    }
}

// A read of a file as it could have ended: its bytes (from offset 0), how the read went, and the file's size.
FileText readOf(std::string_view bytes, FileStatus status = FileStatus::Ok, int error = 0, std::uint64_t size = 0) {
    FileText t;
    t.bytes = TextBuffer(bytes);
    t.status = status;
    t.error = error;
    // A size of 0 means the whole file was read; a larger size describes a read that stopped
    // early, which the fault tests use to state a 500- or 50-byte file of which nothing or only
    // part came back.
    t.size = size ? size : bytes.size();
    return t;
}

// main sets wholeFileItems, the numbering over the whole file that the main window uses.
LoadResult load(ScriptPlatform& port, std::string_view bytes, std::uint64_t isaOffset = 0, bool main = false) {
    LoadOptions options;
    options.isaOffset = isaOffset;
    options.wholeFileItems = main;
    return loadBuffer(port, bytes, options);
}

std::vector<std::string> texts(const ScriptPlatform& port) {
    std::vector<std::string> out;
    for (const auto& m : port.messages) out.push_back(m.text);
    return out;
}

// The NM1 name holds a comma, which the loader stores as a blank.
const std::vector<std::string> kSmallInterchange = {test::isaSegment(), "GS*HC*S*R", "ST*837*1", "NM1*41*2*ACME, INC",
                                                    "SE*3*1",           "GE*1*1",    "IEA*1*1"};

TEST(LoadBuffer, StatusOfEachKindOfText) {
    const std::string plain = x12File(kSmallInterchange);
    auto second = kSmallInterchange;
    second[0] = test::isaSegment('*', ':', "00501", "000000002");
    // A rows value of 0 leaves the row count unchecked. offset is where the scan stopped: 47 for
    // "short ISA" (40 header bytes, "~", then "GS*HC~") and 22 for "terminator never found", the
    // whole length of each text.
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t isaOffset;
        LoadStatus status;
        std::uint64_t offset;
        std::size_t rows;
    } cases[] = {
        {"one interchange", plain, 0, LoadStatus::Ok, 0, 7},
        {"CR LF after each terminator", x12File(kSmallInterchange, '*', ':', '~', "\r\n"), 0, LoadStatus::Ok, 0, 7},
        {"several interchanges", plain + x12File(second, '*', ':', '~', "\n"), 0, LoadStatus::Ok, 0, 14},
        {"interchange after a preamble", "Dear user\r\n" + plain, 11, LoadStatus::Ok, 0, 7},
        {"empty", "", 0, LoadStatus::Empty, 0, 0},
        {"no ISA", "GS*HC~ST*837~SE*1~", 0, LoadStatus::NoIsa, 0, 0},
        // A file saved with a byte-order mark: the interchange begins after it (the test below looks closer).
        {"byte-order mark", "\xEF\xBB\xBF" + plain, 3, LoadStatus::Ok, 0, 7},
        {"preamble without an offset", "Dear user\r\n" + plain, 0, LoadStatus::NoIsa, 0, 0},
        // Shorter than the header: the terminator is a blank, which splits the header's blank fields.
        {"short ISA", test::isaSegment().substr(0, 40) + "~GS*HC~", 0, LoadStatus::ShortIsa, 47, 0},
        {"terminator never found", "ISA*00*NOBLANKS~GS*HC~", 0, LoadStatus::NoTerminator, 22, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        LoadResult r = load(port, c.bytes, c.isaOffset);
        EXPECT_EQ(r.status, c.status) << loadStatusText(r.status);
        // A result converts to true only with status Ok.
        EXPECT_EQ(static_cast<bool>(r), c.status == LoadStatus::Ok);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(r.error, 0);
        if (c.rows) {
            EXPECT_EQ(r.store.size(), c.rows);
        }
        // Whatever the status, the rows are what the per-character scan makes of the text.
        expectMatchesNaive(r.store, c.bytes, r.delims, c.isaOffset);
        // None of these outcomes shows a message; the status goes only to the caller.
        EXPECT_TRUE(port.messages.empty());
    }
    ScriptPlatform port;
    LoadResult bom = load(port, "\xEF\xBB\xBF" + plain);
    EXPECT_EQ(bom.delims.term, '~');  // byte 106 counted from the "I" after the mark
    LoadResult shortIsa = load(port, test::isaSegment().substr(0, 40) + "~GS*HC~");
    EXPECT_GT(shortIsa.store.size(), 0u);
    // The 40-byte header has no byte at offset 105, so the terminator falls back to a blank, and
    // the header's blank padding then splits into rows.
    EXPECT_EQ(shortIsa.delims.term, ' ');
}

// Files saved by Windows tools begin with a UTF-8 byte-order mark: every load looks for the interchange after it,
// and positions stay positions in the file.
TEST(LoadBuffer, AByteOrderMarkIsSkippedAndPositionsStayThoseOfTheFile) {
    const std::vector<std::string> segs = {test::isaSegment(), "GS*HC*S*R", "ST*837*1", "HL*1**20*1", "HL*2*1*22*0",
                                           "CLM*A*10",         "SE*5*1",    "GE*1*1",   "IEA*1*1"};
    const std::string plain = x12File(segs, '*', ':', '~', "\r\n");
    const std::string marked = "\xEF\xBB\xBF" + plain;
    ScriptPlatform port;
    LoadResult a = loadBuffer(port, plain), b = loadBuffer(port, marked);
    ASSERT_TRUE(b) << loadStatusText(b.status);
    ASSERT_EQ(b.store.size(), a.store.size());
    EXPECT_EQ(b.store.segId(1), "ISA");
    EXPECT_EQ(b.delims.term, '~');
    // Positions count from the file's first byte, so the mark's three bytes add 3 to every
    // position.
    EXPECT_EQ(b.store.segPos(4), a.store.segPos(4) + 3);  // HL rows remember where they are in the file
    expectMatchesNaive(b.store, marked, b.delims, 3);
    LoadOptions whole;
    whole.wholeFileItems = true;  // the main window's load
    LoadResult c = loadBuffer(port, marked, whole);
    EXPECT_EQ(c.store.segId(1), "ISA");
    // Row 5 is the first HL 22, the first item of the whole file.
    EXPECT_EQ(c.store.fileItem(5), 1);
    // The viewer's opening tests see the ISA after the mark and ask nothing.
    test::TempDir dir;
    // The check returns offset 3, where the ISA starts after the mark, so a later load can begin
    // there.
    OpenCheck check = openForViewing(port, dir.write("marked.x12", marked));
    EXPECT_TRUE(check.proceed);
    EXPECT_EQ(check.isaOffset, 3u);
    EXPECT_TRUE(port.questions.empty());
    EXPECT_TRUE(port.messages.empty());
}

// The terminator is the byte at offset 105 from the ISA, and a byte past the end reads as a blank:
// a 104-byte header gives a blank terminator and sub-element separator, and an empty text gives
// three blanks.
TEST(LoadBuffer, DelimitersAtFixedIsaPositions) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t offset;
        Delims expected;
    } cases[] = {
        {"standard", x12File({test::isaSegment(), "GS*HC"}), 0, {'~', '*', ':'}},
        {"custom", x12File({test::isaSegment('|', '^'), "GS|HC"}, '|', '^', '\n'), 0, {'\n', '|', '^'}},
        {"after prose", "JUNK\r\n" + x12File({test::isaSegment()}), 6, {'~', '*', ':'}},
        {"short text", test::isaSegment().substr(0, 104), 0, {' ', '*', ' '}},
        {"empty text", "", 0, {' ', ' ', ' '}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        Delims d = load(port, c.bytes, c.offset).delims;
        EXPECT_EQ(d.term, c.expected.term);
        EXPECT_EQ(d.elem, c.expected.elem);
        EXPECT_EQ(d.sub, c.expected.sub);
        // readDelims reads the same offsets from a FileText and must agree with the load.
        Delims fromRead = readDelims(port, "f", readOf(c.bytes), c.offset);
        EXPECT_EQ(fromRead.term, c.expected.term);
        EXPECT_EQ(fromRead.elem, c.expected.elem);
        EXPECT_EQ(fromRead.sub, c.expected.sub);
        EXPECT_TRUE(port.messages.empty());
    }
}

// The ISA test ignores letter case. beginsWithIsaBlank flags a blank where the element separator
// belongs. findIsaOffset gives 8 for "hello\nxxIsA*", after five letters, a line break and two
// x's. It gives 0 when there is no ISA, the same as for an ISA at the start.
TEST(IsaChecks, CheckMissingDelimiterAndSearch) {
    struct Case {
        const char* name;
        std::string bytes;
        bool isa, missingDelims;
        std::uint64_t found;
    } cases[] = {
        {"upper", "ISA*00", true, false, 0},
        {"lower", "isa*00", true, false, 0},
        {"blank after tag", "ISA 00", true, true, 0},
        {"bom first", "\xEF\xBB\xBFISA*", true, false, 3},  // the ISA test looks past a byte-order mark
        {"prose first", "hello\nxxIsA*", false, false, 8},
        {"no isa", "GS*HC~ST*837~", false, false, 0},
        {"two bytes", "IS", false, false, 0},
        {"empty", "", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        FileText text = readOf(c.bytes);
        EXPECT_EQ(beginsWithIsa(port, text), c.isa);
        EXPECT_EQ(beginsWithIsaBlank(port, text), c.missingDelims);
        EXPECT_EQ(findIsaOffset(port, text), c.found);
        EXPECT_TRUE(port.messages.empty());
    }
}

// The operations that take a path read the file themselves, and give what the same bytes give from memory.
TEST(PathOperations, AgreeWithTheBytesInMemory) {
    TempDir dir;
    const std::string bytes = "Dear user\r\n" + x12File(kSmallInterchange, '*', ':', '~', "\r\n");
    const std::string file = dir.write("f.x12", bytes);
    ScriptPlatform port;
    FileText text = readOf(bytes);
    EXPECT_EQ(beginsWithIsa(port, file), beginsWithIsa(port, text));
    EXPECT_EQ(beginsWithIsaBlank(port, file), beginsWithIsaBlank(port, text));
    // The preamble "Dear user\r\n" is 11 bytes, so the ISA is found at offset 11 and the later
    // reads start there.
    EXPECT_EQ(findIsaOffset(port, file), 11u);
    // which = 1, 2 and 3 pick the terminator, element separator and sub-element separator.
    for (int which = 1; which <= 3; ++which) EXPECT_EQ(readDelimiter(port, file, which, 11), "~*:"[which - 1]);
    EXPECT_EQ(readDelims(port, file, 11).term, '~');
    // The seven segments give seven terminators from offset 11, and the preamble holds none, so
    // counting from offset 0 gives the same number.
    EXPECT_EQ(countTerminators(port, file, '~', 11), 7u);
    EXPECT_EQ(countTerminators(port, file, '~'), countTerminators(port, text, '~'));
    EXPECT_EQ(wholeFileText(port, file), bytes);

    LoadResult fromFile = loadFile(port, file, {11, false, {}});
    LoadResult fromMemory = load(port, bytes, 11);
    EXPECT_EQ(fromFile.status, LoadStatus::Ok);
    ASSERT_EQ(fromFile.store.size(), fromMemory.store.size());
    for (std::size_t r = 1; r <= fromFile.store.size(); ++r)
        EXPECT_EQ(fromFile.store.segText(r), fromMemory.store.segText(r));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(TempDir::read(file), bytes) << "the input file must never be written";
}

TEST(PathOperations, NamesThatAreNoFileToRead) {
    TempDir dir;
    const std::string missing = dir.file("nothing.x12");
    struct Case {
        const char* name;
        std::string path;
        LoadStatus status;
        int error;
        std::string message;  // a folder or device is named for what it is, not reported as missing
    } cases[] = {
        {"missing", missing, LoadStatus::Missing, ENOENT, missing + " File Not Found (1)"},
        {"folder", dir.path().string(), LoadStatus::NotRegular, EISDIR,
         dir.path().string() + " is a directory, not a file."},
        {"device", "/dev/null", LoadStatus::NotRegular, EINVAL, "/dev/null is not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder or device path that does not exist on this system skips its case; the missing
        // path is expected never to exist.
        if (!std::filesystem::exists(c.path) && c.status != LoadStatus::Missing) continue;
        ScriptPlatform port;
        LoadResult r = loadFile(port, c.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        // notFound() holds for a missing path and for a path that is not a regular file alike.
        EXPECT_TRUE(r.notFound());
        EXPECT_EQ(r.store.size(), 0u);
        // The delimiter reads stay silent; the loader says why there is nothing to read.
        EXPECT_EQ(texts(port), std::vector<std::string>{c.message});
        EXPECT_EQ(r.delims.term, ' ');

        ScriptPlatform quiet;
        EXPECT_FALSE(beginsWithIsa(quiet, c.path));
        EXPECT_EQ(findIsaOffset(quiet, c.path), 0u);
        // On such a path each operation gives its empty value: false, offset 0, a blank delimiter,
        // no terminators and an empty text.
        EXPECT_EQ(readDelimiter(quiet, c.path, 1, 0), ' ');
        EXPECT_EQ(countTerminators(quiet, c.path, '~'), 0u);
        EXPECT_EQ(wholeFileText(quiet, c.path), "");
        EXPECT_TRUE(quiet.messages.empty());

        // The main window's load gives one row of empty fields.
        ScriptPlatform main;
        LoadOptions options;
        options.wholeFileItems = true;
        LoadResult m = loadFile(main, c.path, options);
        ASSERT_EQ(m.store.size(), 1u);
        EXPECT_EQ(m.store.segText(1), "");
        EXPECT_EQ(m.store.numText(1, NumField::ProviderNo), "");
        // This row has no delimiters, since none could be read.
        EXPECT_FALSE(m.store.hasDelims());
    }
}

// A file read once reports its faults with the texts, and in the order, of the separate steps that each read it:
// three delimiter reads, then the loader.
TEST(LoadFile, FaultsOfTheOneReadShowTheMessagesOfEachStep) {
    const std::string good = x12File(test::claims837(1, 3), '*', ':', '~', "\n");
    const std::string open13 = "Cfile <ERROR> FC-Open #13 f.x12";
    // The number in each message is the case's errno. A refused open of a 500-byte file is
    // reported by the three delimiter reads and by the loader. For a 50-byte file, shorter than
    // the header, only one message is expected. A read that fails after 200 bytes, past the
    // header, gives one message; one that fails within the header gives four.
    struct Case {
        const char* name;
        FileText (*read)(const std::string&);
        LoadStatus status;
        int error;
        std::uint64_t offset;
        std::vector<std::string> messages;
    } cases[] = {
        {"open refused",
         [](const std::string&) { return readOf("", FileStatus::OpenFailed, EACCES, 500); },
         LoadStatus::OpenFailed,
         EACCES,
         0,
         {open13, open13, open13, open13}},
        {"open refused, file shorter than the header",
         [](const std::string&) { return readOf("", FileStatus::OpenFailed, EACCES, 50); },
         LoadStatus::OpenFailed,
         EACCES,
         0,
         {open13}},
        {"read failed after the header",
         [](const std::string& g) { return readOf(g.substr(0, 200), FileStatus::ReadFailed, EIO, g.size()); },
         LoadStatus::ReadFailed,
         EIO,
         200,
         {"Cfile <ERROR> FC-Fread # 5"}},
        {"read failed within the header",
         [](const std::string& g) { return readOf(g.substr(0, 50), FileStatus::ReadFailed, EIO, g.size()); },
         LoadStatus::ReadFailed,
         EIO,
         50,
         {"Cfile <ERROR> FC-Fread # 5", "Cfile <ERROR> FC-Fread # 5", "Cfile <ERROR> FC-Fread # 5",
          "Cfile <ERROR> FC-Fread # 5"}},
        {"no memory for the text",
         [](const std::string& g) { return readOf(g, FileStatus::OutOfMemory, ENOMEM, g.size()); },
         LoadStatus::OutOfMemory,
         ENOMEM,
         0,
         {"Cfile <ERROR> FC-Fread #12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        LoadResult r = loadFile(port, "f.x12", c.read(good));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(texts(port), c.messages);
        // Whatever the fault, the meter the load opened ends closed.
        ASSERT_FALSE(port.meterEvents.empty());
        EXPECT_EQ(port.meterEvents.back(), "close");
    }
    // The delimiters read before the fault are kept, and the segments before it are loaded.
    ScriptPlatform port;
    LoadResult partial = loadFile(port, "f.x12", readOf(good.substr(0, 200), FileStatus::ReadFailed, EIO, 999));
    EXPECT_EQ(partial.delims.term, '~');
    // The rows are the segments whose terminators fall within the 200 bytes read, and the
    // delimiters come from the header inside them.
    EXPECT_EQ(partial.store.size(), static_cast<std::size_t>(std::count(good.begin(), good.begin() + 200, '~')));
    LoadResult noMemory = loadFile(port, "f.x12", readOf(good, FileStatus::OutOfMemory, ENOMEM));
    EXPECT_EQ(noMemory.delims.term, '~');
    // Without memory for the text no rows are made, although the delimiters were read.
    EXPECT_EQ(noMemory.store.size(), 0u);
}

TEST(Loader, TextsMadeOfTheirTerminatorAreRefused) {
    // The byte at offset 105 is the terminator; in a file of zeros or of one letter it is every byte, and each would
    // become a row of its own. Such texts are refused with a message and load nothing, in both load orders.
    const std::string header = x12File(kSmallInterchange).substr(0, 106);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zeros", std::string(1 << 16, '\0')},
        {"one letter", std::string(1 << 16, 'A')},
        {"ISA header, then its terminator repeated", header.substr(0, 105) + std::string(4096, '~')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the per-interchange load and the whole-file load are tried; the whole-file load may
        // keep its single row of empty fields.
        for (bool main : {false, true}) {
            ScriptPlatform port;
            LoadResult r = load(port, c.bytes, 0, main);
            EXPECT_EQ(r.status, LoadStatus::TooManySegments);
            EXPECT_LE(r.store.size(), main ? 1u : 0u);
            ASSERT_EQ(texts(port).size(), 1u);
            EXPECT_NE(texts(port)[0].find("is not loaded: its segment terminator"), std::string::npos);
        }
    }
    // A real file with a segment every few bytes stays within the bound.
    ScriptPlatform port;
    EXPECT_EQ(load(port, x12File(kSmallInterchange)).status, LoadStatus::Ok);
    // Even for argument 0, the bound allows at least 64 segments.
    EXPECT_GE(maxSegments(0), 64u);
}

TEST(Loader, RowsFollowTerminatorsAndLineBreaks) {
    ScriptPlatform port;
    SegmentStore plain = load(port, x12File(kSmallInterchange)).store;
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain.segId(7), "IEA");
    EXPECT_EQ(plain.segText(7), "IEA*1*1");
    // A comma is stored as a blank.
    EXPECT_EQ(plain.segText(4), "NM1*41*2*ACME  INC");

    // CR LF after each terminator: texts begin with the line break, everything else is the same.
    SegmentStore crlf = load(port, x12File(kSmallInterchange, '*', ':', '~', "\r\n") + "  \r\n").store;
    ASSERT_EQ(crlf.size(), 7u);
    for (std::size_t r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(crlf.segId(r), plain.segId(r));
        EXPECT_EQ(crlf.level(r), plain.level(r));
        EXPECT_EQ(crlf.loopId(r), plain.loopId(r));
        // The first row has no line break before it, so only later rows are compared with the
        // prefix.
        if (r > 1) {
            EXPECT_EQ(std::string(crlf.segText(r)), "\r\n" + std::string(plain.segText(r)));
        }
    }
    EXPECT_TRUE(port.messages.empty());
}

TEST(Loader, CommaAsElementSeparatorLeavesNoIdentifiers) {
    ScriptPlatform port;
    // With ',' as element separator, the comma-to-blank rule also removes the separators, so no
    // identifier can be split off: every row has an empty id and level, and its text reads with
    // blanks.
    std::string bytes = x12File({test::isaSegment(','), "GS,HC,X", "ST,837,1", "SE,1,1"}, ',');
    SegmentStore s = load(port, bytes).store;
    ASSERT_EQ(s.size(), 4u);
    for (std::size_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.segId(r), "");
        EXPECT_EQ(s.numText(r, NumField::Level), "");
    }
    EXPECT_EQ(s.segText(2), "GS HC X");
}

TEST(Loader, LevelsAndLoops) {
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
    // 24 is the number of segments in this text, and "1000A" is the loop the scan starts in, as in
    // the naive scan.
    loadBytes(TextBuffer(bytes), s, 24, {'~', '*', ':'}, "1000A", 0);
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
    ScriptPlatform port;
    std::string bytes =
        x12File({test::isaSegment(), "GS*HP", "ST*835*1", "CLP*A*1*10*5", "HL*1**20*1", "SE*3*1", "GE*1*1", "IEA*1*1"},
                '*', ':', '~', "\n");
    SegmentStore s = load(port, bytes).store;
    // Positions are 1-based (find + 1), and are kept for CLP and HL rows while ST gets none.
    EXPECT_EQ(s.segPos(4), static_cast<std::int64_t>(bytes.find("CLP*A") + 1));
    EXPECT_EQ(s.segPos(5), static_cast<std::int64_t>(bytes.find("HL*1") + 1));
    EXPECT_EQ(s.segPos(3), kEmpty);
}

// With a provider per claim, each HL 20 starts a claim item; otherwise the HL 22 rows do, and a
// file without providers has no items.
TEST(Numbering, ClaimItemsDependOnProviderAndSubscriberCounts) {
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
        SegmentStore s = load(port, x12File(test::claims837(c.providers, c.subscribers), '*', ':', '~', "\n")).store;
        std::int64_t expected = 0;
        std::int64_t providers = 0;
        // The loop stops before the last row, whose numbering fields stay empty; ProviderNo counts
        // the HL 20 rows seen up to and including the current one.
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
    const std::string bytes = x12File(segs, '*', ':', '~', "\r\n");
    SegmentStore s = load(port, bytes).store;
    // Two interchanges of ten rows each: rows 5 and 7 are the first set's CLP rows, and rows 15
    // and 17 are the second set's.
    ASSERT_EQ(s.size(), 20u);
    // Items start at the first CLP, so row 4 (BPR) has none, while row 6, a CAS after that CLP,
    // carries item 1.
    EXPECT_EQ(s.numText(4, NumField::FileItem), "");
    EXPECT_EQ(s.numText(6, NumField::FileItem), "1");
    EXPECT_EQ(s.numText(7, NumField::IchgItem), "2");
    EXPECT_EQ(s.numText(15, NumField::FileItem), "3");
    EXPECT_EQ(s.numText(15, NumField::IchgItem), "1");
    EXPECT_EQ(s.numText(15, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(17, NumField::FileItem), "4");
    EXPECT_EQ(s.numText(17, NumField::IchgItem), "2");

    // The main window numbers everything over the whole file.
    SegmentStore m = load(port, bytes, 0, true).store;
    // With wholeFileItems the interchange and set items also run on through the second
    // interchange, so row 17 is item 4 in all three; the last row still has none.
    EXPECT_EQ(m.numText(17, NumField::IchgItem), "4");
    EXPECT_EQ(m.numText(17, NumField::SetItem), "4");
    EXPECT_EQ(m.numText(20, NumField::SetItem), "");
}

TEST(Numbering, AcknowledgementAndMessageItems) {
    ScriptPlatform port;
    SegmentStore s = load(port, x12File({test::isaSegment(), "GS*FA", "ST*999*1", "AK1*HC*1", "AK2*837*1", "IK3*NM1*5",
                                         "IK4*3", "IK5*R", "ST*864*2", "MSG*HELLO", "MSG*WORLD", "SE*1*2", "IEA*1*1"},
                                        '*', ':', '~', "\n"))
                         .store;
    // IK3 and IK4 rows each take a set item, the second ST takes none, and the first MSG restarts
    // the set item at 1 while the file item runs on to 4 at the second MSG.
    EXPECT_EQ(s.numText(6, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(7, NumField::SetItem), "2");
    EXPECT_EQ(s.numText(9, NumField::SetItem), "");
    EXPECT_EQ(s.numText(10, NumField::SetItem), "1");
    EXPECT_EQ(s.numText(11, NumField::FileItem), "4");
}

// Each integer percentage the positions 1 to `stop` of a text of `length` bytes reach, once, in order.
std::vector<int> perCharacter(std::size_t length, std::size_t stop) {
    std::vector<int> want;
    int last = 0;
    for (std::size_t pos = 1; pos <= stop; ++pos) {
        // Integer division truncates, and repeated values are skipped: for a 10-byte text,
        // positions 1 to 10 give 10, 20, … 100, ten values.
        int pct = static_cast<int>(pos * 100 / length);
        if (pct != last) want.push_back(last = pct);
    }
    return want;
}

TEST(Loader, MeterShowsLoadingAndEveryPercentOnce) {
    ScriptPlatform port;
    std::string bytes = x12File(test::claims837(2, 30), '*', ':', '~', "\n");
    LoadOptions options;
    options.name = "claims.x12";
    SegmentStore s = loadBuffer(port, bytes, options).store;
    ASSERT_GE(port.meterEvents.size(), 2u);
    EXPECT_EQ(port.meterEvents.front(), "open|Please Wait..|Loading File claims.x12");
    EXPECT_EQ(port.meterEvents.back(), "close");
    // Scanning stops at the last terminator, so the line break after it is never counted.
    EXPECT_EQ(port.percents, perCharacter(bytes.size(), bytes.size() - 1));
    // The last position scanned is size - 1, so a text of this length stops at 99.
    EXPECT_EQ(port.percents.back(), 99);

    // A file shorter than 100 bytes reaches only the percentages its positions give.
    TempDir dir;
    ScriptPlatform small;
    std::string tiny = "ST*1~SE*2~";
    const std::string file = dir.write("tiny", tiny);
    SegmentStore t;
    // The tiny file's two segments and its delimiters are given directly rather than read from a
    // header.
    loadSegments(small, file, t, 2, ':', '*', '~', loopIdentifiers());
    EXPECT_EQ(small.meterEvents.front(), "open|Please Wait..|Loading File " + file);
    EXPECT_EQ(small.percents, perCharacter(tiny.size(), tiny.size()));
    // Every byte of the 10-byte text is scanned, so the percentages step by ten up to 100.
    EXPECT_EQ(small.percents.size(), 10u);
}

TEST(Loader, BadInputNeverCrashesOrHangs) {
    std::string garbage;
    // The garbage follows a fixed formula, so a failing case repeats on every run.
    for (int i = 0; i < 200000; ++i) garbage += static_cast<char>((i * 7919 + i / 13) & 0xFF);
    std::string hugeSegment = test::isaSegment() + "~GS*" + std::string(50 * 1000 * 1000, 'A');
    std::string noEnds = test::isaSegment() + "~" + std::string(10000, 'B') + std::string(10000, '*');
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t rows;
    } cases[] = {
        {"text after the only terminator", test::isaSegment() + "~GS*HC", 1},
        {"binary garbage", garbage, 0},
        {"50 MB segment without terminator", hugeSegment, 1},
        {"long line without line ends", noEnds, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        LoadResult r = load(port, c.bytes);
        std::size_t count = static_cast<std::size_t>(std::count(c.bytes.begin(), c.bytes.end(), r.delims.term));
        // Each case must give one row per terminator byte, whatever terminator the header yielded.
        EXPECT_EQ(r.store.size(), count);
        if (c.rows) {
            EXPECT_EQ(r.store.size(), c.rows);
        }
        // The per-character comparison is skipped above a million bytes, which leaves only the row
        // count for the 50 MB case.
        if (c.bytes.size() < 1000000) expectMatchesNaive(r.store, c.bytes, r.delims);
    }
}

TEST(OpeningForViewing, QuestionsWarningsAndEditorFallback) {
    const std::string name = "prose.txt";
    // The 11-byte preamble puts the ISA away from the start of the file, which makes the opening
    // check warn.
    const std::string prose = "Dear user\r\n" + x12File({test::isaSegment(), "GS*HC", "IEA*1"});
    const std::string unreadable = name + " ISA segment is unreadable. This may not be a standard X12 file.";
    {
        SCOPED_TRACE("user stops at the warning");
        ScriptPlatform port;
        // Scripted answers are taken in order, and a first "no" ends the open at the warning.
        port.answerYesNo(false);
        OpenCheck c = openForViewing(port, name, readOf(prose));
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
        // A yes to continue and a no to the editor end the open with nothing started.
        port.answerYesNo(true).answerYesNo(false);
        EXPECT_FALSE(openForViewing(port, name, readOf(prose)).proceed);
        EXPECT_EQ(port.questions[1].question, "Do you wish to use Notepad?");
        EXPECT_EQ(port.questions[1].title, " Load Non Standard file into Notepad.");
        EXPECT_TRUE(port.started.empty());
    }
    {
        SCOPED_TRACE("the editor opens the file");
        ScriptPlatform port;
        port.answerYesNo(true).answerYesNo(true);
        EXPECT_FALSE(openForViewing(port, name, readOf(prose)).proceed);
        // The editor is started with the file name, and the viewer does not go on to load.
        EXPECT_EQ(port.started, std::vector<std::string>{"editor|" + name});
    }
    {
        SCOPED_TRACE("no editor: the user is told, then the ISA is searched and loading goes on from it");
        ScriptPlatform port;
        // With no program available the editor start fails and the user is told; the open then
        // searches for the ISA, finding offset 11, terminator '~' and three terminators.
        port.programsAvailable(false).answerYesNo(true).answerYesNo(true);
        OpenCheck c = openForViewing(port, name, readOf(prose));
        ASSERT_EQ(port.messages.size(), 2u);
        EXPECT_EQ(port.messages[1].text, "No text editor could be started for " + name + ".");
        EXPECT_TRUE(c.proceed);
        EXPECT_EQ(c.message, "");
        EXPECT_EQ(c.isaOffset, 11u);
        EXPECT_EQ(c.delims.term, '~');
        EXPECT_EQ(c.count, 3u);
        // loadChecked takes the check's read bytes and delimiters, so the three counted segments
        // become three rows starting at the ISA.
        SegmentStore s = loadChecked(port, name, std::move(c));
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s.segId(1), "ISA");
        EXPECT_EQ(s.segText(1).substr(0, 4), "ISA*");
    }
    {
        SCOPED_TRACE("blank after the tag");
        ScriptPlatform port;
        // A blank element separator draws a warning, but the open goes on.
        OpenCheck c = openForViewing(port, name, readOf(x12File({test::isaSegment(' '), "GS HC"}, ' ')));
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].text, "ZADUD file warning error. File is missing delimiters.");
        EXPECT_TRUE(c.proceed);
    }
    {
        SCOPED_TRACE("no terminator: the open ends without a message");
        ScriptPlatform port;
        // Shorter than the header: the terminator defaults to a blank, which this file does not hold.
        OpenCheck c = openForViewing(port, name, readOf("ISA*00*NOBLANKS~GS*HC~"));
        EXPECT_FALSE(c.proceed);
        EXPECT_TRUE(port.messages.empty());
    }
}

// A file that does not open: each test of the open reports it with its own text, as if each had opened the file.
TEST(OpeningForViewing, AFileThatDoesNotOpenIsReportedByEachTest) {
    ScriptPlatform port;
    port.programsAvailable(false).answerYesNo(true).answerYesNo(true);
    OpenCheck c = openForViewing(port, "f", readOf("", FileStatus::OpenFailed, EACCES, 500));
    EXPECT_FALSE(c.proceed);
    const std::string isaOpen = "<ERROR> ISA Check FC-Open #13", open = "Cfile <ERROR> FC-Open #13 f";
    // The messages come in the order of the steps: the first ISA check, the warning, the failed
    // editor start, two more ISA checks, three delimiter reads, and last the loader's read.
    EXPECT_EQ(texts(port),
              (std::vector<std::string>{isaOpen, "f ISA segment is unreadable. This may not be a standard X12 file.",
                                        "No text editor could be started for f.", isaOpen, isaOpen, open, open, open,
                                        "Cfile <ERROR> FC-Fread #13"}));
}

TEST(OpeningForViewing, ReadsTheFileOnceAndLoadsWhatItRead) {
    TempDir dir;
    const std::string file = dir.write("f.x12", x12File(kSmallInterchange, '*', ':', '~', "\n"));
    ScriptPlatform port;
    OpenCheck c = openForViewing(port, file);
    ASSERT_TRUE(c.proceed);
    // The file is gone by the time the load runs: the load uses the bytes the tests read.
    std::filesystem::remove(file);
    SegmentStore s = loadChecked(port, file, std::move(c));
    // The seven rows come from the bytes the check read before the file was removed.
    EXPECT_EQ(s.size(), 7u);
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
}  // namespace edi::x12
