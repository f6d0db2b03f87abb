// edi-tool end to end: output formats, escaping, messages on standard error and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "tool_run.h"

namespace edi {
namespace {

const std::string kHeader =
    "row\tseg_id\tlevel\tloop_id\tset_item\tseg_pos\tfile_item\tichg_item\tprovider_no\tseg_text\n";

TEST(EdiTool, StorePrintsEveryRowWithEscapes) {
    test::TempDir dir;
    std::string file =
        dir.write("a.x12", test::x12File({test::isaSegment(), "GS*HC*S*R", "ST*837*1", "NM1*41*2*A\\B\tC", "HL*1**20*1",
                                          "HL*2*1*22*0", "SE*4*1", "GE*1*1", "IEA*1*1"},
                                         '*', ':', '~', "\r\n"));
    ToolRun r = tool(dir, "store '" + file + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.substr(0, kHeader.size()), kHeader);
    EXPECT_NE(r.out.find("\n4\tNM1\t3\t1000A\t\t\t\t\t0\t\\r\\nNM1*41*2*A\\\\B\\tC\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n6\tHL\t3\t---------\t1\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n9\tIEA\t1\t\t\t\t\t\t\t\\r\\nIEA*1*1\n"), std::string::npos) << r.out;

    ToolRun merged = tool(dir, "store --merge '" + file + "'");
    EXPECT_EQ(merged.status, 0);
    ToolRun set = tool(dir, "store --set 1 '" + file + "'");
    EXPECT_EQ(set.status, 0);
    EXPECT_NE(set.out.find("\n3\tST\t3\t\t0\t"), std::string::npos) << set.out;
    ToolRun main = tool(dir, "store --main '" + file + "'");
    EXPECT_NE(main.out.find("\n6\tHL\t3\t---------\t1\t"), std::string::npos) << main.out;
}

TEST(EdiTool, QueriesOfTheDefaultLoad) {
    test::TempDir dir;
    std::string file = dir.write("c.x12", test::x12File(test::claims837(2, 5)));
    ToolRun counts = tool(dir, "counts '" + file + "'");
    EXPECT_EQ(counts.out, "isa=1 st=1 hl22=5 nm185=2 hl20=2\n");
    EXPECT_EQ(counts.status, 0);
    ToolRun index = tool(dir, "index '" + file + "' 1");
    EXPECT_EQ(index.out, "10 16 22 30 36\n");
    ToolRun envelope = tool(dir, "envelope '" + file + "' 1 4 ISA");
    EXPECT_EQ(envelope.out, "5010\n");
    ToolRun absent = tool(dir, "envelope '" + file + "' 2 1 ST");
    EXPECT_EQ(absent.out, "\n");
}

TEST(EdiTool, ViewModesAndTextForms) {
    test::TempDir dir;
    std::string file = dir.write(
        "v.x12", test::x12File({test::isaSegment(), "GS*HC", "ST*837*1", "HL*1**20*1", "SE*2*1", "GE*1*1", "IEA*1*1"},
                               '*', ':', '~', "\n"));
    ToolRun two = tool(dir, "view '" + file + "'");
    EXPECT_EQ(two.status, 0);
    // The line break after each terminator is not shown as part of the next segment.
    EXPECT_NE(two.out.find("\n     1> - ST*837*1\n"), std::string::npos) << two.out;
    ToolRun one = tool(dir, "view '" + file + "' --mode 1");
    EXPECT_NE(one.out.find("\n     2>------------ HL*1**20*1\n"), std::string::npos) << one.out;
    ToolRun text = tool(dir, "view '" + file + "' --mode 100");
    EXPECT_NE(text.out.find("\r\n     1> - ST*837*1\r\n     2> - HL*1**20*1\r\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("IEA"), std::string::npos);
    EXPECT_EQ(tool(dir, "view '" + file + "' --mode 7").status, 2);
}

TEST(EdiTool, ExitCodesAndMessages) {
    test::TempDir dir;
    std::string missing = dir.file("missing.x12");
    struct Case {
        std::string args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        // A file that cannot be read ends the command after the loader's message; --force prints what the load
        // gives, and the exit status still says the file was not read.
        {"store '" + missing + "'", 1, "", missing + " File Not Found (1)\n"},
        {"store --force '" + missing + "'", 1, kHeader, missing + " File Not Found (1)\n"},
        {"store --main --force '" + missing + "'", 1, kHeader + "1\t\t\t\t\t\t\t\t\t\n",
         missing + " File Not Found (1)\n"},
        {"store '" + dir.path().string() + "'", 1, "", dir.path().string() + " is a directory, not a file.\n"},
        {"counts '" + missing + "'", 1, "", missing + " File Not Found (1)\n"},
        {"counts --force '" + missing + "'", 1, "isa=0 st=0 hl22=0 nm185=0 hl20=0\n",
         missing + " File Not Found (1)\n"},
        // A readable file that is not X12 is named and refused, unless --force asks to go on.
        {"store '" + dir.write("empty", "") + "'", 1, "",
         "edi-tool store: " + dir.file("empty") + " is empty: not an X12 file (--force goes on)\n"},
        {"store --force '" + dir.file("empty") + "'", 0, kHeader, ""},
        {"store", 2, "", ""},
        {"store --set x f", 2, "", ""},
        {"store --set 1 --merge f", 2, "", ""},
        {"index f 4", 2, "", ""},
        {"envelope f 1", 2, "", ""},
        {"frobnicate", 2, "", ""},
        {"", 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun r = tool(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        if (c.status != 2) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_NE(r.err, "");
        }
    }
    for (const char* help :
         {"--help", "store --help", "envelope --help", "index --help", "counts --help", "view --help"}) {
        SCOPED_TRACE(help);
        ToolRun r = tool(dir, help);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Usage: edi-tool"), std::string::npos);
    }
}

TEST(EdiTool, EveryLoadingCommandRefusesAFileThatIsNotX12) {
    // Each input is readable but holds no interchange; every command that loads an X12 file names it on standard
    // error and exits 1, and prints nothing. With --force the command goes on (exit 0) as the desktop's "continue".
    test::TempDir dir;
    std::string random(1 << 20, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : random) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
        if (c == 'I' || c == 'i') c = 'J';  // never an ISA by chance (the utility tab's load looks for one)
    }
    const std::string isa = test::isaSegment() + "~";
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("ISA*00*          *00*")) utf16 += std::string{c, '\0'};
    struct Input {
        const char* name;
        std::string bytes;
        std::string message;  // after "edi-tool CMD: ", or the loader's own message of a refused text
    } inputs[] = {
        {"empty", "", " is empty: not an X12 file"},
        {"text", "Dear billing office,\r\nplease find our claims attached.\r\n", "no ISA segment at the start of "},
        {"random", random, "no ISA segment at the start of "},
        {"nul bytes", std::string(4096, '\0'), " is not loaded: its segment terminator (byte 0) occurs 4096 times"},
        {"utf16", utf16, "no ISA segment at the start of "},
        {"short isa", isa.substr(0, 60), " ends within its ISA header"},
    };
    const std::vector<std::string> commands = {
        "store",      "counts", "index {} 1", "envelope {} 1 1 ST", "view {}",   "field {} CLAIMID", "listing {}",
        "claim {} 1", "ack {}", "message {}", "field277 {} STATUS", "status {}", "field271 {} NAME", "eligibility {}"};
    for (const auto& in : inputs) {
        const std::string file = dir.write(std::string(in.name) + ".x12", in.bytes);
        for (std::string command : commands) {
            if (command.find("{}") == std::string::npos) command += " {}";
            const std::string verb = command.substr(0, command.find(' '));
            const std::string args = command.replace(command.find("{}"), 2, "'" + file + "'");
            SCOPED_TRACE(std::string(in.name) + ": " + args);
            ToolRun r = tool(dir, args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            if (in.message.find("is not loaded") == std::string::npos) {
                EXPECT_EQ(r.err.rfind("edi-tool " + verb + ": ", 0), 0u) << r.err;
            }
            EXPECT_NE(r.err.find(in.message), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        }
    }
    // Forced, a listing of such a file is what the system makes of it, and the run succeeds.
    const std::string empty = dir.file("empty.x12");
    for (const char* forced : {"counts --force", "listing --force", "status --force", "eligibility --force"}) {
        SCOPED_TRACE(forced);
        EXPECT_EQ(tool(dir, std::string(forced) + " '" + empty + "'").status, 0);
    }
}

TEST(EdiTool, AReportNeverReplacesItsInputOrANodeThatIsNotAFile) {
    test::TempDir dir;
    const std::string bytes = test::x12File(test::claims837(1, 2), '*', ':', '~', "\r\n");
    const std::string file = dir.write("c.x12", bytes);
    std::filesystem::create_symlink(file, dir.file("link.x12"));
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"listing '" + file + "' --out '" + file + "'", "is the input file"},
        {"listing '" + file + "' --out '" + (dir.path() / "." / "c.x12").string() + "'", "is the input file"},
        {"claim '" + file + "' 1 --out '" + dir.file("link.x12") + "'", "is the input file"},
        {"view '" + file + "' --out /dev/full", "is not a regular file"},
        {"listing '" + file + "' --out '" + dir.path().string() + "'", "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun r = tool(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(test::TempDir::read(file), bytes);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.x12")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define EDI_UNDER_ASAN 0
#elif defined(__SANITIZE_ADDRESS__)
#define EDI_UNDER_ASAN 1
#elif __has_feature(address_sanitizer)
#define EDI_UNDER_ASAN 1
#else
#define EDI_UNDER_ASAN 0
#endif

TEST(EdiTool, TextsOfOneRepeatedByteEndWithAMessageUnderAMemoryLimit) {
    // Under a 1 GiB address-space limit, 64 MiB of zeros or of one letter would need some 3.6 GiB of rows: the load
    // refuses them with a message and exit 1, never a signal. (AddressSanitizer reserves more than the limit.)
    if (EDI_UNDER_ASAN) GTEST_SKIP() << "an address-space limit does not apply under AddressSanitizer";
    test::TempDir dir;
    for (char byte : {'\0', 'A'}) {
        SCOPED_TRACE(static_cast<int>(byte));
        const std::string file = dir.write("repeated.x12", std::string(64u << 20, byte));
        for (const char* command : {"counts", "listing", "view"}) {
            const std::string cmd = "ulimit -v 1048576; '" + std::string(EDI_TOOL_PATH) + "' " + command + " '" + file +
                                    "' >/dev/null 2>'" + dir.file("err") + "'";
            const int rc = std::system(cmd.c_str());
            ASSERT_TRUE(WIFEXITED(rc));
            EXPECT_EQ(WEXITSTATUS(rc), 1) << command;
            EXPECT_NE(test::TempDir::read(dir.file("err")).find("is not loaded: its segment terminator"),
                      std::string::npos)
                << command;
        }
    }
}

TEST(EdiTool, AFailedWriteIsReportedAndFailsTheRun) {
    test::TempDir dir;
    const std::string file = dir.write("c.x12", test::x12File(test::claims837(1, 40), '*', ':', '~', "\r\n"));
    const std::string q = "'" + file + "'";
    if (std::filesystem::exists("/dev/full")) {
        // A full disk behind standard output: small outputs fail when flushed, large ones while written.
        struct Case {
            std::string args, command;
        } cases[] = {
            {"listing " + q + " --mode 100", "listing"},
            {"listing " + q + " --mode 200", "listing"},
            {"claim " + q + " 1 --mode 101", "claim"},
            {"view " + q + " --mode 102", "view"},
            {"view " + q + " --mode 1", "view"},
            {"counts " + q, "counts"},
            {"store " + q, "store"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.args);
            ToolRun r = tool(dir, c.args, "/dev/full");
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err,
                      "edi-tool " + c.command + ": cannot write standard output: " + std::strerror(ENOSPC) + "\n");
        }
    }

    // --out into a folder that does not exist: nothing is created, the message names the path.
    const std::string lost = dir.file("no-such-folder/report.txt");
    for (const std::string& args :
         {"listing " + q + " --mode 101 --out '" + lost + "'", "claim " + q + " 2 --mode 100 --out '" + lost + "'",
          "view " + q + " --mode 2 --out '" + lost + "'"}) {
        SCOPED_TRACE(args);
        ToolRun r = tool(dir, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cannot write " + lost + ": " + std::strerror(ENOENT) + "\n"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
    }

    // --out over an existing file replaces it with the whole report, the same bytes as on standard output.
    const std::string report = dir.write("report.txt", "an older report");
    ToolRun toFile = tool(dir, "listing " + q + " --mode 100 --out '" + report + "'");
    ToolRun toStdout = tool(dir, "listing " + q + " --mode 100");
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(test::TempDir::read(report), toStdout.out);
    EXPECT_EQ(toStdout.out.substr(0, 26), "X12 837 Claims Report.\r\n\r\n");
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 4u) << "c.x12, report.txt, stdout and stderr; no temporary file is left";
    ToolRun view = tool(dir, "view " + q + " --mode 101 --out '" + report + "'");
    EXPECT_EQ(view.status, 0);
    EXPECT_EQ(test::TempDir::read(report), tool(dir, "view " + q + " --mode 101").out);
}

}  // namespace
// Arguments are checked against each command's declaration: numbers out of range (a loop counter must never see
// 2^63 - 1), values not allowed, options that exclude each other, words of no option; each is exit 2 with a message
// that names the fault, and nothing runs.
TEST(EdiTool, ArgumentsOutsideTheDeclarationAreRefused) {
    test::TempDir dir;
    std::string file = dir.write("f.x12", test::x12File(test::claims837(1, 1), '*', ':', '~', "\n"));
    struct Case {
        std::string args, message;
    } cases[] = {
        {"field --item 9223372036854775807 '" + file + "' CLAIMID", "--item"},
        {"field --occ 0 '" + file + "' CLAIMID", "--occ"},
        {"field --item 99999999999999999999999 '" + file + "' CLAIMID", "--item"},
        {"claim '" + file + "' 9223372036854775807", "ITEM"},
        {"listing '" + file + "' --mode 7", "--mode"},
        {"listing '" + file + "' --mode 103", "--out"},
        {"store --set 1 --merge '" + file + "'", "excludes"},
        {"store --colour '" + file + "'", "--colour"},
        {"index '" + file + "' 4", "FIELD"},
        {"envelope '" + file + "' 1 1 GS", "ANCHOR"},
        {"counts", "FILE"},
        {"field --list '" + file + "'", "--list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = tool(dir, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(EdiTool, HelpIsWrittenFromTheDeclaration) {
    test::TempDir dir;
    ToolRun help = tool(dir, "listing --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: edi-tool listing FILE [--mode 100|101|102|103|200] [--out PATH] [--force]\n", 0),
              0u)
        << help.out;
    for (const char* part : {"\nArguments:\n  FILE", "\nOptions:\n  --mode MODE", "(default 100)", "--out PATH"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    ToolRun store = tool(dir, "store --help");
    EXPECT_NE(store.out.find("[--main | --interchange K | --set K | --merge]"), std::string::npos) << store.out;
}

// A corpus file saved with a byte-order mark loads like any other: its claim is counted and listed.
TEST(EdiTool, ACorpusFileWithAByteOrderMarkLoads) {
    const std::string file = std::string(EDI_CORPUS_DIR) + "/x12/837I/cybx12__InstitutionalClaim1.txt";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "shared corpus not found; skipped";
    test::TempDir dir;
    ASSERT_EQ(test::TempDir::read(file).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(tool(dir, "counts '" + file + "'").out, "isa=1 st=1 hl22=1 nm185=1 hl20=1\n");
    ToolRun listing = tool(dir, "listing '" + file + "' --mode 200");
    EXPECT_EQ(listing.status, 0);
    EXPECT_NE(listing.out.find("DOE JOHN"), std::string::npos) << listing.out;
    ToolRun field = tool(dir, "field '" + file + "' CLAIMID");
    EXPECT_EQ(field.out, "1\t1\tCLAIMID\t201\t756048Q\n");
}

}  // namespace edi
