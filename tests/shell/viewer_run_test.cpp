#include "shell/viewer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "remit/remit_fixtures.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"

namespace edi::shell {
namespace {

using test::ScriptPlatform;
using test::TempDir;
using test::x12File;

std::vector<std::string> threeSets() {
    std::vector<std::string> s = {test::isaSegment(), "GS*HC*S*R"};
    for (int set = 1; set <= 3; ++set) {
        s.push_back("ST*837*" + std::to_string(set) + "*005010X222A1");
        s.push_back("NM1*41*2*SUB" + std::to_string(set));
        s.push_back("HL*1**20*1");
        s.push_back("HL*2*1*22*0");
        s.push_back("CLM*C" + std::to_string(set) + "*1");
        s.push_back("SE*5*" + std::to_string(set));
    }
    s.push_back("GE*3*1");
    s.push_back("IEA*1*000000001");
    return s;
}

TEST(ViewerRun, SetChoiceOfferedAtMostOncePerSet) {
    TempDir dir;
    std::string file = dir.write("three.x12", x12File(threeSets()));
    ScriptPlatform port;
    port.answerYesNo(true);
    // Each cycle: choose the first set, look at its data view, close it.
    for (int i = 0; i < 3; ++i) {
        port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
            EXPECT_EQ(s.title(), "Select Transaction Set (ST)");
            EXPECT_EQ(s.lineCount(), 3u);
            s.setCurrent(2);
            EXPECT_EQ(p.press(s, "Select Set"), ScreenAction::Close);
        });
        port.onNextScreen([](ScreenModel& s, ScriptPlatform&) {
            // The chosen 837 set opens the claim listing with its one claim.
            EXPECT_EQ(s.title().rfind("View X12 837", 0), 0u) << s.title();
            EXPECT_EQ(s.lineCount(), 1u);
        });
    }
    EXPECT_EQ(runViewer(port, "VXK4R208", dir.path().string(), file), "");
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].question, "Would you like to see the individual batchs?");
    EXPECT_EQ(port.questions[0].title, " Multiple Set Batch File.");
    EXPECT_EQ(port.screens.size(), 6u);
}

TEST(ViewerRun, An835OpensTheRemittanceListing) {
    TempDir dir;
    // One interchange of two 835 sets: merged, the listing shows the claim payments of both, numbered from 1.
    std::string bytes = test::remitFile().substr(3);  // without its byte-order mark
    bytes = bytes.substr(0, bytes.find("ISA", 10));
    const std::string file = dir.write("two-sets.835", bytes);
    ScriptPlatform port;
    port.answerYesNo(false);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform&) {
        EXPECT_EQ(s.title(), "View X12 835 Version 5010");
        ASSERT_EQ(s.lineCount(), 3u);
        EXPECT_EQ(s.line(3), "3 ANN POE                         1 250.00   1 000.00   250.00");
        EXPECT_EQ(s.footer(), "3 claims  Billed = $2600.00   Paid = $1950.00\nPatient Responsibility = $400");
    });
    EXPECT_EQ(runViewer(port, "VXK4R208", dir.path().string(), file), "");
    ASSERT_EQ(port.screens.size(), 1u);
}

TEST(ViewerRun, MergedSetsListEveryClaimAndKeepTheDataViewQuiet) {
    TempDir dir;
    std::string file = dir.write("three.x12", x12File(threeSets()));
    ScriptPlatform port;
    port.answerYesNo(false);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title().rfind("View X12 837", 0), 0u) << s.title();
        EXPECT_EQ(s.lineCount(), 3u);
        // The data view of a merged run shows nothing.
        p.press(s, "View Data");
    });
    runViewer(port, "VXK4R208", dir.path().string(), file);
    EXPECT_EQ(port.screens.size(), 1u);

    // A set type without a screen of its own opens the data view, which a merged run keeps quiet too.
    std::vector<std::string> segs = threeSets();
    for (auto& seg : segs)
        if (seg.rfind("ST*837", 0) == 0) seg.replace(3, 3, "850");
    ScriptPlatform other;
    other.answerYesNo(false);
    runViewer(other, "VXK4R208", dir.path().string(), dir.write("po.x12", x12File(segs)));
    EXPECT_TRUE(other.screens.empty());
}

TEST(ViewerRun, InterchangeChoiceReturnsAfterEachScreenUntilExit) {
    TempDir dir;
    auto one = std::vector<std::string>{
        test::isaSegment('*', ':', "00501", "000000001"), "GS*HC", "ST*837*1", "SE*1*1", "GE*1*1", "IEA*1*000000001"};
    auto two = one;
    two[0] = test::isaSegment('*', ':', "00501", "000000002");
    one.insert(one.end(), two.begin(), two.end());
    std::string file = dir.write("two.x12", x12File(one));
    ScriptPlatform port;
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select Interchange Control Batch (ISA)");
        EXPECT_EQ(s.line(2), "837  000000002  ");
        s.setCurrent(2);
        p.press(s, "Select Batch");
    });
    port.onNextScreen([](ScreenModel& s, ScriptPlatform&) { EXPECT_EQ(s.title().rfind("View X12 837", 0), 0u); });
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select Interchange Control Batch (ISA)");
        p.press(s, "Exit");
    });
    runViewer(port, "VXK4R208", dir.path().string(), file);
    EXPECT_EQ(port.screens.size(), 3u);
}

TEST(ViewerRun, FileDialogAndRefusedFiles) {
    TempDir dir;
    ScriptPlatform port;
    port.answerDialog(std::nullopt);
    EXPECT_EQ(runViewer(port, "VXK4R208", dir.path().string(), "", 1, dir.file("vx.ini")), "");
    EXPECT_EQ(port.dialogs, std::vector<std::string>{"open|*.*|Select X12 File|" + dir.path().string()});

    dir.write("vx.ini", "[X12VIEWER]\r\nsetextension=*.x12\r\n");
    std::string prose = dir.write("prose.txt", "hello");
    ScriptPlatform refused;
    refused.answerDialog(prose).answerYesNo(false);
    EXPECT_EQ(runViewer(refused, "VXK4R208", dir.path().string(), dir.file("gone.x12"), 1, dir.file("vx.ini")),
              prose + " ISA segment is unreadable. This may not be a standard X12 file.");
    EXPECT_EQ(refused.dialogs[0], "open|*.X12|Select X12 File|" + dir.path().string());
}

// What a viewer run shows, in order of kind: the messages, the questions, each screen's title, footer and lines,
// and what the run returned. `answers` are the answers to its questions.
std::vector<std::string> runShowing(const std::string& folder, const std::string& file,
                                    const std::vector<bool>& answers = {}) {
    ScriptPlatform port;
    for (const bool a : answers) port.answerYesNo(a);
    const std::string refused = runViewer(port, "VXK4R208", folder, file);
    std::vector<std::string> out;
    for (const auto& m : port.messages) out.push_back("message|" + m.title + "|" + m.text);
    for (const auto& q : port.questions) out.push_back("question|" + q.question);
    for (const auto& screen : port.screens) {
        out.push_back("screen|" + screen.title + "|" + screen.footer);
        out.insert(out.end(), screen.lines.begin(), screen.lines.end());
    }
    out.push_back("returned|" + refused);
    return out;
}

// The file the program starts with is loaded ahead on another thread: the viewer then shows what it shows without
// it, with the same messages and questions, for files that open at once and for files whose opening speaks or asks.
TEST(ViewerRun, APreloadedFileShowsWhatTheViewerShowsWithoutIt) {
    TempDir dir;
    std::vector<std::string> claims = {test::isaSegment(), "GS*HC*S*R", "ST*837*1*005010X222A1", "NM1*41*2*SUB",
                                       "HL*1**20*1"};
    for (int i = 1; i <= 40; ++i) {
        claims.push_back("HL*" + std::to_string(i + 1) + "*1*22*0");
        claims.push_back("NM1*IL*1*DOE" + std::to_string(i) + "*JANE");
        claims.push_back("CLM*C" + std::to_string(i) + "*" + std::to_string(i) + ".50");
    }
    claims.insert(claims.end(), {"SE*5*1", "GE*1*1", "IEA*1*000000001"});
    const std::string folder = dir.path().string();
    const std::string listed = dir.write("claims.x12", x12File(claims, '*', ':', '~', "\r\n"));
    const std::string three = dir.write("three.x12", x12File(threeSets()));
    const std::string prose = dir.write("prose.txt", "Dear reader, this is no interchange.");
    // Blanks for separators: the viewer warns of missing delimiters and reads on.
    std::string spaced = x12File(claims);
    std::replace(spaced.begin(), spaced.end(), '*', ' ');
    const struct {
        std::string file;
        std::vector<bool> answers;
    } cases[] = {
        {listed, {}},
        {dir.write("marked.x12", "\xEF\xBB\xBF" + x12File(claims, '*', ':', '~', "\n")), {}},
        {three, {false}},
        {three, {true}},
        {prose, {false}},
        {prose, {true, false}},
        {dir.write("empty.x12", ""), {false}},
        {dir.write("spaced.x12", spaced), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " answers " + std::to_string(c.answers.size()));
        const std::vector<std::string> plain = runShowing(folder, c.file, c.answers);
        preloadForViewing(c.file);
        EXPECT_EQ(runShowing(folder, c.file, c.answers), plain);
    }
    EXPECT_EQ(runShowing(folder, listed).size(), 42u);

    // A preload of another file is dropped: the viewer shows the file it runs on.
    preloadForViewing(listed);
    EXPECT_EQ(runShowing(folder, three, {false}), runShowing(folder, three, {false}));
}

// The viewer takes the preloaded store only while the file is as it was when the preload began.
TEST(ViewerRun, APreloadIsTakenOnlyForTheUnchangedFile) {
    TempDir dir;
    auto file837 = [](const std::string& id) {
        return x12File({test::isaSegment(), "GS*HC*S*R", "ST*837*1*005010X222A1", "HL*1**20*1", "HL*2*1*22*0",
                        "CLM*" + id + "*12.50", "SE*5*1", "GE*1*1", "IEA*1*000000001"});
    };
    const std::string folder = dir.path().string();
    const std::string file = dir.write("claim.x12", file837("FIRST"));
    auto listed = [&] {
        std::vector<std::string> all = runShowing(folder, file);
        return std::count_if(all.begin(), all.end(),
                             [](const std::string& l) { return l.find("FIRST") != std::string::npos; }) > 0;
    };
    ASSERT_TRUE(listed());

    // Rewritten after the preload: the viewer reads the new text.
    preloadForViewing(file);
    waitForPreload();
    dir.write("claim.x12", file837("LONGER-SECOND"));
    EXPECT_FALSE(listed());

    // The same size and time of change: the store loaded ahead is the one shown (the file is not read again).
    dir.write("claim.x12", file837("FIRST"));
    const auto changed = std::filesystem::last_write_time(file);
    preloadForViewing(file);
    waitForPreload();
    dir.write("claim.x12", file837("OTHER"));
    std::filesystem::last_write_time(file, changed);
    EXPECT_TRUE(listed());
    EXPECT_FALSE(listed());
}

}  // namespace
}  // namespace edi::shell
