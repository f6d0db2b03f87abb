// File information: the counts, totals and tree of one pass, the control-character report with byte positions, the
// window's "Select a File", amounts, and every corpus file checked against a plain count of its bytes and segments.
#include "tools/fileinfo/file_info.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "base/text.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tools/byte_scan.h"
#include "tools/file_pass.h"
#include "tools_support.h"

namespace edi::tools {
namespace {

using test::isaSegment;
using test::ScriptPlatform;
using test::TempDir;
using test::x12File;

// The tree as indented lines, two blanks per level below the root.
void flatten(const TreeNode& node, int depth, std::vector<std::string>& out) {
    // Each level indents two blanks, so a node three levels below the root starts with six.
    out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.text);
    for (const TreeNode& child : node.children) flatten(child, depth + 1, out);
}

// Starts at depth 0, so the root's own text, the file path in these tests, comes first and
// unindented.
std::vector<std::string> flatten(const TreeNode& root) {
    std::vector<std::string> out;
    flatten(root, 0, out);
    return out;
}

TEST(FileInfo, AClaimFileGivesItsTreeCountsAndTotals) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", x12File({isaSegment(),
                                                              "GS*HC*S*R*20261213*1200*1*X*005010X222A1",
                                                              "ST*837*0001",
                                                              "HL*1**20*1",
                                                              "NM1*85*2*CLINIC",
                                                              "HL*2*1*22*0",
                                                              "SBR*P*18",
                                                              "SBR*S*18",
                                                              "NM1*IL*1*DOE",
                                                              "CLM*A1*150.00***11:B:1",
                                                              "LX*1",
                                                              "SV1*HC:99213*100.00*UN*1",
                                                              "LX*2",
                                                              "SV1*HC:99214*50*UN*1",
                                                              "SE*12*0001",
                                                              "ST*837*0002",
                                                              "HL*1**20*1",
                                                              "HL*2*1*22*0",
                                                              "SBR*P*18",
                                                              "CLM*A2*20.5",
                                                              "SV2*0450*HC:1*19.25*UN*1",
                                                              "SV3*AD:D1*1.25",
                                                              "SE*6*0002",
                                                              "GE*2*1",
                                                              "IEA*1*000000001"},
                                                             '*', ':', '~', "\n"));
    ScriptPlatform port;
    FileInformation info = runFileInformation(port, file);
    // The two ST sets count as two batches. Claims total 150.00 + 20.5 = 170.50. The four service
    // lines (two SV1, one SV2, one SV3) add their amounts 100.00 + 50 + 19.25 + 1.25 = 170.50.
    EXPECT_EQ(info.totals.batches, 2u);
    EXPECT_EQ(info.totals.claims, 2u);
    EXPECT_EQ(amountText(info.totals.claimsTotal), "170.50");
    EXPECT_EQ(amountText(info.totals.serviceLineTotal), "170.50");
    EXPECT_EQ(info.totals.serviceLineCount, 4u);
    EXPECT_EQ(info.totals.remittances, 0u);
    // A CLM node lists each piece as "CLM " plus its text, the identifier first and the two empty
    // pieces as "CLM ". It then repeats the claim's amount as written (150.00, 20.5). HL, NM1, LX
    // and the service lines add no node.
    const std::vector<std::string> want = {
        file,
        "  INTERCHANGE CONTROL HEADER         1",
        "  ISA",
        "    Batch",
        "    ST_         1",
        "      Subscriber",
        "      SBR",  // the second SBR of the HL opens nothing
        "        CLM CLM",
        "        CLM A1",
        "        CLM 150.00",
        "        CLM ",
        "        CLM ",
        "        CLM 11:B:1",
        "        150.00",
        "    SE",
        "    Batch",
        "    ST_         2",
        "      Subscriber",
        "      SBR",
        "        CLM CLM",
        "        CLM A2",
        "        CLM 20.5",
        "        20.5",
        "    SE",
        "  IEA",
    };
    EXPECT_EQ(flatten(info.tree), want);
    // The labels print every amount with two decimals, the remittance total of 0.00 included.
    EXPECT_EQ(
        fileInfoLabels(info.totals),
        (std::vector<std::string>{"Batches: 2", "Claims: 2", "Claims Total: 170.50", "Remittances: 0",
                                  "Remittance Total: 0.00", "Service Line Count: 4", "Service Line Total: 170.50"}));
    // The meter opens with the file's name in its title and is closed when the pass ends.
    EXPECT_EQ(port.meterEvents.front(), "open|Parsing File " + file + "|Please Wait..");
    EXPECT_EQ(port.meterEvents.back(), "close");
}

TEST(FileInfo, ARemittanceShowsItsPaymentsUnderTheSet) {
    TempDir dir;
    const std::string file = dir.write(
        "remit.835", x12File({isaSegment(), "GS*HP*S*R*20261213*1200*1*X*005010X221A1", "ST*835*0001",
                              "CLP*C1*1*100*80**MC*P1", "SVC*HC:99213*60*50", "SVC*HC:99214*40*30", "CLP*C2*1*200*0",
                              "CLP*C3*4*12.34*0", "SVC*HC:1*12.34", "SE*9*0001", "GE*1*1", "IEA*1*1"},
                             '*', ':', '~', "\r\n"));
    ScriptPlatform port;
    FileInformation info = runFileInformation(port, file);
    // Counting the identifier as piece 1, the remittance amounts are the fourth piece of each CLP
    // (100 + 200 + 12.34 = 312.34). The service line amounts are the third piece of each SVC (60 +
    // 40 + 12.34 = 112.34).
    EXPECT_EQ(info.totals.remittances, 3u);
    EXPECT_EQ(amountText(info.totals.remittanceTotal), "312.34");
    EXPECT_EQ(info.totals.serviceLineCount, 3u);
    EXPECT_EQ(amountText(info.totals.serviceLineTotal), "112.34");
    // The root holds three children: the interchange header, the ISA node and the IEA. The set is
    // the ISA node's second child, after its Batch.
    ASSERT_EQ(info.tree.children.size(), 3u);
    const TreeNode& set = info.tree.children[1].children.at(1);
    EXPECT_EQ(set.text, "ST_         1");
    std::vector<std::string> payments;
    for (const TreeNode& n : set.children) payments.push_back(n.text);
    // A payment node is "CLP", two blanks and the CLP's fourth piece. CLP*C2*1*200*0 has no SVC
    // and still gets its node.
    EXPECT_EQ(payments, (std::vector<std::string>{"CLP  100", "CLP  200", "CLP  12.34"}));
    // Each payment holds its elements and then its service lines.
    std::vector<std::string> first;
    for (const TreeNode& n : set.children[0].children) first.push_back(n.text);
    EXPECT_EQ(first, (std::vector<std::string>{"CLP CLP", "CLP C1", "CLP 1", "CLP 100", "CLP 80", "CLP ", "CLP MC",
                                               "CLP P1", "SVC 60", "SVC 40"}));
}

TEST(FileInfo, EveryControlCharacterIsReportedWithItsOffset) {
    TempDir dir;
    std::vector<std::string> segs{isaSegment()};
    for (int i = 2; i <= 99; ++i) segs.push_back("REF*EA*" + std::to_string(i));
    segs.push_back("IEA*1*1");
    const std::string bytes = x12File(segs, '*', ':', '~', "\r\n");
    const std::string file = dir.write("crlf.x12", bytes + "\t");
    ScriptPlatform port;
    FileInformation info = runFileInformation(port, file);
    // One hundred segments, each followed by CR LF, give 200 control characters, and the tab after
    // the last terminator is the 201st. The ISA takes bytes 0 to 105 with its terminator, so the
    // first CR is at 106.
    EXPECT_EQ(info.totals.controlCharacters, 201u);
    std::string want;
    // Index bytes.size() stands for the appended tab, so the expected report covers every byte of
    // the written file.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const char c = i < bytes.size() ? bytes[i] : '\t';
        if (c == '\r' || c == '\n' || c == '\t')
            want += "Character(" + std::to_string(static_cast<int>(c)) + "):Position(" + std::to_string(i) + ")\r\n";
    }
    EXPECT_EQ(info.report.text(), want);
    // line() counts from 0 and drops the CR LF; asking for line size(), one past the last, gives
    // an empty string.
    EXPECT_EQ(info.report.line(0), "Character(13):Position(106)");
    EXPECT_EQ(info.report.line(1), "Character(10):Position(107)");
    EXPECT_EQ(info.report.line(info.report.size()), "");

    std::string report;
    // 'A' is 65, not below 32, so it adds nothing. Codes 0 and 31 are the two ends of the reported
    // range, and an offset past 32 bits is written in full.
    appendControlCharacter(report, 'A', 5);
    appendControlCharacter(report, 0, 7);
    appendControlCharacter(report, 31, 12345678901ULL);
    EXPECT_EQ(report, "Character(0):Position(7)\r\nCharacter(31):Position(12345678901)\r\n");
}

// The masks of a chunk and the finder over a block: bytes at the borders of chunks and in a short last chunk, and
// bytes from 128 up, which are no control characters.
TEST(FileInfo, ChunkMasksAndTheFinderSeeEveryByteWanted) {
    // Tildes sit on both sides of several chunk borders and at the last byte. The bytes 0x0A, 0x00
    // and 0x1F count as control bytes, while 0x80, 0xFF and the blank (32) do not, since the
    // expected lists compare bytes as unsigned values below 32.
    std::string block(200, 'A');
    const std::size_t tildes[] = {0, 15, 16, 63, 64, 127, 128, 191, 199};
    for (std::size_t at : tildes) block[at] = '~';
    block[1] = '\n';
    block[62] = '\0';
    block[65] = '\x1f';
    block[66] = '\x80';
    block[67] = '\xff';
    block[68] = ' ';
    // The sizes leave the last chunk full, short or absent, down to the empty block.
    for (std::size_t size : {200u, 199u, 130u, 64u, 63u, 1u, 0u}) {
        SCOPED_TRACE(size);
        std::vector<std::size_t> wantEqual, wantControl, gotEqual, gotControl;
        for (std::size_t i = 0; i < size; ++i) {
            if (block[i] == '~') wantEqual.push_back(i);
            if (static_cast<unsigned char>(block[i]) < 32) wantControl.push_back(i);
        }
        for (std::size_t base = 0; base < size; base += kScanChunk) {
            const ChunkMasks m = chunkMasks(block.data() + base, std::min(kScanChunk, size - base), '~');
            // Every bit up to kScanChunk is read, even past a short chunk's end. The masks must
            // therefore leave the bits beyond the bytes given at zero, or positions past size
            // would appear.
            for (std::size_t bit = 0; bit < kScanChunk; ++bit) {
                if (m.equal >> bit & 1) gotEqual.push_back(base + bit);
                if (m.control >> bit & 1) gotControl.push_back(base + bit);
            }
        }
        EXPECT_EQ(gotEqual, wantEqual);
        EXPECT_EQ(gotControl, wantControl);
        ByteFinder finder(block.data(), size, '~');
        std::vector<std::size_t> found;
        // next(at) gives the first tilde at or after at; a result of size or more ends the walk.
        for (std::size_t at = finder.next(0); at < size; at = finder.next(at + 1)) found.push_back(at);
        EXPECT_EQ(found, wantEqual);
        // A search may also start past bytes it has not looked at.
        EXPECT_EQ(finder.next(size > 100 ? 100 : size), size > 127 ? 127u : size);
    }
}

// The writer of a pass's report gives the lines of appendControlCharacter for any run of offsets: carries into a new
// digit, long jumps, an offset before the last one and bytes that are no control characters.
TEST(FileInfo, TheReportWriterWritesTheLinesOfAppendControlCharacter) {
    // Each case feeds the same codes and offsets to the writer and to appendControlCharacter. The
    // writer must give identical text where the printed offset gains a digit (9 to 10, 99999 to
    // 100000), leaps to the largest 64-bit value, or goes back.
    struct Case {
        const char* name;
        std::vector<std::uint64_t> offsets;
    };
    Case cases[] = {
        {"from zero", {0, 1, 2, 9, 10, 11, 99, 100, 101}},
        {"carries", {8, 9, 10, 999, 1000, 99999, 100000, 100001, 9999999999ULL, 10000000000ULL, 10000000009ULL}},
        {"jumps", {5, 1000005, 1000006, 3000007, 3000008, 18446744073709551614ULL, 18446744073709551615ULL}},
        {"back", {500, 400, 400, 401, 12, 13, 0}},
        {"line steps", {106, 107, 130, 131, 160, 161, 189, 190}},
        {"small steps", {}},
    };
    // The last case is filled here. The step is 1 + at % 41, so the offsets run 0, 1, 3, 7, 15,
    // 31, 63, 86 and on below 3000.
    std::vector<std::uint64_t>& steps = cases[std::size(cases) - 1].offsets;
    for (std::uint64_t at = 0; at < 3000; at += 1 + at % 41) steps.push_back(at);
    // The codes cycle by entry. 'A' and 200 are at or above 32, so they give no line in either
    // text, while 9, the tab, does.
    const unsigned char codes[] = {13, 10, 0, 31, 'A', 9, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string want, got;
        ControlReportWriter writer;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            const unsigned char code = codes[i % std::size(codes)];
            appendControlCharacter(want, code, c.offsets[i]);
            writer.append(got, code, c.offsets[i]);
        }
        EXPECT_EQ(got, want);
    }
}

// A file of several of the pass's blocks (each read in two parts, the second scanned on another thread): segments
// split across blocks and parts count as whole ones, every node comes in file order and the report lists exactly the
// file's bytes below 32, among them some inside segments and a segment far longer than any block part keeps.
TEST(FileInfo, ALargeFileCountsTheSameAcrossBlocks) {
    TempDir dir;
    std::vector<std::string> segs{isaSegment(), "GS*HC*S*R*1*1*1*X*1", "ST*837*1"};
    const int claims = 120000;
    // Each amount is a whole part from 10 to 99 and a two-digit fraction from 10 to 98, so its
    // cents are exact. For i = 0 the text is 10.10, which adds 1010.
    std::int64_t cents = 0;
    for (int i = 0; i < claims; ++i) {
        const std::string amount = std::to_string(10 + i % 90) + "." + std::to_string(10 + i % 89);
        cents += (10 + i % 90) * 100 + 10 + i % 89;
        segs.push_back("HL*" + std::to_string(i + 1) + "**22*0");
        // Every seventh claim, from i = 0, puts a tab inside its SBR, so ceil(120000 / 7) = 17143
        // control characters lie inside segments.
        segs.push_back(std::string("SBR*P*18*GROUP") + (i % 7 == 0 ? '\t' : ' ') + "NUMBER " + std::to_string(i));
        // One NTE of 300000 bytes halfway through makes a segment longer than any block part. It
        // adds no node, since the set holds exactly two per claim.
        if (i == claims / 2) segs.push_back("NTE*ADD*" + std::string(300000, 'N'));
        segs.push_back("CLM*PATIENT-ACCOUNT-" + std::to_string(i) + "*" + amount + "***11:B:1*Y*A*Y*Y");
        segs.push_back("SV1*HC:99213*" + amount + "*UN*1***1");
    }
    segs.push_back("SE*1*1");
    segs.push_back("IEA*1*1");
    const std::string bytes = x12File(segs, '*', ':', '~', "\r\n");
    ASSERT_GT(bytes.size(), 8 * kToolBlock);
    ScriptPlatform port;
    FileInformation info = runFileInformation(port, dir.write("big.x12", bytes));
    EXPECT_EQ(info.totals.claims, static_cast<std::uint64_t>(claims));
    EXPECT_EQ(info.totals.serviceLineCount, static_cast<std::uint64_t>(claims));
    // Totals are kept in ten-thousandths, so each cent is 100 of them.
    EXPECT_EQ(info.totals.claimsTotal.tenThousandths, cents * 100);
    EXPECT_EQ(info.totals.claimsTotal, info.totals.serviceLineTotal);
    EXPECT_EQ(info.totals.bytes, bytes.size());
    std::string report;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        appendControlCharacter(report, static_cast<unsigned char>(bytes[i]), i);
    // Every segment is followed by CR LF, which gives two per segment, plus the tabs counted
    // above.
    EXPECT_EQ(info.totals.controlCharacters, 2 * segs.size() + (claims + 6) / 7);
    EXPECT_TRUE(info.report.text() == report) << "the control-character report differs from the file's bytes";
    const TreeNode& set = info.tree.children.at(1).children.at(1);
    // Each claim gives a Subscriber node and then an SBR node, in file order. The SBR's eleven
    // children are the CLM's ten pieces and the amount line, the second child being the account
    // number.
    ASSERT_EQ(set.children.size(), 2u * claims);
    for (int i = 0; i < claims; ++i) {
        const TreeNode& sbr = set.children[2 * static_cast<std::size_t>(i) + 1];
        ASSERT_EQ(set.children[2 * static_cast<std::size_t>(i)].text, "Subscriber") << i;
        ASSERT_EQ(sbr.children.size(), 11u) << i;
        ASSERT_EQ(sbr.children[1].text, "CLM PATIENT-ACCOUNT-" + std::to_string(i)) << i;
    }
}

TEST(FileInfo, MissingAndForeignFiles) {
    TempDir dir;
    ScriptPlatform port;
    // A missing file gives a tree of just its name and zero counts, and shows no message.
    FileInformation missing = runFileInformation(port, dir.file("none.x12"));
    EXPECT_EQ(missing.tree.text, dir.file("none.x12"));
    EXPECT_TRUE(missing.tree.children.empty());
    EXPECT_EQ(missing.totals.claims + missing.totals.batches + missing.totals.controlCharacters, 0u);
    EXPECT_TRUE(port.messages.empty());

    // Not X12: read all the same; only the segment identifiers it happens to hold count.
    FileInformation text = runFileInformation(port, dir.write("notes.txt", "Dear reader,~\nCLM~ nothing else"));
    // The CLM between the two tildes, after a line feed, is counted as a claim. The line feed at
    // byte 13, just after the tilde at 12, is the only byte below 32.
    EXPECT_EQ(text.totals.claims, 1u);
    EXPECT_EQ(text.totals.controlCharacters, 1u);
    EXPECT_EQ(text.report.text(), "Character(10):Position(13)\r\n");
}

// A report longer than what stays in memory: the lines kept in the temporary file read back in order and one by
// one, wherever they lie (the memory part, the file, the part not yet written).
TEST(FileInfo, ReportBeyondMemoryReadsBackWhole) {
    ControlReport report;
    std::string want;
    // Twice the in-memory capacity plus 12345 entries pushes lines into the temporary file.
    // Offsets grow by 37 and, past the halfway point, jump by 5000000000, beyond 32 bits.
    const std::uint64_t count = 2 * ControlReport::kMemoryEntries + 12345;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(i % 3 == 0 ? 13 : i % 3 == 1 ? 10 : 0);
        const std::uint64_t offset = i * 37 + (i > count / 2 ? 5000000000ULL : 0);
        report.add(code, offset);
        report.add('A', offset);  // not a control character: no line
        appendControlCharacter(want, code, offset);
    }
    ASSERT_EQ(report.size(), count);
    EXPECT_EQ(report.text(), want);
    // The lines checked are the first entry, the last entry kept in memory and the first beyond
    // it, the first with the large offset (count / 2 + 1, since the jump applies when i > count /
    // 2), and the last entry.
    for (const std::uint64_t i : {std::uint64_t{0}, std::uint64_t{ControlReport::kMemoryEntries - 1},
                                  std::uint64_t{ControlReport::kMemoryEntries}, count / 2 + 1, count - 1}) {
        SCOPED_TRACE(i);
        std::string line;
        const auto code = static_cast<unsigned char>(i % 3 == 0 ? 13 : i % 3 == 1 ? 10 : 0);
        appendControlCharacter(line, code, i * 37 + (i > count / 2 ? 5000000000ULL : 0));
        EXPECT_EQ(report.line(i) + "\r\n", line);
    }
    // The moved-to report still gives the last line, which matches the tail of the full text.
    ControlReport moved = std::move(report);
    EXPECT_EQ(moved.line(count - 1) + "\r\n", want.substr(want.rfind("Char")));
}

// When the temporary file stops taking entries (a full disk), the entries not written stay in memory after those
// written, in order.
TEST(FileInfo, AReportWhoseTemporaryFileFillsKeepsItsOrder) {
    // Five times the memory capacity plus 77 entries, so the temporary file is asked to take
    // several writes.
    const std::uint64_t count = 5 * ControlReport::kMemoryEntries + 77;
    // In a child process whose files may not grow past one and a half writes of entries.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ is ignored so that a write past the size limit fails with an error instead of
        // ending the child. The limit is set in the child only, leaving the parent's files
        // unlimited.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = ControlReport::kMemoryEntries * 12;
        rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        ControlReport report;
        std::vector<std::uint64_t> block;
        for (std::uint64_t i = 0; i < count; ++i) {
            // Each entry packs the offset above five low bits and the code in those bits: entry 3
            // is (123 << 5) | 10.
            block.push_back((i * 41) << 5 | (i % 2 ? 10 : 13));
            // Entries go in batches of 1000, and the last batch holds what remains.
            if (block.size() == 1000 || i + 1 == count) {
                report.addEntries(block.data(), block.size());
                block.clear();
            }
        }
        auto want = [](std::uint64_t i) {
            return "Character(" + std::string(i % 2 ? "10" : "13") + "):Position(" + std::to_string(i * 41) + ")";
        };
        // The last entry and every 997th entry must read back as their own lines. _exit ends the
        // child at once, 0 meaning success, without running exit handlers.
        bool ordered = report.size() == count && report.line(count - 1) == want(count - 1);
        for (std::uint64_t i = 0; ordered && i < count; i += 997) ordered = report.line(i) == want(i);
        _exit(ordered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "entries were lost or out of order";
}

TEST(FileInfo, PiecesAndAmounts) {
    // Pieces count from 1, with the identifier as the first, and stop at the terminator. A piece
    // past the last is empty, and an empty text still has one piece.
    EXPECT_EQ(segmentPiece("CLM*A1*150~", '*', '~', 1), "CLM");
    EXPECT_EQ(segmentPiece("CLM*A1*150~", '*', '~', 3), "150");
    EXPECT_EQ(segmentPiece("CLM*A1*150~", '*', '~', 4), "");
    EXPECT_EQ(segmentPieceCount("CLM*A1*150", '*'), 3u);
    EXPECT_EQ(segmentPieceCount("", '*'), 1u);
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"150.00", "150.00"},
                 {"", "0.00"},
                 {"abc", "0.00"},
                 {"12abc", "12.00"},
                 {" -3.5", "-3.50"},
                 {"+7", "7.00"},
                 {".25", "0.25"},
                 {"0.005", "0.01"},
                 {"1.23456", "1.23"},
                 {"-0.004", "0.00"},
                 // No amount of the system has more than fourteen digits before the point; more are not counted.
                 {"123456789012345678901", "12345678901234.00"}};
    // Amounts are read from leading blanks and a sign, then digits up to the first other
    // character, and shown with two decimals. Examples: 0.005 gives 0.01, 1.23456 gives 1.23, and
    // -0.004 shows 0.00 with no sign.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(amountText(amountOf(c.text)), c.shown);
    }
}

TEST(FileInfo, SelectingASecondFileShowsOnlyItsReport) {
    TempDir dir;
    const std::string a = dir.write("a.x12", x12File({isaSegment(), "IEA*1*1"}, '*', ':', '~', "\r\n"));
    const std::string b = dir.write("b.x12", x12File({isaSegment(), "IEA*1*1"}, '*', ':', '~', "\n"));
    ScriptPlatform port;
    FileInfoWindow window(dir.path().string());
    port.answerDialog(a).answerDialog(b).answerDialog(std::nullopt);
    ASSERT_TRUE(window.selectFile(port));
    // File a ends both its segments with CR LF, which makes four control characters. File b ends
    // them with a LF alone, at 106 after the ISA and at 115 after the eight bytes of IEA*1*1~.
    EXPECT_EQ(window.info().totals.controlCharacters, 4u);
    ASSERT_TRUE(window.selectFile(port));
    EXPECT_EQ(window.file(), b);
    EXPECT_EQ(window.info().report.text(), "Character(10):Position(106)\r\nCharacter(10):Position(115)\r\n");
    EXPECT_EQ(port.dialogs[0], "open|*.*|Select X12 File|" + dir.path().string());
    // A cancelled dialog leaves the window empty.
    EXPECT_FALSE(window.selectFile(port));
    EXPECT_TRUE(window.info().report.empty());
    EXPECT_TRUE(window.info().tree.children.empty());
}

// Every X12 file of the corpus: the report lists exactly its bytes below 32, and the claim, remittance and set
// counts equal a plain count of the segments split at the file's terminator.
TEST(FileInfo, EveryCorpusFileAgreesWithAPlainCount) {
    // Files are passed by their own path, and every file's report must list exactly the bytes
    // below 32 with their offsets.
    auto files = test::corpusFiles("x12");
    if (files.empty()) GTEST_SKIP() << "shared corpus not found next to the repository; conformance run skipped";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = test::slurp(path);
        ScriptPlatform port;
        FileInformation info = runFileInformation(port, path.string());
        std::string report;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            appendControlCharacter(report, static_cast<unsigned char>(bytes[i]), i);
        ASSERT_EQ(info.report.text(), report);
        const x12::Delims d = toolDelims(path.string());
        std::uint64_t clm = 0, clp = 0, lines = 0;
        std::size_t start = 0, term;
        while ((term = bytes.find(d.term, start)) != std::string::npos) {
            std::string_view seg(bytes.data() + start, term - start);
            // Each segment's first piece is trimmed of white space, so the line break that follows
            // each terminator in many files does not stop an identifier from counting.
            std::string_view id = trim(seg.substr(0, seg.find(d.elem)), kWhiteSpace);
            clm += id == "CLM";
            clp += id == "CLP";
            // SV1, SV2, SV3 and SVC all count as service lines, as in the claim and remittance
            // tests above.
            lines += id == "SV1" || id == "SV2" || id == "SV3" || id == "SVC";
            start = term + 1;
        }
        EXPECT_EQ(info.totals.claims, clm);
        EXPECT_EQ(info.totals.remittances, clp);
        EXPECT_EQ(info.totals.serviceLineCount, lines);
        // The byte total must equal the size of the file as read here.
        EXPECT_EQ(info.totals.bytes, bytes.size());
    }
}

}  // namespace
}  // namespace edi::tools
