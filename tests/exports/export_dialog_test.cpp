// The export dialog from the output-format question to "Begin", what ends it early, and the logs a run leaves.
#include "exports/export_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "export_fixtures.h"
#include "exports/export_log.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;

// True when `name` is present in the temporary folder; the tests use it to check which log files a
// run leaves behind and which are removed.
bool exists(const TempDir& dir, const char* name) {
    return std::filesystem::exists(dir.file(name));
}

// The screen callbacks are registered in the order the screens are expected, and the save-dialog
// answer is queued before exportDialog runs. The scripted port then plays the whole dialog without
// a user.
TEST(ExportDialog, FromTheOutputFormatToBegin) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    // The XML map of professional claims supplies two fields. SUBFNAME has a catalogue row, so the
    // field screen shows its description; CLAIMID has no row, so it is shown by its name.
    dir.write("vx837p.xml", "<FIELD>SUBFNAME</FIELD><FIELD>CLAIMID</FIELD>");
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    // The first screen is the output-format question; pressing CSV leads to the field screen for
    // CSV.
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Select Format");
        EXPECT_EQ(edi::test::captions(s), (std::vector<std::string>{"CSV", "XML", "Cancel"}));
        p.press(s, "CSV");
    });
    port.onNextScreen([&](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Export Data to CSV");
        EXPECT_EQ(s.heading(), "Export Fields");
        EXPECT_EQ(edi::test::captions(s), (std::vector<std::string>{"Exit", "-", "Begin"}));
        ASSERT_EQ(s.lineCount(), 2u);
        EXPECT_EQ(s.line(1), "Subscriber First Name");
        EXPECT_EQ(s.line(2), "CLAIMID");
        EXPECT_EQ(s.footer(), "Header in file is OFF");
        // The "-" button flips the header flag and returns Refresh, so the same screen is redrawn
        // with the new footer. "Begin" returns Close and starts the run.
        EXPECT_EQ(p.press(s, "-"), ScreenAction::Refresh);
        EXPECT_EQ(s.footer(), "Header in file is ON");
        EXPECT_EQ(p.press(s, "Begin"), ScreenAction::Close);
    });
    // The user picks chosen.csv, although the dialog proposes export.csv in the working folder.
    port.answerDialog(dir.file("chosen.csv"));
    exportDialog(port, request, kExportMode);
    // Because the header is on, the first row holds the mapped field names. Then comes one row per
    // claim, each ending in CR LF: four claims across the two interchanges, with JOHN holding both
    // CLAIM-A and CLAIM-B.
    EXPECT_EQ(TempDir::read(dir.file("chosen.csv")),
              "SUBFNAME,CLAIMID\r\nJOHN,CLAIM-A\r\nJOHN,CLAIM-B\r\nRICHARD,CLAIM-C\r\nEDGAR,CLAIM-D\r\n");
    ASSERT_EQ(port.dialogs.size(), 1u);
    // The recorded dialog joins its kind, filter, title and proposed path with "|".
    EXPECT_EQ(port.dialogs[0], "save|*.csv|Export to File|" + dir.file("export.csv"));
    // True when the given meter event occurred at any point during the run.
    auto opened = [&](const std::string& event) {
        return std::find(port.meterEvents.begin(), port.meterEvents.end(), event) != port.meterEvents.end();
    };
    EXPECT_TRUE(opened("open|Please Wait..|Loading Configuration "));
    EXPECT_TRUE(opened("open|Please Stand By..|Exporting 837"));
    // The meter is closed last, after its final percent of 100.
    EXPECT_EQ(port.meterEvents.back(), "close");
    EXPECT_EQ(port.percents.back(), 100);
    // The logs of the run: export.log stays, the others are folded into it.
    EXPECT_TRUE(exists(dir, "export.log"));
    EXPECT_FALSE(exists(dir, "temp.log"));
    EXPECT_FALSE(exists(dir, "vxmap.log"));
    EXPECT_FALSE(exists(dir, "vxdebug.log"));
}

// One port serves all three runs, so port.screens counts the screens of every run together.
TEST(ExportDialog, WhatEndsItEarly) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    // "Cancel" in the output-format dialog: nothing opens.
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) { p.press(s, "Cancel"); });
    exportDialog(port, request, kExportMode);
    // Only the format screen was shown. The field catalogue was never built, so no map log was
    // started.
    EXPECT_EQ(port.screens.size(), 1u);
    EXPECT_FALSE(exists(dir, "vxmap.log"));
    // "Exit" closes the dialog without a run.
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) { p.press(s, "XML"); });
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "Export Data to XML");
        // Without a map for XML, the built-in professional list of 164 names fills the field
        // screen.
        EXPECT_EQ(s.lineCount(), 164u);
        EXPECT_EQ(p.press(s, "Exit"), ScreenAction::Close);
    });
    exportDialog(port, request, kExportMode);
    // Exit leaves no export log because no run started.
    EXPECT_FALSE(exists(dir, "export.log"));

    // A store without subscribers and claim payments: nothing opens at all.
    const std::string empty = dir.write(
        "empty.x12", edi::test::x12File({edi::test::isaSegment(), "GS*HC*S*R*20240105*1200*1*X*005010X222A1",
                                         "ST*837*0001*005010X222A1", "SE*2*0001", "GE*1*1", "IEA*1*000000001"},
                                        '*', ':', '~', "\n"));
    // This store holds only the envelope and an empty transaction set.
    test::Loaded none = test::loadForExport(port, empty);
    exportDialog(port, test::requestFor(none, empty, dir.path().string()), kExportMode);
    exportDialog(port, test::requestFor(none, empty, dir.path().string()), kFieldSelectMode);
    // Neither mode adds a screen for the empty store, so the count stays at the three shown
    // earlier.
    EXPECT_EQ(port.screens.size(), 3u);
}

// The button dispatch is called directly with a fixed state: export mode, kind "A", the single
// field CLAIMID and no header. The screens are skipped.
TEST(ExportDialog, ACancelledFileDialogOrAKeptFileWritesNothingButTheLog) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    const Catalogue catalogue = fieldCatalogue("837", request.folder);
    const std::vector<std::string> fields = {"CLAIMID"};
    const DialogState state{kExportMode, "A", catalogue, fields, false};

    // With no path returned from the save dialog, the run has an empty destination. The log still
    // names the loaded file, with an empty "File Created" entry and no file type line.
    port.answerDialog(std::nullopt);
    Dispatched cancelled = dispatchExportButton(port, request, state, ExportScreen::Begin);
    EXPECT_TRUE(cancelled.run->destination.empty());
    const std::string log = TempDir::read(dir.file("export.log"));
    EXPECT_NE(log.find(" File Loaded " + file + "\r\n File Created \r\nEnded   "), std::string::npos) << log;
    EXPECT_EQ(log.find("File Type"), std::string::npos);

    // The destination already exists, so a yes/no question defaulting to No is asked. Answering No
    // leaves the file untouched and reports nothing written.
    const std::string kept = dir.write("kept.csv", "keep me");
    port.answerDialog(kept).answerYesNo(false);
    Dispatched no = dispatchExportButton(port, request, state, ExportScreen::Begin);
    EXPECT_FALSE(no.run->written);
    EXPECT_EQ(TempDir::read(kept), "keep me");
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].title, "Overwite File?");
    EXPECT_EQ(port.questions[0].question, kept + " already exists. Overwrite it?");
    EXPECT_FALSE(port.questions[0].defaultYes);

    // Answering Yes overwrites the file: one field and no header give one CLAIMID per line.
    port.answerDialog(kept).answerYesNo(true);
    Dispatched yes = dispatchExportButton(port, request, state, ExportScreen::Begin);
    EXPECT_TRUE(yes.run->written);
    EXPECT_EQ(TempDir::read(kept), "CLAIM-A\r\nCLAIM-B\r\nCLAIM-C\r\nCLAIM-D\r\n");
}

// Checks the export log byte for byte, with DEBUG=ON in vx.ini and a debug log left over from an
// earlier run.
TEST(ExportDialog, TheExportLogOfARun) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    dir.write("vx.ini", "DEBUG=ON\r\n");
    dir.write("vxdebug.log", "a debug log of an earlier run");
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    // The product code appears in the log heading.
    request.productCode = "VXTEST";
    const Catalogue catalogue = fieldCatalogue("837", request.folder);
    const std::vector<std::string> fields = exportFieldList(port, "837", "PROFESSIONAL", catalogue, request.folder);
    port.answerDialog(dir.file("out.csv"));
    dispatchExportButton(port, request, DialogState{kExportMode, "A", catalogue, fields, false}, ExportScreen::Begin);

    // The log shows the working folder without its first character.
    const std::string folder = dir.path().string().substr(1);
    // The heading appears twice at the top of the expected log.
    const std::string heading = "Velm Software Model VXTEST X12 Export Log\r\n";
    // The expected log has four parts in order. First the run header, versions, counts, files and
    // end time, then the working folder. Next the map log, appended after "Map Log Data.". Last
    // comes this run's debug log, whose text replaced the earlier one, followed by a final byte
    // 26.
    const std::string expected =
        heading + heading + "Started 01/02/2026  03:04:05\r\n" + "Parser Version Number :  1.22C-01\r\n" +
        "   Sub Version Number :  1.23B-22\r\n" + "     Operating System : " + operatingSystemText() + "\r\n" +
        "     Compiler Version : " + compilerText() + "\r\n\r\n" + " File Type = 837 \r\n" + " Claim Count = 3\r\n" +
        " File Loaded " + file + "\r\n" + " File Created " + dir.file("out.csv") + "\r\n" +
        "Ended   01/02/2026  03:04:05\r\n" + "Current Operating Directory:\r\n" + "   " + folder + "\r\n\r\n" +
        "\r\nMap Log Data.\r\n" + "XOA = 1\r\nTXOA = 1\r\n01/02/202603:04:05 - Loading Configuration \r\n" +
        "Mapping File Not Found. Using Default System Map PROFESSIONAL\r\n" + "\r\n" + "\r\n\r\n" +
        "Velm Software Model Export Debug Log\r\n" + "Started   01/02/2026  03:04:05\r\n\r\n" +
        " - XFunction=         1\r\n" + " - XType=837\r\n" + "Ended   01/02/2026  03:04:05\r\n\r\n" + "\x1a";
    EXPECT_EQ(TempDir::read(dir.file("export.log")), expected);
    EXPECT_FALSE(exists(dir, "temp.log"));
    EXPECT_FALSE(exists(dir, "vxmap.log"));
    // The debug log of this run stays beside the export log until the next run starts.
    EXPECT_EQ(
        TempDir::read(dir.file("vxdebug.log")),
        "Velm Software Model Export Debug Log\r\nStarted   01/02/2026  03:04:05\r\n\r\n - XFunction=         1\r\n"
        " - XType=837\r\nEnded   01/02/2026  03:04:05\r\n\r\n\x1a");

    // Without a map log and a debug log the export log says so.
    dir.write("vx.ini", "");
    // For the second run vx.ini is empty and out.csv already exists, so Yes is queued for the
    // overwrite question.
    port.answerDialog(dir.file("out.csv")).answerYesNo(true);
    dispatchExportButton(port, request, DialogState{kExportMode, "A", catalogue, fields, false}, ExportScreen::Begin);
    const std::string second = TempDir::read(dir.file("export.log"));
    // With neither a map log nor a debug log, the log ends right after the folder line with "No
    // Map Log Available.".
    EXPECT_NE(second.find("   " + folder + "\r\n\r\n\r\nNo Map Log Available.\r\n\x1a"), std::string::npos) << second;
}

// toggleHeader flips the flag in place, so two toggles bring it back to false.
TEST(ExportDialog, HeaderToggle) {
    bool header = false;
    EXPECT_EQ(headerFlagLabel(header), "Header in file is OFF");
    toggleHeader(header);
    EXPECT_EQ(headerFlagLabel(header), "Header in file is ON");
    toggleHeader(header);
    EXPECT_FALSE(header);
}

}  // namespace
}  // namespace edi::exports
