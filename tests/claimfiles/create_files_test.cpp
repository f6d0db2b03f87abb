// The create buttons of the item views: the proposed name in the working folder, the file dialog, the overwrite
// question, the destinations that are never replaced, and the file written whole with one byte 26 at its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "claimfile_fixtures.h"
#include "claimfiles/claim_extract.h"
#include "claims/claim_fixtures.h"
#include "claims/claim_view.h"
#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "remit/remit_fixtures.h"

namespace edi::claimfiles::test {
namespace {

namespace fs = std::filesystem;
using edi::test::ScriptPlatform;
using edi::test::TempDir;
using edi::test::x12File;

// Runs a test in the loaded file's folder as the working directory, as the desktop program runs in its folder.
struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const TempDir& dir) { fs::current_path(dir.path()); }
    ~InFolder() { fs::current_path(before); }
};

// A loaded 837 with the claim view of one item open in the main window's mode.
struct ClaimViewFixture {
    std::unique_ptr<LoadedFile> file;
    InFolder here;
    claims::ClaimData data;
    claims::ClaimViewScreen screen;
    ClaimViewFixture(const std::vector<std::string>& segments, std::int64_t item)
        : file(loadAsTab(x12File(segments, '*', ':', '~', "\r\n"), "in.837")),
          here(file->dir),
          data(file->load.store, file->index, file->load.store.size(), file->load.delims),
          screen(data, item, 2, false, file->path) {
        registerClaimFileViews();
    }
    std::string proposed(const std::string& name) const { return (fs::current_path() / name).string(); }
};

// Item 2 of the three-item 837 is extracted. The expected text is rebuilt from the same fixture
// rather than written out, so a change to the fixture's segments moves both sides together.
TEST(CreateFiles, Create837WritesTheItemAndEndsWithByte26) {
    // Item 2 is the second HL*22 subscriber loop of threeItems837; its claim carries ID 12345,
    // which gives the proposed name below.
    ClaimViewFixture f(threeItems837(), 2);
    ScriptPlatform port;
    const std::string out = f.file->dir.file("copy.837");
    // The scripted platform returns this path from the save dialog. The written file therefore
    // lands in the fixture's temporary folder under a name other than the proposed one.
    port.answerDialog(out);
    port.press(f.screen, "Create 837");
    // Each recorded dialog is "kind|filter|title|proposed path". The proposed path is absolute,
    // built from the working folder that InFolder set.
    EXPECT_EQ(port.dialogs, std::vector<std::string>{"save|*.837|Create a 837 Claims File|" + f.proposed("12345.837")});
    const std::string written = TempDir::read(out);
    const auto t = threeItems837();
    std::string want;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Item 2 is the half-open row range from its own HL*3 up to, but not including, HL*5,
        // where the next item begins.
        const bool item2 = i >= at(t, "HL*3*1*22*1") && i < at(t, "HL*5*1*22*0");
        // The kept rows are every header row before the first item's HL*2, plus item 2's rows.
        // Each is ended with "~" and separated by "\r\n", as the fixture file was written.
        if (i < at(t, "HL*2*1*22*0") || item2) want += (want.empty() ? "" : "\r\n") + t[i] + "~";
    }
    // A new trailer follows the kept rows: an SE whose count is recomputed for the extract, the
    // GE, and the IEA. Byte 26 comes directly after the last "~", with no line end before it.
    want += "\r\nSE*25*0042~\r\nGE*1*77~\r\nIEA*1*000000007~\x1a";
    EXPECT_EQ(written, want);
    // On success no message box appears, and exactly one status line names the written path.
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(port.statuses, std::vector<std::string>{out + " written"});
}

// The proposed name is the last claim ID of the item, or a fixed fallback when that ID is blank.
// Every dialog is cancelled, so only the name is checked.
TEST(CreateFiles, ProposedNamesComeFromTheLastClaimOrStandIn) {
    struct NameCase {
        std::string name;
        std::vector<std::string> file;
        std::int64_t item;
        std::string button, expected;
    };
    // Item 3 of threeItems837 has no claim ID, so the 837 falls back to claims.837 and the 276 to
    // claimstatus.276. Item 1 of professional837 holds CLAIM-A then CLAIM-B, and the later one
    // names the file.
    const std::vector<NameCase> cases = {
        {"an 837 of claim 12345", threeItems837(), 2, "Create 837", "save|*.837|Create a 837 Claims File|12345.837"},
        {"a 276 of claim 12345", threeItems837(), 2, "Create 276", "save|*.276|Create a 276 Claims File|12345.276"},
        {"an 837 of a claim without ID", threeItems837(), 3, "Create 837",
         "save|*.837|Create a 837 Claims File|claims.837"},
        {"a 276 of a claim without ID", threeItems837(), 3, "Create 276",
         "save|*.276|Create a 276 Claims File|claimstatus.276"},
        {"an item of two claims: the last one's ID", claims::test::professional837(), 1, "Create 837",
         "save|*.837|Create a 837 Claims File|CLAIM-B.837"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case changes the working folder again. The loop therefore runs each
        // case in its own temporary folder.
        ClaimViewFixture f(c.file, c.item);
        ScriptPlatform port;
        // A nullopt answer makes the dialog return no path, which is how a cancel is scripted.
        port.answerDialog(std::nullopt);
        port.press(f.screen, c.button);
        // Appending an empty component yields the folder with a trailing separator. Erasing it
        // from the dialog string leaves "save|...|12345.837" to compare.
        const std::string folder = (fs::current_path() / "").string();
        ASSERT_EQ(port.dialogs.size(), 1u);
        std::string dialog = port.dialogs[0];
        const std::size_t pos = dialog.find(folder);
        ASSERT_NE(pos, std::string::npos) << dialog;
        dialog.erase(pos, folder.size());
        EXPECT_EQ(dialog, c.expected);
        // A cancelled dialog writes nothing.
        EXPECT_EQ(std::distance(fs::directory_iterator(f.file->dir.path()), fs::directory_iterator()), 1);
    }
    // Blanks around the ID are trimmed, and '/', ':' and '*' each become '_'. So " A/B:C*D " gives
    // "A_B_C_D".
    EXPECT_EQ(proposedName("837", " A/B:C*D "), "A_B_C_D.837");
    // For an 835 the ID argument is ignored and the name is always remittance.835.
    EXPECT_EQ(proposedName("835", "12345"), "remittance.835");
}

// The first press answers No and the second answers Yes, on the same fixture and the same
// destination. This shows that a No leaves the old content for the second press to replace.
TEST(CreateFiles, AnExistingFileIsReplacedOnlyAfterYes) {
    ClaimViewFixture f(threeItems837(), 1);
    const std::string out = f.file->dir.write("old.837", "old");
    ScriptPlatform port;
    // answerDialog returns the platform, so the dialog path and the yes/no answer are queued in
    // one chain.
    port.answerDialog(out).answerYesNo(false);
    port.press(f.screen, "Create 837");
    ASSERT_EQ(port.questions.size(), 1u);
    EXPECT_EQ(port.questions[0].question, out + " already exists. Overwrite it?");
    EXPECT_EQ(port.questions[0].title, "Overwite File?");
    // The overwrite question defaults to No, so merely accepting the default never replaces a
    // file.
    EXPECT_FALSE(port.questions[0].defaultYes);
    // After No, the existing file still holds its three bytes "old".
    EXPECT_EQ(TempDir::read(out), "old");

    port.answerDialog(out).answerYesNo(true);
    port.press(f.screen, "Create 837");
    // After Yes, the whole file is replaced, not appended to: it starts with the new ISA and ends
    // with the IEA and byte 26.
    EXPECT_TRUE(TempDir::read(out).starts_with("ISA*"));
    EXPECT_TRUE(TempDir::read(out).ends_with("~\r\nIEA*1*000000007~\x1a"));
}

TEST(CreateFiles, TheLoadedFileAFolderAndAnUnwritablePlaceAreRefused) {
    ClaimViewFixture f(threeItems837(), 1);
    // This snapshot of the loaded file lets the end of the function prove that no refusal touched
    // it.
    const std::string loaded = TempDir::read(f.file->path);
    fs::create_directory(f.file->dir.file("folder"));
    struct Refusal {
        std::string name, destination, message;
        bool exists;
    };
    // exists marks the destinations that are already on disk and so draw the overwrite question
    // first. The missing folder gets no question and fails only when it is written.
    const std::vector<Refusal> cases = {
        {"the loaded file", f.file->path, " is the input file ", true},
        {"a folder", f.file->dir.file("folder"), " is a directory: nothing was written", true},
        {"a missing folder", f.file->dir.file("none/x.837"), " could not be written (No such file or directory).",
         false},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlatform port;
        port.answerDialog(c.destination);
        // A Yes is queued only when a question will come. An unused answer would otherwise stay
        // queued, since each case has its own ScriptPlatform.
        if (c.exists) port.answerYesNo(true);
        port.press(f.screen, "Create 837");
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_EQ(port.messages[0].title, "Create a 837 Claims File");
        // Only part of the message text is matched. The full text also carries the destination
        // path, which differs per temporary folder.
        EXPECT_NE(port.messages[0].text.find(c.message), std::string::npos) << port.messages[0].text;
        // A refusal shows a message box instead of the status line, never both.
        EXPECT_TRUE(port.statuses.empty());
    }
    EXPECT_EQ(TempDir::read(f.file->path), loaded);
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(f.file->dir.path()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

TEST(CreateFiles, Create276WritesTheRequestOrNamesTheSettingThatCannotFit) {
    // Item 2 again, now written as a 276 status request to a chosen path.
    ClaimViewFixture f(threeItems837(), 2);
    ScriptPlatform port;
    const std::string out = f.file->dir.file("status.276");
    port.answerDialog(out);
    port.press(f.screen, "Create 276");
    const std::string written = TempDir::read(out);
    // With no vx.ini, the ISA and GS identifiers come from the loaded file's own header, and the
    // control numbers come from the defaults that status_request_test checks.
    EXPECT_TRUE(
        written.starts_with("ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       *260102*0304*^*"
                            "00501*000000001*1*P*:~GS*HR*APPSENDER*APPRECEIVER*20260102*0304*1001*X*"
                            "005010X212~ST*276*0101*005010X212~"))
        << written;
    // SE counts 17 segments, from ST to SE inclusive; the status request tests list them one by
    // one. Unlike the 837 extract, the 276 has no line breaks between segments.
    EXPECT_TRUE(written.ends_with("~SE*17*0101~GE*1*1001~IEA*1*000000001~\x1a")) << written;

    // A sender ID too long for its fixed field is named before any dialog, and nothing is written.
    f.file->dir.write("vx.ini", "[X12]\r\nISA06=A-SENDER-ID-OF-20-CH\r\n");
    // No dialog answer is queued. The refusal must come before the save dialog opens, so nothing
    // is ever asked for.
    ScriptPlatform refused;
    refused.press(f.screen, "Create 276");
    EXPECT_TRUE(refused.dialogs.empty());
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].title, "Create a 276 Claims File");
    // ISA06 is a fixed 15-character field, and "A-SENDER-ID-OF-20-CH" has 20 characters. The
    // message names both the settings key and the loaded file as possible sources of the value.
    EXPECT_EQ(refused.messages[0].text,
              "The interchange sender ID \"A-SENDER-ID-OF-20-CH\" (ISA06= in [X12] of vx.ini, or the loaded file's) is "
              "longer than 15 characters. No 276 was written.");
}

TEST(CreateFiles, Create835WritesTheClaimPaymentOfTheRemittanceDialog) {
    // The remittance screen needs the same setup as ClaimViewFixture, done by hand in the same
    // order: move into the folder, register the views, build the data, then build the screen.
    const auto l = loadAsTab(edi::test::remitFile(), "era.835");
    InFolder here(l->dir);
    registerClaimFileViews();
    remit::RemitData data(l->load.store, l->index, l->load.store.size(), l->load.delims);
    // The screen opens at claim 3 of the remittance fixture, whose CLP is PAT3.
    remit::RemitClaimScreen screen(data, 3, l->path);
    ScriptPlatform port;
    const std::string out = l->dir.file("one.835");
    port.answerDialog(out);
    port.press(screen, "Create 835");
    // An 835 always proposes remittance.835, whatever the claim.
    EXPECT_EQ(port.dialogs, std::vector<std::string>{"save|*.835|Create a 835 Remittance File|" +
                                                     (fs::current_path() / "remittance.835").string()});
    const std::string written = TempDir::read(out);
    // The claim's own set, its commas as the file has them.
    EXPECT_NE(written.find("\r\nCLP*PAT3*2*1,250.00*1,000.00*250*12*CLAIM3~\r\n"), std::string::npos) << written;
    // Only the chosen claim's payment is kept: PAT1's CLP is dropped.
    EXPECT_EQ(written.find("CLP*PAT1"), std::string::npos);
    // The original set's ST*835*0001 header does not appear either; the extract's trailer closes
    // set 0002.
    EXPECT_EQ(written.find("ST*835*0001"), std::string::npos);
    // The set's own SE says 9; the extract counts the 10 segments it holds.
    EXPECT_TRUE(written.ends_with("~\r\nSE*10*0002~\r\nGE*1*1~\r\nIEA*1*000000001~\x1a")) << written;
    // The output starts directly with the ISA, with no UTF-8 byte order mark before it.
    EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace edi::claimfiles::test
