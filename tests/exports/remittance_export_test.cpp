// The export of an 835 through the remittance field model: byte-exact CSV and XML outputs of a small file of two
// interchanges, the debug trace of a run, and the field-select listing of its claims.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export_fixtures.h"
#include "exports/export_dialog.h"
#include "exports/export_writer.h"
#include "exports/field_select.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;
using test::expectGolden;
using test::runExport;

// An 835 of two interchanges: the first with a payer whose name holds "&", two claims (the first with a claim-level
// adjustment and two service lines with adjustments, the second denied), a provider adjustment; the second with one
// more claim.
std::string remittanceFile() {
    using edi::test::isaSegment;
    // The first interchange is control number 000000301, repeated in IEA. CLP status 1 marks PCN-1
    // as processed and status 4 marks PCN-2 as denied. The payer name's "&" and "," test how the
    // export writes those characters.
    std::vector<std::string> first = {
        isaSegment('*', ':', "00501", "000000301"),
        "GS*HP*PAYER*PROVIDER*20240110*1200*1*X*005010X221A1",
        "ST*835*0001*005010X221A1",
        "BPR*I*135*C*ACH*CCP*01*999999999*DA*123456*1512345678**01*888888888*DA*654321*20240112",
        "TRN*1*CHK0001*1512345678",
        "REF*EV*REC01",
        "DTM*405*20240110",
        "N1*PR*A&B HEALTH, INC",
        "N3*1 PAYER WAY",
        "N4*PAYTOWN*NY*10001",
        "N1*PE*CLINIC ONE*XX*1234567893",
        "CLP*PCN-1*1*250*120*30*12*CLM1*11*1",
        "CAS*OA*23*10",
        "NM1*QC*1*DOE*JANE*R***MI*MEM1",
        "NM1*IL*1*DOE*JOHN****MI*SUB1",
        "DTM*232*20240101",
        "DTM*233*20240102",
        "SVC*HC:99213:25*150*90**1",
        "DTM*472*20240101",
        "CAS*CO*45*40",
        "CAS*PR*1*20*1*2*0",
        "AMT*B6*110",
        "SVC*HC:85025*100*30**1",
        "DTM*472*20240102",
        "CAS*PR*3*10",
        "CAS*CO*45*50",
        "LQ*HE*N130",
        "CLP*PCN-2*4*80*0*0*12*CLM2*11*1",
        "NM1*QC*1*ROE*RICHARD",
        "SVC*HC:99212*80*0**1",
        "CAS*CO*50*80",
        "PLB*1512345678*20241231*WO:REF1*-15",
        "SE*31*0001",
        "GE*1*1",
        "IEA*1*000000301"};
    // The second interchange has a sparse BPR and a payer N1 with no address segments. It adds
    // PCN-3, so the whole file holds three claims.
    std::vector<std::string> second = {isaSegment('*', ':', "00501", "000000302"),
                                       "GS*HP*PAYER*PROVIDER*20240111*1200*2*X*005010X221A1",
                                       "ST*835*0002*005010X221A1",
                                       "BPR*I*40*C*CHK************20240113",
                                       "TRN*1*CHK0002*1512345678",
                                       "N1*PR*SECOND PAYER",
                                       "N1*PE*CLINIC ONE*XX*1234567893",
                                       "CLP*PCN-3*2*60*40*20*13*CLM3*11*1",
                                       "NM1*QC*1*POE*EDGAR",
                                       "SVC*HC:99211*60*40**1",
                                       "CAS*PR*2*20",
                                       "SE*10*0002",
                                       "GE*1*2",
                                       "IEA*1*000000302"};
    // Both interchanges are built with the same separators and placed back to back in one buffer.
    return edi::test::x12File(first, '*', ':', '~', "\r\n") + edi::test::x12File(second, '*', ':', '~', "\r\n");
}

const char* const kRemitMap =
    "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION>\r\n<FIELD>CLAIMPATCTL</FIELD>\r\n"
    "<FIELD>CLAIMSTATUSDESC</FIELD>\r\n<FIELD>CLAIMTOTALCHARGE</FIELD>\r\n<FIELD>CLAIMTOTALPAID</FIELD>\r\n"
    "<FIELD>PATLNAME</FIELD>\r\n<FIELD>PAYERNAME</FIELD>\r\n<FIELD>TRANSTOTALPAYAMT</FIELD>\r\n"
    "<FIELD>CLMADJCODE1</FIELD>\r\n<FIELD>PROCEDURE1</FIELD>\r\n<FIELD>PROCPAYAMT1</FIELD>\r\n"
    "<FIELD>PROCPROTHERAMT1</FIELD>\r\n<FIELD>PROCADJCODE1.2.1</FIELD>\r\n<FIELD>PROCEDURE2</FIELD>\r\n"
    "<FIELD>PROCDEDUCTAMT1</FIELD>\r\n<FIELD>PROCCOPAYAMT2</FIELD>\r\n<FIELD>PROVADJREFID1</FIELD>\r\n"
    "<FIELD>X12TYPE</FIELD>\r\n</CONFIGURATION>\r\n\x1a";

// Each case writes its files into a fresh directory, exports era.835 as the given kind, with or
// without a header, and compares the result byte for byte with the golden file.
TEST(RemittanceExport, GoldenOutputs) {
    struct File {
        const char* name;
        const char* text;
    };
    struct Case {
        const char* golden;
        std::vector<File> files;
        std::string_view kind;
        bool header;
    } cases[] = {
        {"remittance_default_header.csv", {}, kCsv, true},
        {"remittance_map_header.csv", {{"vx835.xml", kRemitMap}}, kCsv, true},
        {"remittance_map.xml", {{"vx835.xml", kRemitMap}}, kXml, false},
        // An 835 XML export keeps its empty fields.
        {"remittance_map.xml", {{"vx835.xml", kRemitMap}, {"vx.ini", "XML=DROPEMPTYFIELDS\r\n"}}, kXml, false},
        {"remittance_max3_tab.csv",
         {{"VX835.csv", "CLAIMPATCTL,CLAIMTOTALPAID,PAYERNAME,PROCPAYAMT1,X12TYPE"},
          {"vx.ini", "maxfieldcount=3\r\n"},
          {"separate.dat", "\t"}},
         kCsv,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // A new directory per case keeps one case's map or settings out of the next.
        TempDir dir;
        for (const File& f : c.files) dir.write(f.name, f.text);
        const std::string file = dir.write("era.835", remittanceFile());
        expectGolden(runExport(dir, file, c.kind, c.header), c.golden);
    }
}

TEST(RemittanceExport, TheDebugTraceOfARunInTheExportLog) {
    TempDir dir;
    // DEBUG=ON makes the export write export.log into the same directory.
    dir.write("vx.ini", "DEBUG=ON\r\n");
    dir.write("VX835.csv", "CLAIMPATCTL,PAYERNAME,PROCPAYAMT1,X12TYPE");
    const std::string file = dir.write("era.835", remittanceFile());
    runExport(dir, file, kCsv, false);
    const std::string log = TempDir::read(dir.file("export.log"));
    // The claim count is 3 across both interchanges.
    EXPECT_NE(log.find(" File Type = 835 \r\n Claim Count = 3\r\n"), std::string::npos) << log;
    // Each mapped field is traced with a Point letter in field order; only CLAIMPATCTL shows a
    // value here, that of the first claim.
    EXPECT_NE(log.find(" - XType=835\r\n 835 Claim Count = 3\r\n - CLAIMPATCTL-> Point A  -> Value=PCN-1\r\n"
                       " - PAYERNAME-> Point B \r\n - PROCPAYAMT1-> Point C \r\n - X12TYPE-> Point D \r\n"),
              std::string::npos)
        << log;
    // The log names the map file with the case it was written in.
    EXPECT_NE(log.find("835 CSV Map file \r\nMap File : VX835.csv\r\n"), std::string::npos) << log;
}

TEST(RemittanceExport, FieldSelectListingOfTheClaims) {
    ScriptPlatform port;
    TempDir dir;
    const std::string file = dir.write("era.835", remittanceFile());
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    FieldSelectLines lines = fieldSelectLines(request, catalogueOf("835"), {"CLAIMPATCTL"});
    // One padded line per claim, in file order, with an empty line before and after.
    EXPECT_EQ(lines.listing, (std::vector<std::string>{"", "PCN-1                ", "PCN-2                ",
                                                       "PCN-3                ", ""}));
    // The totals line is the field's 28-character description padded with 32 spaces, then six
    // spaces, then the claim count right-aligned in ten characters.
    EXPECT_EQ(lines.totals, std::vector<std::string>{std::string("Claim Patient Control Number") +
                                                     std::string(32, ' ') + "      " + "         3"});
}

// The values of the store read by one reader alone: the export then builds every record on the calling thread.
class OneReader : public RemitValues {
  public:
    // Owns the inner values and forwards each call unchanged, so both runs read the same data.
    explicit OneReader(std::unique_ptr<RemitValues> inner) : inner_(std::move(inner)) {}
    void prepare(const std::vector<std::string>& names) override { inner_->prepare(names); }
    RemitSources sourcesOf(std::size_t j) override { return inner_->sourcesOf(j); }
    std::string claimValue(std::int64_t k, std::size_t j) override { return inner_->claimValue(k, j); }
    std::string transValue(std::size_t j) override { return inner_->transValue(j); }
    std::string lineValue(std::int64_t k, std::size_t j, std::int64_t line) override {
        return inner_->lineValue(k, j, line);
    }

  private:
    std::unique_ptr<RemitValues> inner_;
};

TEST(RemittanceExport, ALargeFileGivesTheSameRecordsWhetherBuiltOnOneThreadOrSeveral) {
    // Thousands of claims, so that the records are built in blocks; every claim differs, some with service lines
    // and adjustments, some denied.
    using edi::test::isaSegment;
    std::vector<std::string> s = {isaSegment('*', ':', "00501", "000000301"),
                                  "GS*HP*PAYER*PROVIDER*20240110*1200*1*X*005010X221A1",
                                  "ST*835*0001*005010X221A1",
                                  "BPR*I*135*C*ACH",
                                  "TRN*1*CHK0001*1512345678",
                                  "N1*PR*A&B HEALTH, INC",
                                  "N1*PE*CLINIC ONE*XX*1234567893"};
    // 3001 claims, so that the records are built in blocks.
    constexpr int kClaims = 3001;
    for (int k = 1; k <= kClaims; ++k) {
        const std::string n = std::to_string(k);
        // A claim k with k divisible by 5 gets status 4 (Denied); the others get status 1. The
        // charge is "k.50" and the paid amount is k % 97.
        s.push_back("CLP*PCN-" + n + "*" + (k % 5 ? "1" : "4") + "*" + n + ".50*" + std::to_string(k % 97) +
                    "*12*12*CLM" + n + "*11*1");
        // The first name holds a comma; the expected CSV records show it written as a space
        // ("FIRST  2997").
        s.push_back("NM1*QC*1*LAST" + n + "*FIRST, " + n);
        // k % 4 service lines. Line i has procedure 9921i, charge k and paid i, and carries a CAS
        // when k % 3 equals i.
        for (int line = 0; line < k % 4; ++line) {
            s.push_back("SVC*HC:9921" + std::to_string(line) + "*" + n + "*" + std::to_string(line) + "**1");
            if (k % 3 == line) s.push_back("CAS*PR*" + std::to_string(1 + line) + "*" + n + "*1*CO*45*2");
        }
    }
    s.insert(s.end(), {"SE*9*0001", "GE*1*1", "IEA*1*000000301"});
    ScriptPlatform port;
    x12::LoadOptions load;
    load.wholeFileItems = true;
    const x12::SegmentStore store = x12::loadBuffer(port, edi::test::x12File(s, '*', ':', '~', "\r\n"), load).store;
    const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    ExportRequest request(store, index, "835");
    const std::vector<std::string> fields = {"CLAIMPATCTL",   "CLAIMSTATUSDESC", "CLAIMTOTALCHARGE", "PATFNAME",
                                             "PAYERNAME",     "PROCEDURE1",      "PROCPAYAMT3",      "PROCDEDUCTAMT1",
                                             "PROCCOPAYAMT2", "CLMADJCODE1",     "X12TYPE"};
    // Each kind is exported twice: once with the values as built, and once through the one-reader
    // wrapper.
    for (std::string_view kind : {kCsv, kXml}) {
        SCOPED_TRACE(kind);
        WriteOptions options;
        options.kind = std::string(kind);
        options.header = true;
        StringSink several, one;
        std::unique_ptr<RemitValues> values = remitValues(request);
        const WriteResult a = writeRemittanceExport(request, fields, options, several, values.get(), nullptr, nullptr);
        OneReader alone(remitValues(request));
        const WriteResult b = writeRemittanceExport(request, fields, options, one, &alone, nullptr, nullptr);
        EXPECT_FALSE(a.failed || b.failed);
        EXPECT_EQ(a.records, static_cast<std::size_t>(kClaims));
        EXPECT_EQ(b.records, static_cast<std::size_t>(kClaims));
        // Both runs must give byte-identical output before any single record is checked.
        ASSERT_EQ(several.text(), one.text());
        const std::string& text = several.text();
        if (kind == kCsv) {
            for (const char* record :
                 {"\r\nPCN-2997,Processed as Primary,2997.50,FIRST  2997,A B HEALTH  INC,99210,,2997,,,835\r\n",
                  "\r\nPCN-2999,Processed as Primary,2999.50,FIRST  2999,A B HEALTH  INC,99210,2,,,,835\r\n",
                  "\r\nPCN-3000,Denied,3000.50,FIRST  3000,A B HEALTH  INC,,,,,,835\r\n"})
                EXPECT_NE(text.find(record), std::string::npos) << record;
        }
    }
}

}  // namespace
}  // namespace edi::exports
