// The screens of acknowledgements, text messages, claim status and eligibility as the viewer reaches them through
// the set-type registry, the claim listing's "Load 997/999" through the registry of named actions, and every such
// file of the shared corpus through its screen and its edi-tool command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/set_types.h"
#include "shell/viewer_run.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/named_actions.h"
#include "x12/reader.h"
#include "x12/set_screens.h"

namespace edi::shell {
namespace {

using test::ScriptPlatform;
using test::TempDir;

std::vector<std::string> claims837() {
    return {test::isaSegment(),
            "GS*HC*S*R*20261213*1200*4711*X*005010X222A1",
            "ST*837*0001*005010X222A1",
            "BHT*0019*00*1*20261213*1200*CH",
            "NM1*41*2*SUBMITTER*****46*111",
            "HL*1**20*1",
            "NM1*85*2*PROVIDER*****XX*1234567893",
            "HL*2*1*22*0",
            "SBR*P*18*******MB",
            "NM1*IL*1*DOE*JOHN****MI*ID1",
            "CLM*C1*100***11:B:1*Y*A*Y*Y",
            "HL*3*1*22*0",
            "SBR*P*18*******MB",
            "NM1*IL*1*ROE*JANE****MI*ID2",
            "CLM*C2*50***11:B:1*Y*A*Y*Y",
            "SE*14*0001",
            "GE*1*4711",
            "IEA*1*000000001"};
}

// The 999 is prefixed with a UTF-8 byte order mark, so loading it has to cope with one. It answers
// group 4711, reports an error on the CLM at segment position 13 and names claim C2 in its CTX.
std::string ack999() {
    return "\xEF\xBB\xBF" +
           test::x12File({test::isaSegment(), "GS*FA*R*S*20261213*1200*9*X*005010X231A1", "ST*999*0001*005010X231A1",
                          "AK1*HC*4711*005010X222A1", "AK2*837*0001*005010X222A1", "IK3*CLM*13*2300*8", "CTX*CLM01:C2",
                          "IK4*2*782*5", "IK5*R*5", "AK9*R*1*1*0", "SE*8*0001", "GE*1*9", "IEA*1*000000001"},
                         '*', ':', '~', "\r\n");
}

// registerSetTypes must run before the action lookup so the named acknowledgement action is in the
// registry. The first dialog answer cancels, which keeps the footer. The second supplies the 999,
// after which the listing row of each claim carries its own result.
TEST(LoadAcknowledgement, TheClaimListingReachesTheReconciliationByName) {
    registerSetTypes();
    ASSERT_NE(x12::storeAction(x12::kLoadAcknowledgement), nullptr);
    TempDir dir;
    const std::string file = dir.write("claims.837", test::x12File(claims837(), '*', ':', '~', "\r\n"));
    const std::string ack = dir.write("claims.999", ack999());
    ScriptPlatform port;
    port.answerDialog(std::nullopt).answerDialog(ack);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.footer(), "2 claims with a total of $150.00");
        // Cancelled: nothing changes.
        EXPECT_EQ(p.press(s, "Load 997/999"), ScreenAction::Stay);
        EXPECT_EQ(s.footer(), "2 claims with a total of $150.00");
        EXPECT_EQ(p.press(s, "Load 997/999"), ScreenAction::Refresh);
        EXPECT_EQ(s.footer(), "One or more segments in error");
        EXPECT_EQ(s.line(1), "1     P DOE JOHN " + std::string(21, ' ') + "No Errors Noted ");
        EXPECT_EQ(s.line(2), "2     P ROE JANE " + std::string(21, ' ') + "Segment/Element Error ");
        // The segment data view marks the noted row.
        p.onNextScreen([](ScreenModel& screen, ScriptPlatform& q) {
            auto& view = dynamic_cast<x12::DataView&>(screen);
            std::size_t marked = 0;
            for (int i = 0; i < 5; ++i) {
                q.press(view, "Change View");
                if (view.mode() == 3) {
                    EXPECT_EQ(view.line(15), "    13> - CLM Segment has data element errors CLM01 C2");
                } else if (view.mode() == 4) {
                    EXPECT_EQ(view.line(15), "    13> - CLM Data element too long");
                }
                if (view.mode() != 1) continue;
                for (std::size_t r = 1; r <= view.lineCount(); ++r) {
                    const std::string line = view.line(r);
                    if (!line.starts_with("**")) continue;
                    ++marked;
                    EXPECT_NE(line.find("CLM*C2"), std::string::npos) << line;
                }
            }
            EXPECT_EQ(marked, 1u);
        });
        p.press(s, "View Data");
    });
    // An empty result is taken as a clean run. The second of the two dialogs is the
    // acknowledgement file picker.
    EXPECT_EQ(runViewer(port, "VXK4R208", dir.path().string(), file), "");
    ASSERT_EQ(port.dialogs.size(), 2u);
    EXPECT_NE(port.dialogs[1].find("Select 997 File"), std::string::npos);
}

// Each body is wrapped in the same ISA/GS and GE/IEA envelope. The viewer must open exactly one
// screen with the title registered for that set type. The 864 title is only the prefix "View X12
// ".
TEST(SetTypeScreens, TheViewerOpensEachFeaturesScreen) {
    struct Case {
        const char* name;
        std::vector<std::string> body;
        const char* title;
    };
    const Case cases[] = {
        {"997", {"ST*997*0001", "AK1*HC*1", "AK9*A*1*1*1", "SE*4*0001"}, "997/999 Acknowledgement"},
        {"999", {"ST*999*0001", "AK1*HC*1", "AK9*A*1*1*1", "SE*4*0001"}, "997/999 Acknowledgement"},
        {"864", {"ST*864*0001", "MIT*1*TITLE", "MSG*TEXT", "SE*4*0001"}, "View X12 "},
        {"277", {"ST*277*0001", "HL*1**20*1", "HL*2*1*22*0", "NM1*IL*1*DOE*JOHN", "SE*5*0001"}, "View X12 277"},
        {"270", {"ST*270*0001", "HL*1**20*1", "SE*3*0001"}, "View X12 270"},
        {"271", {"ST*271*0001", "HL*1**20*1", "AAA*N**42*C", "SE*4*0001"}, "View X12 271"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> segs = {test::isaSegment(), "GS*XX*S*R*20261213*1200*1*X*005010"};
        segs.insert(segs.end(), c.body.begin(), c.body.end());
        segs.insert(segs.end(), {"GE*1*1", "IEA*1*000000001"});
        const std::string file = dir.write("set.x12", test::x12File(segs, '*', ':', '~', "\n"));
        ScriptPlatform port;
        EXPECT_EQ(runViewer(port, "VXK4R208", dir.path().string(), file), "");
        ASSERT_EQ(port.screens.size(), 1u);
        EXPECT_EQ(port.screens[0].title, c.title);
    }
}

// ---- the shared corpus

std::vector<std::filesystem::path> corpusFiles(std::initializer_list<const char*> folders) {
    // A missing folder sets ec, and the iterator then yields nothing, so absent folders are
    // skipped rather than thrown. Sorting fixes the order of the corpus files from run to run.
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    std::error_code ec;
    for (const char* folder : folders)
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Paths are single-quoted for the shell. Output goes to out.txt and err.txt in the temporary
// directory, and stdin is /dev/null so the tool cannot wait for input. The raw status from
// std::system is returned, which is why callers shift by 8 to read the exit code.
int runTool(const std::string& args, const TempDir& dir) {
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    const std::string cmd =
        std::string("'") + EDI_TOOL_PATH + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    return std::system(cmd.c_str());
}

TEST(Corpus, EveryAcknowledgementStatusAndEligibilityFileThroughItsScreenAndCommand) {
    const auto files = corpusFiles({"997", "999", "TA1", "277", "277CA", "270", "271"});
    if (files.empty()) GTEST_SKIP() << "the shared corpus is not here (" << EDI_CORPUS_DIR << ")";
    registerSetTypes();
    TempDir dir;
    std::size_t opened = 0;
    // A file whose type has no registered screens is skipped entirely. The callback counts each
    // screen opened, and at least half of the corpus files must reach one.
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::string folder = path.parent_path().filename().string();
        ScriptPlatform port;
        const x12::SegmentStore store = x12::loadX12(port, path.string(), x12::findIsaOffset(port, path.string()));
        x12::ViewerContext context;
        context.file = path.string();
        context.delims = store.delims();
        // The screen gets its own copy of the store through context.store. listLines and detail
        // below read the original.
        x12::SegmentStore shown = store;
        context.store = &shown;
        context.itemIndex = x12::buildItemIndex(store, 1);
        // A TA1 alone has no set: it is shown as an acknowledgement.
        const std::string type = x12::envelopeValue(store, 1, 1, "ST");
        context.type = type.empty() || folder == "TA1" ? "997" : type;
        const x12::SetTypeScreens* screens = x12::setTypeScreens(context.type);
        if (!screens) continue;
        port.onNextScreen([&](ScreenModel& s, ScriptPlatform& p) {
            ++opened;
            // Every line, and the first item's own screen where there is one.
            for (std::size_t i = 1; i <= std::min<std::size_t>(s.lineCount(), 2000); ++i) (void)s.line(i);
            (void)s.caption();
            for (const ScreenButton& b : s.buttons())
                if (b.caption == "Select") p.press(s, "Select");
        });
        screens->open(port, context);
        if (screens->listLines) {
            const std::vector<std::string> lines = screens->listLines(store, context.itemIndex);
            if (!lines.empty() && screens->detail) (void)screens->detail(port, store, context.itemIndex, 1);
        }
        const std::string quoted = "'" + path.string() + "'";
        const std::string command = folder == "277" || folder == "277CA" ? "status"
                                    : folder == "270" || folder == "271" ? "eligibility"
                                                                         : "ack";
        EXPECT_EQ(runTool(command + " " + quoted, dir), 0) << command;
        if (command == "status") {
            // Item-level status and eligibility runs may exit with any code up to 2. The field
            // commands must exit 0.
            EXPECT_EQ(runTool("status --item 1 " + quoted, dir) >> 8 <= 2, true);
            EXPECT_EQ(runTool("field277 " + quoted + " SUBLNAME CLAIMSTATUS1 SERVICELINEAMT1", dir), 0);
        } else if (command == "eligibility") {
            EXPECT_EQ(runTool("eligibility --item 1 --mode 100 " + quoted, dir) >> 8 <= 2, true);
            EXPECT_EQ(runTool("field271 " + quoted + " SUBLNAME INFORMATIONRECEIVERNAME AMOUNT1", dir), 0);
        }
    }
    EXPECT_GT(opened, files.size() / 2);
}

// The multi-interchange file is reconciled with its 997 by the tool. The check needs exactly one
// summary line on stdout and no not-found message on stderr.
TEST(Corpus, TheMultipleInterchangeFileWithIts997) {
    const std::filesystem::path root = std::filesystem::path(EDI_CORPUS_DIR) / "x12";
    const std::filesystem::path x12 = root / "mixed" / "pyx12__mult_isa.txt",
                                ack = root / "997" / "pyx12__mult_isa.997.base";
    if (!std::filesystem::exists(x12) || !std::filesystem::exists(ack))
        GTEST_SKIP() << "the shared corpus is not here (" << EDI_CORPUS_DIR << ")";
    TempDir dir;
    ASSERT_EQ(runTool("reconcile '" + x12.string() + "' '" + ack.string() + "'", dir), 0);
    std::ifstream in(dir.file("out.txt"));
    std::stringstream text;
    text << in.rdbuf();
    // The file's last group (GS06 383880001) is answered by the 997: no not-found message, and the summary of its
    // last AK5.
    EXPECT_EQ(text.str(), "One or more segments in error\n");
    std::ifstream err(dir.file("err.txt"));
    std::stringstream errText;
    errText << err.rdbuf();
    EXPECT_EQ(errText.str().find("was not found"), std::string::npos);
}

}  // namespace
}  // namespace edi::shell
