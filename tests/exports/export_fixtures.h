#pragma once
// Small files for the export tests, written as real files are (a line break after each terminator, a byte-order mark
// on some, several interchanges), and a helper that runs an export the way the X12 File Utility's "Begin" does, in a
// working folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exports/export_dialog.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::exports::test {

// A professional 837 of two interchanges: the first with a subscriber holding two claims (the second with a patient
// loop and two service lines) and a subscriber with one claim; the second interchange with one more subscriber.
inline std::string professionalFile() {
    using edi::test::isaSegment;
    std::vector<std::string> first = {isaSegment('*', ':', "00501", "000000101"),
                                      "GS*HC*S*R*20240105*1200*1*X*005010X222A1",
                                      "ST*837*0001*005010X222A1",
                                      "BHT*0019*00*B1*20240105*1200*CH",
                                      "NM1*41*2*SUBMITTER CO*****46*S111",
                                      "NM1*40*2*RECEIVER CO*****46*R222",
                                      "HL*1**20*1",
                                      "NM1*85*2*BILLING ONE*****XX*1111111111",
                                      "N3*1 MAIN ST",
                                      "N4*TOWN*CA*90001",
                                      "HL*2*1*22*1",
                                      "SBR*P*18*GRP1******CI",
                                      "NM1*IL*1*DOE*JOHN*Q***MI*SUB1",
                                      "N3*10 ELM ST*APT 2",
                                      "N4*SPRINGFIELD*IL*62701",
                                      "DMG*D8*19700101*M",
                                      "NM1*PR*2*ACME, INSURANCE*****PI*PAYER1",
                                      "N3*PO BOX 100",
                                      "N4*HARTFORD*CT*06101",
                                      "CLM*CLAIM-A*100***11:B:1*Y*A*Y*Y",
                                      "REF*G1*AUTH-A",
                                      "HI*ABK:25000*ABF:J449",
                                      "LX*1",
                                      "SV1*HC:99213:25*100*UN*1***1:2",
                                      "DTP*472*D8*20240101",
                                      "HL*3*2*23*0",
                                      "PAT*19",
                                      "NM1*QC*1*DOE*JANE",
                                      "CLM*CLAIM-B*80.5***21:B:1*Y*A*Y*Y",
                                      "REF*G1*AUTH-B",
                                      "HI*ABK:J44",
                                      "LX*1",
                                      "SV1*HC:99214*50.5*UN*1***1",
                                      "DTP*472*D8*20240102",
                                      "LX*2",
                                      "SV1*HC:36415*30*UN*1***1",
                                      "HL*4*1*22*0",
                                      "SBR*P*18*******MB",
                                      "NM1*IL*1*ROE*RICHARD****MI*SUB2",
                                      "NM1*PR*2*MEDICARE*****PI*MCR",
                                      "CLM*CLAIM-C*125***11:B:1*Y*A*Y*Y",
                                      "HI*ABK:R05",
                                      "LX*1",
                                      "SV1*HC:99212*125*UN*1***1",
                                      "DTP*472*D8*20240103",
                                      "SE*44*0001",
                                      "GE*1*1",
                                      "IEA*1*000000101"};
    std::vector<std::string> second = {isaSegment('*', ':', "00501", "000000102"),
                                       "GS*HC*S*R*20240106*1200*2*X*005010X222A1",
                                       "ST*837*0002*005010X222A1",
                                       "BHT*0019*00*B2*20240106*1200*CH",
                                       "NM1*41*2*SUBMITTER CO*****46*S111",
                                       "NM1*40*2*RECEIVER CO*****46*R222",
                                       "HL*1**20*1",
                                       "NM1*85*2*BILLING TWO*****XX*3333333333",
                                       "HL*2*1*22*0",
                                       "SBR*S*18*******CI",
                                       "NM1*IL*1*POE*EDGAR*A***MI*SUB3",
                                       "CLM*CLAIM-D*42***11:B:1*Y*A*Y*Y",
                                       "LX*1",
                                       "SV1*HC:99211*42*UN*1***1",
                                       "SE*13*0002",
                                       "GE*1*2",
                                       "IEA*1*000000102"};
    return "\xEF\xBB\xBF" + edi::test::x12File(first, '*', ':', '~', "\r\n") +
           edi::test::x12File(second, '*', ':', '~', "\r\n");
}

// An institutional 837 with two subscribers, one claim each, lines with revenue codes.
inline std::string institutionalFile() {
    std::vector<std::string> s = {edi::test::isaSegment('*', ':', "00501", "000000201"),
                                  "GS*HC*S*R*20240107*1200*3*X*005010X223A2",
                                  "ST*837*0003*005010X223A2",
                                  "BHT*0019*00*B3*20240107*1200*CH",
                                  "NM1*41*2*SUBI*****46*S9",
                                  "NM1*40*2*RECI*****46*R9",
                                  "HL*1**20*1",
                                  "NM1*85*2*HOSPITAL*****XX*1234567893",
                                  "N3*1 HOSPITAL DR",
                                  "N4*CITY*ST*11111",
                                  "HL*2*1*22*0",
                                  "SBR*P*18*******MB",
                                  "NM1*IL*1*SMITH*ANN****MI*ISUB",
                                  "NM1*PR*2*MEDICARE A*****PI*MCRA",
                                  "CLM*ICLM1*500***13:A:1**A*Y*Y",
                                  "HI*ABK:4659",
                                  "HI*BF:V700*BF:V701",
                                  "LX*1",
                                  "SV2*0450*HC:99284*300*UN*2",
                                  "DTP*472*D8*20240101",
                                  "LX*2",
                                  "SV2*0300*HC:80053*200*UN*1",
                                  "HL*3*1*22*0",
                                  "SBR*P*18*******MB",
                                  "NM1*IL*1*JONES*BOB****MI*ISUB2",
                                  "CLM*ICLM2*75***13:A:1**A*Y*Y",
                                  "HI*ABK:J20",
                                  "LX*1",
                                  "SV2*0250**75*UN*1",
                                  "SE*28*0003",
                                  "GE*1*3",
                                  "IEA*1*000000201"};
    return edi::test::x12File(s, '*', ':', '~', "\n");
}

// A loaded file with its item index, as the X12 File Utility holds it.
struct Loaded {
    x12::SegmentStore store;
    std::vector<std::size_t> index;
    std::string type;
};

// Loads `path` as the X12 File Utility does (items numbered over the whole file).
inline Loaded loadForExport(Platform& port, const std::string& path) {
    x12::LoadOptions options;
    options.wholeFileItems = true;
    Loaded l;
    l.store = x12::loadFile(port, path, options).store;
    l.index = x12::buildItemIndex(l.store, 1);
    l.type = x12::envelopeValue(l.store, 1, 1, "ST");
    return l;
}

// The request of a loaded file in working folder `folder`.
inline ExportRequest requestFor(const Loaded& l, const std::string& file, const std::string& folder) {
    ExportRequest r(l.store, l.index, l.type);
    r.folder = folder;
    r.context[0] = file;
    return r;
}

// Runs the export of `file` (in the working folder `dir`, with whatever maps and settings it holds) as "Begin" does,
// into `destination`; returns the bytes written.
inline std::string runExport(const edi::test::TempDir& dir, const std::string& file, std::string_view kind, bool header,
                             const std::string& destination = "out.dat") {
    edi::test::ScriptPlatform port;
    Loaded l = loadForExport(port, file);
    ExportRequest request = requestFor(l, file, dir.path().string());
    const Catalogue catalogue = fieldCatalogue(l.type, request.folder);
    const std::vector<std::string> fields =
        exportFieldList(port, l.type, exportClaimType(request), catalogue, request.folder);
    port.answerDialog(dir.file(destination));
    Dispatched done = dispatchExportButton(
        port, request, DialogState{kExportMode, std::string(kind), catalogue, fields, header}, ExportScreen::Begin);
    EXPECT_TRUE(done.run && done.run->written);
    return edi::test::TempDir::read(dir.file(destination));
}

// Compares `bytes` with the golden file `name` under tests/exports/golden; with EDI_UPDATE_GOLDEN set the golden file
// is written instead (and the test says so).
inline void expectGolden(const std::string& bytes, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(EDI_SOURCE_DIR) / "tests/exports/golden" / name;
    if (std::getenv("EDI_UPDATE_GOLDEN")) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ADD_FAILURE() << "golden file written: " << path;
        return;
    }
    std::string golden = edi::test::TempDir::read(path.string());
    ASSERT_FALSE(golden.empty()) << "no golden file " << path;
    EXPECT_EQ(bytes, golden) << "export differs from " << path;
}

}  // namespace edi::exports::test
