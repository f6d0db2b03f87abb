// The claim files reached from the main window: the X12 File Utility's "Select" opens the item's view, whose create
// buttons reach the claim file feature through the views the shell registers.
#include <gtest/gtest.h>

#include <filesystem>

#include "claims/claim_fixtures.h"
#include "remit/remit_fixtures.h"
#include "shell/set_types.h"
#include "shell/utility_tab.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"

namespace edi::shell {
namespace {

namespace fs = std::filesystem;
using test::ScriptPlatform;
using test::TempDir;

// Runs the test in `dir` as the working directory, as the desktop program runs in its folder.
struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const TempDir& dir) { fs::current_path(dir.path()); }
    ~InFolder() { fs::current_path(before); }
};

TEST(ClaimFileFlow, TheClaimViewOfTheUtilityTabWritesAn837AndA276OfItsItem) {
    registerSetTypes();
    TempDir dir;
    InFolder here(dir);
    const std::string bytes = test::x12File(claims::test::professional837(), '*', ':', '~', "\r\n");
    const std::string path = dir.write("p.837", bytes);
    ScriptPlatform port;
    UtilityTab tab("VXK4R208", dir.path().string());
    tab.load(port, path);
    tab.chooseItem(port, 2);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), " Claim Data ");
        p.press(s, "Create 837");
        p.press(s, "Create 276");
    });
    port.answerDialog(dir.file("roe.837")).answerDialog(dir.file("roe.276"));
    tab.select(port);
    ASSERT_EQ(port.dialogs.size(), 2u);
    EXPECT_TRUE(port.dialogs[0].ends_with("/CLAIM-C.837")) << port.dialogs[0];
    EXPECT_TRUE(port.dialogs[1].ends_with("/CLAIM-C.276")) << port.dialogs[1];

    const std::string claim = TempDir::read(dir.file("roe.837"));
    EXPECT_TRUE(claim.starts_with("ISA*00*")) << claim;
    EXPECT_NE(claim.find("\r\nHL*4*1*22*0~\r\nSBR*P*18*GRP3******MB~\r\nNM1*IL*1*ROE*RICHARD****MI*SUB2~"),
              std::string::npos);
    EXPECT_EQ(claim.find("DOE"), std::string::npos);
    EXPECT_TRUE(claim.ends_with("~\r\nGE*1*1~\r\nIEA*1*000000001~\x1a")) << claim;

    const std::string request = TempDir::read(dir.file("roe.276"));
    EXPECT_NE(request.find("~NM1*IL*1*ROE*RICHARD****MI*SUB2~TRN*1*CLAIM-C~REF*BLT*111~AMT*T3*125~"), std::string::npos)
        << request;
    EXPECT_EQ(TempDir::read(path), bytes);
}

TEST(ClaimFileFlow, TheRemittanceDialogOfTheUtilityTabWritesAn835OfItsClaim) {
    registerSetTypes();
    TempDir dir;
    InFolder here(dir);
    const std::string path = dir.write("r.835", test::remitFile().substr(3));
    ScriptPlatform port;
    UtilityTab tab("VXK4R208", dir.path().string());
    tab.load(port, path);
    tab.chooseItem(port, 4);
    port.onNextScreen([](ScreenModel& s, ScriptPlatform& p) {
        EXPECT_EQ(s.title(), " Remittance Data ");
        p.press(s, "Create 835");
    });
    // The proposed name is taken as it stands.
    port.answerDialog((fs::current_path() / "remittance.835").string());
    tab.select(port);
    const std::string written = TempDir::read(dir.file("remittance.835"));
    EXPECT_TRUE(written.starts_with("ISA*00*")) << written;
    EXPECT_NE(written.find("~\r\nST*835*0003~"), std::string::npos);
    EXPECT_NE(written.find("~\r\nCLP*PAT4*21*10*10.5*0*12*CLAIM4~"), std::string::npos);
    EXPECT_EQ(written.find("PAT3"), std::string::npos);
    // The set says 12 segments; the extract counts the 13 it holds.
    EXPECT_TRUE(written.ends_with("~\r\nSE*13*0003~\r\nGE*1*2~\r\nIEA*1*000000002~\x1a")) << written;
}

}  // namespace
}  // namespace edi::shell
