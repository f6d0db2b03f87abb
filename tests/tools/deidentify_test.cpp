// The de-identifier: the masking table and the character mask, the copy of a whole file (first segment and line
// breaks kept, bytes after the last terminator dropped, the same result whatever the blocks), the replace question,
// and every corpus file masked with its structure kept and its input untouched.
#include "tools/deidentify/deidentify.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/console_platform.h"
#include "base/text.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tools/file_pass.h"
#include "tools_support.h"
#include "x12/reader.h"

namespace edi::tools {
namespace {

using test::isaSegment;
using test::ScriptPlatform;
using test::TempDir;
using test::x12File;

TEST(Deidentify, SegmentsMaskTheElementsOfTheTable) {
    struct Case {
        const char* segment;
        const char* masked;
    } cases[] = {
        {"NM1*IL*1*SMITH*JOHN*A***MI*123456789", "NM1*IL*1*XXXXX*XXXX*X***MI*000000000"},
        {"N4*Springfield*IL*62704", "N4*Xxxxxxxxxxx*XX*00000"},
        {"N3*12 Main St.*Apt 4B", "N3*00 Xxxx Xx.*Xxx 0X"},
        {"REF*EA*Ab-12 3", "REF*EA*Xx-00 0"},
        {"PER*IC*Jane Doe*TE*5551234567*EM*jane@example.com", "PER*IC*Xxxx Xxx*TE*0000000000*EM*jane@example.com"},
        {"SBR*P*18*GRP1*Acme Group****CI", "SBR*P*18*GRP1*Xxxx Xxxxx****CI"},
        {"CLM*PAT-001*150***11:B:1*Y*A*Y*Y", "CLM*XXX-000*150***11:B:1*Y*A*Y*Y"},
        {"CLP*CLM1*1*150*100**MC*PAYER123", "CLP*CLM1*1*150*100**XX*PAYER123"},
        {"DMG*D8*19800101*M", "DMG*D8*19800101*M"},
        {"NM1*85*2*CLINIC \xC9LAN*****XX*1234567893", "NM1*85*2*XXXXXX \xC9XXX*****XX*0000000000"},
        // The identifier is found without the line break before it; the break itself is kept.
        {"\r\nNM1*IL*1*DOE", "\r\nNM1*IL*1*XXX"},
        {" REF *1K*X9", " REF *1K*X0"},
        {"NM1", "NM1"},
        {"nm1*IL*1*DOE", "nm1*IL*1*DOE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(deidentifySegment(c.segment, '*', '~'), std::string(c.masked) + "~");
        EXPECT_EQ(deidentifySegment(std::string(c.segment) + "~", '*', '~'), std::string(c.masked) + "~");
    }
    EXPECT_EQ(deidentifySegment("NM1|IL|1|DOE|JANE", '|', '\n'), "NM1|IL|1|XXX|XXXX\n");
}

TEST(Deidentify, MaskingTableAndCharacterMask) {
    EXPECT_EQ(isMaskedElement("NM1", 1), 0);
    for (int p : {4, 5, 6, 10}) EXPECT_EQ(isMaskedElement("NM1", p), 1) << p;
    for (int p : {2, 3, 7, 8, 9, 11}) EXPECT_EQ(isMaskedElement("NM1", p), 0) << p;
    for (int p : {2, 3, 9, 40}) EXPECT_EQ(isMaskedElement("N3", p) + isMaskedElement("N4", p), 2) << p;
    EXPECT_EQ(isMaskedElement("N3", 1), 0);
    EXPECT_EQ(isMaskedElement("REF", 3) + isMaskedElement("PER", 3) + isMaskedElement("PER", 5) +
                  isMaskedElement("SBR", 5) + isMaskedElement("CLM", 2) + isMaskedElement("CLP", 7),
              6);
    EXPECT_EQ(isMaskedElement("REF", 2) + isMaskedElement("PER", 4) + isMaskedElement("CLM", 3) +
                  isMaskedElement("CLP", 8) + isMaskedElement("DMG", 3) + isMaskedElement("ISA", 7),
              0);
    EXPECT_EQ(maskText("Az09 -.:>~\x92\xff"), "Xx00 -.:>~\x92\xff");
    EXPECT_EQ(maskText(""), "");
}

// A small 837 with a byte-order mark, CR LF after each terminator and two interchanges.
std::string sample837() {
    std::vector<std::string> segs = test::claims837(1, 2);
    std::vector<std::string> second = test::claims837(1, 1);
    segs.insert(segs.end(), second.begin(), second.end());
    segs.push_back("NM1*IL*1*LAST*FIRST****MI*ZZ9");
    return "\xEF\xBB\xBF" + x12File(segs, '*', ':', '~', "\r\n");
}

TEST(Deidentify, TheCopyKeepsTheFirstSegmentAndDropsWhatFollowsTheLastTerminator) {
    TempDir dir;
    const std::string bytes = sample837() + "NM1*IL*1*TRAILING";
    const std::string file = dir.write("claims.txt", bytes);
    ScriptPlatform port;
    DeidentifyResult r = deidentifyFile(port, file);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.output, dir.file("DI_claims.txt"));
    const std::string out = TempDir::read(r.output);

    // The expected copy, segment by segment: the first one (with the mark before the ISA) as it is.
    std::string want;
    std::size_t start = 0, term;
    bool first = true;
    while ((term = bytes.find('~', start)) != std::string::npos) {
        std::string_view seg(bytes.data() + start, term - start + 1);
        want += first ? std::string(seg) : deidentifySegment(seg, '*', '~');
        first = false;
        start = term + 1;
    }
    EXPECT_EQ(out, want);
    EXPECT_EQ(out.substr(0, 3 + 106), bytes.substr(0, 3 + 106));  // the ISA with its sender and receiver
    EXPECT_EQ(out.find("DOE"), std::string::npos);
    EXPECT_NE(out.find("\r\nNM1*IL*1*XXX0*XXXX****MI*XX0~"), std::string::npos);
    EXPECT_EQ(r.lastSegment, "\r\nNM1*IL*1*XXXX*XXXXX****MI*XX0~");
    EXPECT_EQ(TempDir::read(file), bytes);
    EXPECT_TRUE(port.messages.empty());
    // The meter ran from start to end under its title.
    ASSERT_FALSE(port.meterEvents.empty());
    EXPECT_EQ(port.meterEvents.front(), "open|Parsing File " + file + "|Please Wait..");
    EXPECT_EQ(port.meterEvents.back(), "close");
    // No temporary file is left beside the copy.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2u);
}

// The masking carries its state from block to block: any cut of the file gives the same copy.
TEST(Deidentify, BlocksOfAnySizeGiveTheSameCopy) {
    const std::string bytes = sample837();
    const x12::Delims d = delimsOfHead(bytes);
    ASSERT_EQ(d.term, '~');
    std::string whole = bytes;
    Deidentifier once(d);
    once.mask(whole.data(), whole.size());
    for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 1000u}) {
        SCOPED_TRACE(block);
        std::string cut = bytes;
        Deidentifier masking(d);
        for (std::size_t at = 0; at < cut.size(); at += block)
            masking.mask(cut.data() + at, std::min(block, cut.size() - at));
        EXPECT_EQ(cut, whole);
        EXPECT_EQ(masking.completeBytes(), once.completeBytes());
        EXPECT_EQ(masking.lastSegment(), once.lastSegment());
    }
}

TEST(Deidentify, OtherDelimitersComeFromTheIsa) {
    TempDir dir;
    // A line feed ends each segment; "*" is an ordinary character of this file.
    const std::string bytes = isaSegment('|', '^') + "\nNM1*IL*1*SMITH\nN4|Austin|TX|78701\nIEA|1|1\n";
    const std::string file = dir.write("pipes.x12", bytes);
    ScriptPlatform port;
    ASSERT_TRUE(deidentifyFile(port, file).written);
    const std::string out = TempDir::read(dir.file("DI_pipes.x12"));
    EXPECT_NE(out.find("\nNM1*IL*1*SMITH\n"), std::string::npos);  // "*" is no separator of this file
    EXPECT_NE(out.find("\nN4|Xxxxxx|XX|00000\n"), std::string::npos);
}

TEST(Deidentify, AnExistingCopyIsReplacedOnlyWhenTheUserSaysSo) {
    TempDir dir;
    const std::string file = dir.write("c.x12", sample837());
    const std::string copy = dir.file("DI_c.x12");
    ScriptPlatform port;
    ASSERT_TRUE(deidentifyFile(port, file).written);
    const std::string first = TempDir::read(copy);
    dir.write("DI_c.x12", "earlier copy");

    port.answerYesNo(false);
    EXPECT_FALSE(deidentifyFile(port, file).written);
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].question, "Replace " + copy + "?");
    EXPECT_EQ(port.questions[0].title, "WARNING File Exists");
    EXPECT_FALSE(port.questions[0].defaultYes);
    EXPECT_EQ(TempDir::read(copy), "earlier copy");

    port.answerYesNo(true);
    EXPECT_TRUE(deidentifyFile(port, file).written);
    EXPECT_EQ(TempDir::read(copy), first);
}

TEST(Deidentify, NothingHappensWithoutAFile) {
    TempDir dir;
    ScriptPlatform port;
    EXPECT_FALSE(deidentifyFile(port, dir.file("missing.x12")).written);
    port.answerDialog(std::nullopt).answerDialog(dir.file("missing.x12"));
    chooseAndDeidentify(port, dir.path().string());
    chooseAndDeidentify(port, dir.path().string());
    EXPECT_EQ(port.dialogs[0], "open|*.*|Select X12 File to de-identify|" + dir.path().string());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_TRUE(port.meterEvents.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A file of several blocks: the sample's claims repeated, with its first segment once.
std::string manyBlocks837() {
    const std::string one = sample837();
    const std::size_t second = one.find('~') + 1;
    std::string bytes = one;
    while (bytes.size() < 9 * kToolBlock + 12345) bytes += one.substr(second);
    return bytes;
}

TEST(Deidentify, AFileOfManyBlocksIsMaskedAsAWhole) {
    TempDir dir;
    const std::string bytes = manyBlocks837();
    const std::string file = dir.write("big.x12", bytes);
    ScriptPlatform port;
    ASSERT_TRUE(deidentifyFile(port, file).written);
    std::string expected = bytes;
    Deidentifier once(toolDelims(file));
    once.mask(expected.data(), expected.size());
    expected.resize(once.completeBytes());
    EXPECT_TRUE(TempDir::read(dir.file("DI_big.x12")) == expected);
    EXPECT_EQ(TempDir::read(file), bytes);
}

TEST(Deidentify, AWriteThatFailsPartWayLeavesNoCopy) {
    TempDir dir;
    const std::string file = dir.write("big.x12", manyBlocks837());
    // In a child process whose files may not grow past two blocks: the copy's third block cannot be written.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2 * kToolBlock, 2 * kToolBlock};
        setrlimit(RLIMIT_FSIZE, &limit);
        ScriptPlatform port;
        const DeidentifyResult r = deidentifyFile(port, file);
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
        const bool reported = port.messages.size() == 1 &&
                              port.messages[0].text.rfind(dir.file("DI_big.x12") + " <ERROR> FC-Write #", 0) == 0;
        _exit(!r.written && reported && files == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed copy was not reported, or something was left behind";
}

TEST(Deidentify, ACopyThatCannotBePutInPlaceIsReportedAndLeavesNothing) {
    TempDir dir;
    // A folder in the copy's place: the rename over it fails, and nothing is left behind.
    const std::string file = dir.write("x.x12", sample837());
    std::filesystem::create_directories(dir.file("DI_x.x12") + "/inside");
    ScriptPlatform port;
    port.answerYesNo(true);
    EXPECT_FALSE(deidentifyFile(port, file).written);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text.rfind(dir.file("DI_x.x12") + " <ERROR> FC-Write #", 0), 0u)
        << port.messages[0].text;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// Pieces of a segment text split at `sep`.
std::vector<std::string_view> pieces(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool onlyMaskCharacters(std::string_view text) {
    for (char c : text)
        if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'X') || (c >= 'a' && c <= 'z' && c != 'x'))
            return false;
    return true;
}

// Every X12 file of the corpus: the copy loads into as many rows with as many elements each, the masked elements
// are the masks of the source's and hold nothing else, the rest is as it was, and the input is unchanged.
TEST(Deidentify, EveryCorpusFileKeepsItsStructure) {
    auto files = test::corpusFiles("x12");
    if (files.empty()) GTEST_SKIP() << "shared corpus not found next to the repository; conformance run skipped";
    std::size_t maskedElements = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        TempDir dir;
        const std::string bytes = test::slurp(path);
        const std::string file = dir.write(path.filename().string(), bytes);
        ScriptPlatform port;
        DeidentifyResult r = deidentifyFile(port, file);
        ASSERT_TRUE(r.written);
        EXPECT_EQ(TempDir::read(file), bytes);

        // The viewer's opening: a file that does not begin with its ISA is searched for it, as the user's Yes does.
        test::QuietConsole console;
        ConsolePlatform& quiet = console.port;
        x12::OpenCheck in = x12::openForViewing(quiet, file), out = x12::openForViewing(quiet, r.output);
        ASSERT_EQ(in.proceed, out.proceed);
        if (!in.proceed) continue;
        const x12::Delims inDelims = in.delims, outDelims = out.delims;
        x12::SegmentStore a = x12::loadChecked(quiet, file, std::move(in));
        x12::SegmentStore b = x12::loadChecked(quiet, r.output, std::move(out));
        ASSERT_EQ(a.size(), b.size());
        const x12::Delims tool = toolDelims(file);
        const bool sameSplit = tool.term == inDelims.term && tool.elem == inDelims.elem;
        for (std::size_t row = 1; row <= a.size(); ++row) {
            auto pa = pieces(a.segText(row), inDelims.elem), pb = pieces(b.segText(row), outDelims.elem);
            ASSERT_EQ(pa.size(), pb.size()) << "row " << row;
            if (!sameSplit || row == 1) continue;
            const std::string id(trim(pa[0], kWhiteSpace));
            for (std::size_t k = 0; k < pa.size(); ++k) {
                if (isMaskedElement(id, static_cast<int>(k + 1))) {
                    ++maskedElements;
                    ASSERT_EQ(pb[k], maskText(pa[k])) << "row " << row << " element " << k;
                    ASSERT_TRUE(onlyMaskCharacters(pb[k])) << "row " << row << " element " << k;
                } else {
                    ASSERT_EQ(pb[k], pa[k]) << "row " << row << " element " << k;
                }
            }
        }
    }
    EXPECT_GT(maskedElements, 1000u);
}

}  // namespace
}  // namespace edi::tools
