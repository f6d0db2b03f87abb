// The field lists of the export: the two map forms and their parsing rules, which source wins, the defaults without a
// map, the dialog catalogue, the browse texts and the notes of the map log.
#include "exports/field_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::exports {
namespace {

using edi::test::ScriptPlatform;
using edi::test::TempDir;
using Names = std::vector<std::string>;

// parseCsvMap splits on commas. A trailing comma adds no name, but leading and doubled commas add
// empty ones. Spaces and line feeds are kept, CR and vertical tab bytes are dropped, and empty
// input gives no names.
TEST(FieldMaps, CsvFormKeepsEveryByteButCarriageReturnsAndVerticalTabs) {
    struct Case {
        const char* text;
        Names names;
    } cases[] = {
        {"SUBLNAME,SUBFNAME\r", {"SUBLNAME", "SUBFNAME"}},
        // With CR LF the line feed belongs to the last name.
        {"SUBLNAME,SUBFNAME\r\n", {"SUBLNAME", "SUBFNAME\n"}},
        {"SUBLNAME,SUBFNAME", {"SUBLNAME", "SUBFNAME"}},
        {"A,B,", {"A", "B"}},
        {"A,,B", {"A", "", "B"}},
        {",A", {"", "A"}},
        {"A\v,\vB", {"A", "B"}},
        {" A , B", {" A ", " B"}},
        {"A\r\nB,C", {"A\nB", "C"}},
        {"", {}},
        {"\r\n", {"\n"}},
    };
    // SCOPED_TRACE labels any failure with the input text of its case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCsvMap(c.text), c.names);
    }
}

// Tags match in any letter case. Each closing tag adds an entry holding the text gathered since
// the last opening tag, so a second opening tag restarts the text. Input with no closing tag at
// all gives a single empty entry.
TEST(FieldMaps, XmlFormTakesTheTextOfEachFieldElementInAnyCase) {
    struct Case {
        const char* text;
        Names names;
    } cases[] = {
        {"<field>SUBLNAME</field>\r\n<FIELD>SUBFNAME</FIELD>\r\n", {"SUBLNAME", "SUBFNAME"}},
        {"<?xml version=\"1.0\"?>\r\n<CONFIGURATION>\r\n<FIELD>A</FIELD>\r\n<Field>B</fiELD>\r\n</CONFIGURATION>",
         {"A", "B"}},
        // No field element: one empty entry.
        {"<CONFIGURATION></CONFIGURATION>", {""}},
        {"", {""}},
        // Every closing tag adds an entry; text outside the elements belongs to none.
        {"<FIELD>A</FIELD>junk</FIELD>", {"A", ""}},
        {"<FIELD>A<FIELD>B</FIELD>", {"B"}},
        {"<FIELD> A \n</FIELD>", {" A \n"}},
        {"<FIELD></FIELD>", {""}},
        {"<FIELD>A", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseXmlMap(c.text), c.names);
    }
}

TEST(FieldMaps, BuiltInProfessionalListHas164NamesInExportOrder) {
    const Names& names = professionalFields();
    ASSERT_EQ(names.size(), 164u);
    EXPECT_EQ(names.front(), "SUBLNAME");
    EXPECT_EQ(names[43], "DX5");
    EXPECT_EQ(Names(names.begin() + 44, names.begin() + 57),
              (Names{"PROC1", "MODA1", "MODB1", "MODC1", "DOS1", "AMT1", "UNITS1", "DXLINK1", "POSLINECODE1",
                     "PRICEAMT1", "PRICEREF1", "ADJUDID1", "PROC2"}));
    EXPECT_EQ(names.back(), "ADJUDID10");
}

// For each type, fieldCatalogue replaces an older vxmap.log with the start of a new one. The 837,
// 835, 277 and 271 catalogues hold one row each. The 270 catalogue is empty, and its log records
// zero for both counts.
TEST(FieldMaps, CatalogueAndMapLogStart) {
    struct Case {
        const char* type;
        const char* name;
        const char* log;
    } cases[] = {
        {"837", "SUBFNAME", "XOA = 1\r\nTXOA = 1\r\n\x1a"},
        {"835", "CLAIMPATCTL", "Maptype = 835\r\nXOA = 1\r\nTXOA = 1\r\n\x1a"},
        {"277", "SUBFNAME", "Maptype = 277 \r\nXOA = 1\r\nTXOA = 1\r\n\x1a"},
        {"271", "SUBFNAME", "Maptype = 271\r\nXOA = 1\r\nTXOA = 1\r\n\x1a"},
        {"270", nullptr, "XOA = 0\r\nTXOA = 0\r\n\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TempDir dir;
        dir.write("vxmap.log", "an older log");
        Catalogue rows = fieldCatalogue(c.type, dir.path().string());
        if (c.name) {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].name, c.name);
        } else {
            EXPECT_TRUE(rows.empty());
        }
        EXPECT_EQ(TempDir::read(dir.file("vxmap.log")), c.log);
    }
    // The rows are compared whole: name, description and three further values.
    EXPECT_EQ(catalogueOf("835")[0], (CatalogueRow{"CLAIMPATCTL", "Claim Patient Control Number", "20", "H", "C"}));
    EXPECT_EQ(catalogueOf("837")[0], (CatalogueRow{"SUBFNAME", "Subscriber First Name", "35", "H", "C"}));
}

// The field list of `type` in `dir` after the catalogue has begun the map log, with the notes it added.
struct ListAndLog {
    // The names returned by exportFieldList.
    Names names;
    // The whole vxmap.log after the call, including the notes the list lookup appended to it.
    std::string log;
};
// The catalogue is built first so the map log exists for the list lookup to append to. Each lookup
// is expected to open the "Loading Configuration" meter first and close it last.
ListAndLog fieldList(const TempDir& dir, const char* type, const char* claimType) {
    ScriptPlatform port;
    Catalogue catalogue = fieldCatalogue(type, dir.path().string());
    Names names = exportFieldList(port, type, claimType, catalogue, dir.path().string());
    EXPECT_EQ(port.meterEvents.front(), "open|Please Wait..|Loading Configuration ");
    EXPECT_EQ(port.meterEvents.back(), "close");
    return {names, TempDir::read(dir.file("vxmap.log"))};
}

// For 837 professional claims the CSV map wins over the XML map, and the XML map wins over the
// built-in list. Each source writes its own notes and field count into the log.
TEST(FieldMaps, ClaimMapsTheCsvFormFirstThenTheXmlFormThenTheDefault) {
    TempDir dir;
    // The log writes the folder without its first character, after "Current Directory =".
    const std::string folder = "Current Directory =" + dir.path().string().substr(1);
    // The clock of the scripted port: 2026-01-02 03:04:05.
    const std::string start = "XOA = 1\r\nTXOA = 1\r\n01/02/202603:04:05 - Loading Configuration \r\n";

    ListAndLog none = fieldList(dir, "837", "PROFESSIONAL");
    EXPECT_EQ(none.names, professionalFields());
    EXPECT_EQ(none.log, start + "Mapping File Not Found. Using Default System Map PROFESSIONAL\r\n\x1a");
    // Institutional claims and an unrecognised claim type have no map here, so they fall back to
    // the one-name catalogue list.
    EXPECT_EQ(fieldList(dir, "837", "INSTITUTIONAL").names, Names{"SUBFNAME"});
    EXPECT_EQ(fieldList(dir, "837", "CLAIM TYPE ERROR").names, Names{"SUBFNAME"});

    dir.write("vx837p.xml", "<FIELD>CLAIMID</FIELD>\r\n<FIELD>CLAIMAMT</FIELD>\r\n\x1a");
    ListAndLog xml = fieldList(dir, "837", "PROFESSIONAL");
    EXPECT_EQ(xml.names, (Names{"CLAIMID", "CLAIMAMT"}));
    EXPECT_EQ(xml.log, start + "XML 837 Map File Present \r\nMap File : vx837p.xml\r\n" + folder +
                           "\r\n Field Count          2\r\n\x1a");

    // The map ends in CR followed by byte 26. Neither byte becomes part of a name, which leaves
    // three names.
    dir.write("VX837p.csv", "SUBLNAME,SUBFNAME,X12TYPE\r\x1a");
    ListAndLog csv = fieldList(dir, "837", "PROFESSIONAL");
    EXPECT_EQ(csv.names, (Names{"SUBLNAME", "SUBFNAME", "X12TYPE"}));
    EXPECT_EQ(csv.log, start + " CSV 837 Map File Present \r\nMap File : VX837p.csv\r\n" + folder +
                           "\r\n Field Count          3\r\n\x1a");
    // The maps of one claim type are not read for another.
    EXPECT_EQ(fieldList(dir, "837", "DENTAL").names, Names{"SUBFNAME"});
}

// An 835 map logs each field with its 1-based position before the field count. Without a map, the
// default 835 list of one name is used and logged.
TEST(FieldMaps, RemittanceMapsListEveryNameInTheLog) {
    TempDir dir;
    const std::string folder = "Current Directory =" + dir.path().string().substr(1);
    const std::string start = "Maptype = 835\r\nXOA = 1\r\nTXOA = 1\r\n01/02/202603:04:05 - Loading Configuration \r\n";
    ListAndLog none = fieldList(dir, "835", "");
    EXPECT_EQ(none.names, Names{"CLAIMPATCTL"});
    EXPECT_EQ(none.log, start + "No Map Found, Using Default 835 Mapping. \r\n Field Count          1\r\n\x1a");

    dir.write("vx835.xml", "<FIELD>CLAIMPATCTL</FIELD><FIELD>CLAIMTOTALPAID</FIELD>");
    ListAndLog xml = fieldList(dir, "835", "");
    EXPECT_EQ(xml.names, (Names{"CLAIMPATCTL", "CLAIMTOTALPAID"}));
    EXPECT_EQ(xml.log, start + "835 XML Map file \r\nMap File : vx835.xml\r\n" + folder +
                           "\r\n1 Field = CLAIMPATCTL\r\n2 Field = CLAIMTOTALPAID\r\n Field Count          2\r\n\x1a");

    // The CSV map now present is preferred over the XML map. With no comma it yields one name.
    dir.write("VX835.csv", "PROCPAYAMT1");
    EXPECT_EQ(fieldList(dir, "835", "").names, Names{"PROCPAYAMT1"});
}

// Without a map, 277 gives the catalogue's name and logs only the loading line. 271 takes its XML
// map even though a CSV map sits beside it. 270, with an empty catalogue and no map, gives one
// empty name.
TEST(FieldMaps, StatusAndEligibilityReadOnlyTheirXmlMapAndAddOnlyTheTime) {
    TempDir dir;
    ListAndLog status = fieldList(dir, "277", "");
    EXPECT_EQ(status.names, Names{"SUBFNAME"});
    EXPECT_EQ(status.log,
              "Maptype = 277 \r\nXOA = 1\r\nTXOA = 1\r\n01/02/202603:04:05 - Loading Configuration \r\n\x1a");
    dir.write("vx271.xml", "<FIELD>SUBID</FIELD>");
    dir.write("VX271.csv", "SUBLNAME");
    EXPECT_EQ(fieldList(dir, "271", "").names, Names{"SUBID"});
    EXPECT_EQ(fieldList(dir, "270", "").names, Names{""});
}

// Map file names are found regardless of letter case.
TEST(FieldMaps, AMapNamedInAnotherCaseIsFound) {
    TempDir dir;
    dir.write("VX837P.XML", "<FIELD>CLAIMID</FIELD>");
    EXPECT_EQ(fieldList(dir, "837", "PROFESSIONAL").names, Names{"CLAIMID"});
}

// Without a catalogue call to start vxmap.log, exportFieldList creates no log file.
TEST(FieldMaps, WithoutAMapLogNoNotesAreWritten) {
    TempDir dir;
    ScriptPlatform port;
    exportFieldList(port, "837", "PROFESSIONAL", catalogueOf("837"), dir.path().string());
    EXPECT_FALSE(std::filesystem::exists(dir.file("vxmap.log")));
}

// The position is 1-based. A name matching a catalogue row after trimming spaces gives that row's
// description. An unknown name comes back as it stands, and a position past the end gives an empty
// string.
TEST(FieldMaps, BrowseTextIsTheDescriptionOfTheNamedRow) {
    const Catalogue catalogue = catalogueOf("835");
    const Names fields = {"CLAIMPATCTL", " CLAIMPATCTL ", "CLAIMPATCTLX", "", "CLAIMTOTALPAID"};
    EXPECT_EQ(fieldListLine(catalogue, fields, 1), "Claim Patient Control Number");
    EXPECT_EQ(fieldListLine(catalogue, fields, 2), "Claim Patient Control Number");
    EXPECT_EQ(fieldListLine(catalogue, fields, 3), "CLAIMPATCTLX");
    EXPECT_EQ(fieldListLine(catalogue, fields, 4), "");
    EXPECT_EQ(fieldListLine(catalogue, fields, 5), "CLAIMTOTALPAID");
    EXPECT_EQ(fieldListLine(catalogue, fields, 6), "");
}

}  // namespace
}  // namespace edi::exports
