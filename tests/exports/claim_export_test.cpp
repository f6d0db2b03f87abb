// The export of 837 claims: byte-exact outputs of small professional and institutional files in CSV and XML, the
// values of each record, well-formed XML and intact CSV columns whatever the claims hold, and a writer that stops at
// a failed write.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "base/sink.h"
#include "export_fixtures.h"
#include "exports/export_dialog.h"
#include "exports/export_writer.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;
using test::expectGolden;
using test::runExport;

// The lines of a text ended by CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
    // Each line is returned without its CR LF. An empty text gives no lines. Trailing bytes
    // without a final CR LF fail the check and are not returned.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text does not end with CR LF";
    return lines;
}

// The fields of a line split at every occurrence of the separator.
std::vector<std::string> columns(const std::string& line, const std::string& separator) {
    // n separators give n + 1 fields, and an empty line gives one empty field. The scan steps past
    // the whole separator, so "a||b" split at "||" gives "a" and "b".
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + separator.size())
        out.push_back(line.substr(start, end - start));
    out.push_back(line.substr(start));
    return out;
}

// A CSV map ending in CR. It holds an unknown name (NOSUCHNAME), an empty name between two commas,
// and MYAUTH, which only the user fields define.
const char* const kClaimMap = "SUBLNAME,SUBFNAME,CLAIMID,CLAIMAMT,PAYERNAME,MYAUTH,X12TYPE,NOSUCHNAME,,PROC1,PROC2\r";
// Defines MYAUTH as the third element of the REF with qualifier G1 in loop 2300.
const char* const kUserFields = "[X12UDF]\r\nUDF=MYAUTH\r\nSEGMENT=REF\r\nQUALIFIER=G1\r\nLOOP=2300\r\nRETURN=3\r\n";
// An XML map with one FIELD per name, a declaration with two blanks before encoding, and a
// trailing 0x1A byte after the closing tag.
const char* const kInstitutionalMap =
    "<?xml version=\"1.0\"  encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION>\r\n<FIELD>SUBLNAME</FIELD>\r\n"
    "<FIELD>SUBFNAME</FIELD>\r\n<FIELD>CLAIMID</FIELD>\r\n<FIELD>CLAIMAMT</FIELD>\r\n<FIELD>IREVCODE1</FIELD>\r\n"
    "<FIELD>IPROC1</FIELD>\r\n<FIELD>IAMT1</FIELD>\r\n<FIELD>IREVCODE2</FIELD>\r\n<FIELD>IAMT2</FIELD>\r\n"
    "</CONFIGURATION>\r\n\x1a";

// Each case writes its listed files into a fresh folder, then the claims file, and compares the
// export of the given kind and header flag with the named golden file. Two cases share
// professional_map.csv, so the maxfieldcount=3 setting must leave the 837 output unchanged.
TEST(ClaimExport, GoldenOutputs) {
    struct File {
        const char* name;
        const char* text;
    };
    struct Case {
        const char* golden;
        bool professional;
        std::vector<File> files;
        std::string_view kind;
        bool header;
    } cases[] = {
        {"professional_builtin_header.csv", true, {}, kCsv, true},
        {"professional_builtin.xml", true, {}, kXml, false},
        {"professional_map_tab.csv",
         true,
         {{"VX837p.csv", kClaimMap}, {"vx.ini", kUserFields}, {"separate.dat", "\t"}},
         kCsv,
         true},
        {"professional_map.csv", true, {{"VX837p.csv", kClaimMap}, {"vx.ini", kUserFields}}, kCsv, false},
        {"professional_map.xml", true, {{"VX837p.csv", kClaimMap}, {"vx.ini", kUserFields}}, kXml, false},
        {"professional_map_drop.xml",
         true,
         {{"VX837p.csv", kClaimMap},
          {"vx.ini",
           "[X12UDF]\r\nUDF=MYAUTH\r\nSEGMENT=REF\r\nQUALIFIER=G1\r\nLOOP=2300\r\nRETURN=3\r\n"
           "XML=DROPEMPTYFIELDS\r\nxmlencoding=windows-1252\r\n"}},
         kXml,
         false},
        // The 837 is not limited by the most fields per line.
        {"professional_map.csv",
         true,
         {{"VX837p.csv", kClaimMap},
          {"vx.ini",
           "maxfieldcount=3\r\n[X12UDF]\r\nUDF=MYAUTH\r\n"
           "SEGMENT=REF\r\nQUALIFIER=G1\r\nLOOP=2300\r\nRETURN=3\r\n"}},
         kCsv,
         false},
        {"institutional_default_header.csv", false, {}, kCsv, true},
        {"institutional_map_header.csv", false, {{"vx837i.xml", kInstitutionalMap}}, kCsv, true},
        {"institutional_map.xml", false, {{"vx837i.xml", kInstitutionalMap}}, kXml, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        // Map and settings files are written before the claims file, so they are already present
        // when the export runs.
        for (const File& f : c.files) dir.write(f.name, f.text);
        const std::string file =
            dir.write("claims.x12", c.professional ? test::professionalFile() : test::institutionalFile());
        expectGolden(runExport(dir, file, c.kind, c.header), c.golden);
    }
}

// The map has no line end. The PARSETYPE column carries the path of the exported file, X12TYPE
// carries 837, and SOURCEFILE stays empty. Claims A and B both belong to subscriber DOE with
// patient JANE, and the amount 80.5 is kept as written.
TEST(ClaimExport, EveryClaimIsARecordAndTheSubscriberRepeats) {
    TempDir dir;
    dir.write("VX837p.csv", "SUBLNAME,CLAIMID,CLAIMAMT,PATFNAME,PARSETYPE,X12TYPE,SOURCEFILE");
    const std::string file = dir.write("claims.x12", test::professionalFile());
    std::vector<std::string> lines = crlfLines(runExport(dir, file, kCsv, false));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "DOE,CLAIM-A,100,JANE," + file + ",837,");
    EXPECT_EQ(lines[1], "DOE,CLAIM-B,80.5,JANE," + file + ",837,");
    EXPECT_EQ(lines[2], "ROE,CLAIM-C,125,," + file + ",837,");
    // The second interchange's subscriber is an item of the same file.
    EXPECT_EQ(lines[3], "POE,CLAIM-D,42,," + file + ",837,");
}

// With no fields, the CSV gives a header line plus four empty record lines, five CR LF in all, and
// the XML gives four empty CLAIM elements.
TEST(ClaimExport, AnEmptyMapGivesOneEmptyColumnAndClaimsWithoutElements) {
    TempDir dir;
    dir.write("vx837p.xml", "<CONFIGURATION></CONFIGURATION>");
    const std::string file = dir.write("claims.x12", test::professionalFile());
    EXPECT_EQ(runExport(dir, file, kCsv, true), "\r\n\r\n\r\n\r\n\r\n");
    const std::string xml = runExport(dir, file, kXml, false, "out.xml");
    EXPECT_TRUE(
        xml.ends_with(">\r\n<EXPORTDATA>\r\n<CLAIM>\r\n</CLAIM>\r\n<CLAIM>\r\n</CLAIM>\r\n<CLAIM>\r\n</CLAIM>\r\n"
                      "<CLAIM>\r\n</CLAIM>\r\n</EXPORTDATA>"))
        << xml;
}

// An 837 whose names and addresses hold the bytes that break the two forms: XML specials, commas, tabs, line breaks.
std::string awkwardFile() {
    // '~' ends segments, so the CR, LF and tab inside the N3 elements stay inside values. SUBADDR1
    // is "1, MAIN\tST\r\nREAR" and SUBADDR2 is "UNIT\nB".
    std::vector<std::string> s = {edi::test::isaSegment(),
                                  "GS*HC*S*R*20240105*1200*1*X*005010X222A1",
                                  "ST*837*0001*005010X222A1",
                                  "NM1*41*2*SUBMITTER*****46*S1",
                                  "HL*1**20*1",
                                  "NM1*85*2*BILLING*****XX*1111111111",
                                  "HL*2*1*22*0",
                                  "SBR*P*18*******CI",
                                  "NM1*IL*1*O<BRIEN & SONS*JO\"E>****MI*S1",
                                  "N3*1, MAIN\tST\r\nREAR*UNIT\nB",
                                  "N4*TOWN*CA*90001",
                                  "CLM*A&B<C*10***11:B:1*Y*A*Y*Y",
                                  "LX*1",
                                  "SV1*HC:99213*10*UN*1***1",
                                  "SE*13*0001",
                                  "GE*1*1",
                                  "IEA*1*000000001"};
    return edi::test::x12File(s, '*', ':', '~', "\r\n");
}

const char* const kAwkwardMap = "SUBLNAME,SUBFNAME,SUBADDR1,SUBADDR2,CLAIMID,PARSETYPE\r";

// The file name also holds '&' and '<', because it appears in the PARSETYPE value. The output is
// parsed as Latin-1 so that bytes read back as written, and a single CLAIM is expected.
TEST(ClaimExport, XmlOfAwkwardValuesIsWellFormedAndReadsBack) {
    TempDir dir;
    dir.write("VX837p.csv", kAwkwardMap);
    const std::string file = dir.write("a&b<c.x12", awkwardFile());
    const std::string xml = runExport(dir, file, kXml, false);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_latin1);
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset << "\n" << xml;
    pugi::xml_node claim = doc.child("EXPORTDATA").child("CLAIM");
    ASSERT_TRUE(claim);
    EXPECT_STREQ(claim.child_value("SUBLNAME"), "O<BRIEN & SONS");
    EXPECT_STREQ(claim.child_value("SUBFNAME"), "JO\"E>");
    // Commas become blanks as in every 837 value; the rest is kept (an XML reader turns CR LF into LF).
    EXPECT_STREQ(claim.child_value("SUBADDR1"), "1  MAIN\tST\nREAR");
    EXPECT_STREQ(claim.child_value("CLAIMID"), "A&B<C");
    EXPECT_EQ(claim.child_value("PARSETYPE"), file);
    EXPECT_FALSE(claim.next_sibling("CLAIM"));
}

// nullptr leaves out separate.dat, so the comma is used; the other separators are written to that
// file, including the two-byte "||". The header plus the one claim give two lines, and each must
// split into exactly the six mapped columns.
TEST(ClaimExport, CsvColumnsHoldWhateverTheValuesHold) {
    struct Case {
        const char* separator;  // nullptr: no separate.dat
        std::string sep;
    } cases[] = {{nullptr, ","}, {"\t", "\t"}, {";", ";"}, {"||", "||"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sep);
        TempDir dir;
        dir.write("VX837p.csv", kAwkwardMap);
        if (c.separator) dir.write("separate.dat", c.separator);
        const std::string file = dir.write("claims.x12", awkwardFile());
        std::vector<std::string> lines = crlfLines(runExport(dir, file, kCsv, true));
        ASSERT_EQ(lines.size(), 2u);
        for (const std::string& line : lines) EXPECT_EQ(columns(line, c.sep).size(), 6u) << line;
        std::vector<std::string> values = columns(lines[1], c.sep);
        EXPECT_EQ(values[0], "O<BRIEN & SONS");
        // The separator's bytes, CR and LF become blanks as commas do.
        EXPECT_EQ(values[2], c.sep == "\t" ? "1  MAIN ST  REAR" : "1  MAIN\tST  REAR");
        EXPECT_EQ(values[4], "A&B<C");
    }
}

// A FailingSink takes bytes up to its limit and then refuses with ENOSPC. The limits run from
// nothing up to one byte short of the full output. Each cut run must report the failure, write
// fewer than the four records, and hold exactly the first limit bytes of the full output.
TEST(ClaimExport, AWriterWhoseSinkFailsStopsThere) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    const std::vector<std::string> fields = professionalFields();
    WriteOptions options;
    options.header = true;
    StringSink whole;
    WriteResult all = writeExport(request, fields, options, whole);
    ASSERT_EQ(all.records, 4u);
    ASSERT_FALSE(all.failed);
    for (std::size_t limit : {std::size_t{0}, std::size_t{10}, whole.text().size() / 2, whole.text().size() - 1}) {
        SCOPED_TRACE(limit);
        FailingSink failing(limit, ENOSPC);
        WriteResult cut = writeExport(request, fields, options, failing);
        EXPECT_TRUE(cut.failed);
        EXPECT_LT(cut.records, 4u);
        EXPECT_EQ(failing.error(), ENOSPC);
        // Nothing is written after the failure: no later record is tried once a write was refused.
        EXPECT_EQ(failing.droppedBytes(), 0u);
        EXPECT_EQ(failing.text(), whole.text().substr(0, limit));
    }
}

TEST(ClaimExport, ADestinationThatCannotBeWrittenIsNamedAndTheLogStillRecordsTheRun) {
    TempDir dir;
    const std::string file = dir.write("claims.x12", test::professionalFile());
    // A folder that does not exist: the destination cannot be created.
    const std::string destination = dir.file("missing/out.csv");
    ScriptPlatform port;
    test::Loaded l = test::loadForExport(port, file);
    ExportRequest request = test::requestFor(l, file, dir.path().string());
    // The catalogue and the PROFESSIONAL field list are read from the request's folder, where no
    // map files were written.
    const Catalogue catalogue = fieldCatalogue("837", request.folder);
    const std::vector<std::string> fields = exportFieldList(port, "837", "PROFESSIONAL", catalogue, request.folder);
    // The scripted dialog answers with the path inside the missing folder.
    port.answerDialog(destination);
    Dispatched done = dispatchExportButton(port, request, DialogState{kExportMode, "A", catalogue, fields, false},
                                           ExportScreen::Begin);
    ASSERT_TRUE(done.run);
    EXPECT_FALSE(done.run->written);
    EXPECT_EQ(done.run->error, ENOENT);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].title, "Export to File");
    EXPECT_NE(port.messages[0].text.find(destination + " could not be written"), std::string::npos);
    // Even though the write failed, export.log records the attempted destination after " File
    // Created ".
    EXPECT_NE(TempDir::read(dir.file("export.log")).find(" File Created " + destination + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace edi::exports
