// The 276 claim status request: the envelope settings of section "[X12]", the values they fall back to, and the
// request's segments.
#include "claimfiles/status_request.h"

#include <gtest/gtest.h>

#include "claimfile_fixtures.h"
#include "claimfiles/envelope_settings.h"

namespace edi::claimfiles::test {
namespace {

using edi::test::isaSegment;
using edi::test::TempDir;
using edi::test::x12File;

// One row per call of envelopeSetting: the vx.ini text to write, the key selector, and the value
// expected back.
struct SettingCase {
    std::string name;
    std::string ini;  // "" writes no settings file
    // The rows show selector 1 reading ISA06, 2 ISA08, 3 ISA13, 5 GS2, 7 GS6 and 8 ST2, in the
    // order of the "every key in table order" row. A selector of 9 reads nothing.
    int selector;
    std::string expected;
};

TEST(EnvelopeSettings, SectionX12IsReadAsTheLineLoaderDeliversIt) {
    // "GS2=" plus these 90 characters makes a 94-character line. Cutting it to 80 leaves 76 value
    // characters, which are upper-cased to 'Q'.
    const std::string longValue(90, 'q');
    // These rows pin down the line-by-line rules. A section is open only from a line starting with
    // "[X12]" until COMMAND=0, and other section headers do not close it. The first occurrence of
    // a key wins, even when that occurrence is empty.
    const std::vector<SettingCase> cases = {
        {"values are upper-cased", "[X12]\r\nISA06=abc\r\n", 1, "ABC"},
        {"every key in table order",
         "[X12]\r\nISA06=A\r\nISA08=B\r\nISA13=C\r\nISA15=D\r\nGS2=E\r\nGS3=F\r\nGS6=G\r\n"
         "ST2=H\r\n",
         8, "H"},
        {"GS3 is not taken for GS2", "[X12]\r\nGS3=F\r\nGS2=E\r\n", 5, "E"},
        {"a line that begins with [X12] opens the section", "[X12] envelope\nISA08=R1\n", 2, "R1"},
        {"[X12VIEWER] is another section", "[X12VIEWER]\nISA08=R1\n", 2, ""},
        {"a key before the section does not count", "ISA08=R0\r\n[X12]\r\n", 2, ""},
        {"COMMAND=0 closes the section", "[X12]\r\nCOMMAND=0\r\nISA13=5\r\n", 3, ""},
        {"another section line does not close it", "[X12]\r\n[SYSTEM]\r\nISA13=5\r\n", 3, "5"},
        {"a later [X12] opens it again", "[X12]\r\nCOMMAND=0\r\n[X12]\r\nISA13=6\r\n", 3, "6"},
        {"the first line of the key wins, even when empty", "[X12]\r\nISA13=\r\nISA13=7\r\n", 3, ""},
        {"blanks around a line are trimmed", "[X12]\r\n   GS6=1234   \r\n", 7, "1234"},
        {"a line is cut to 80 characters", "[X12]\r\nGS2=" + longValue + "\r\n", 5, std::string(76, 'Q')},
        {"a last line without a line end counts", "[X12]\r\nST2=9999", 8, "9999"},
        {"no settings file", "", 1, ""},
        {"a selector outside 1 to 8", "[X12]\r\nISA06=A\r\n", 9, ""},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // An empty ini string writes no file, so the "no settings file" row reads an empty folder.
        if (!c.ini.empty()) dir.write("vx.ini", c.ini);
        // Each row gets its own TempDir. Its path is the only folder searched, so no row can see
        // another row's file.
        EXPECT_EQ(envelopeSetting(c.selector, dir.path().string()), c.expected);
    }
    TempDir upper;
    upper.write("VX.INI", "[X12]\r\nISA06=UPPER\r\n");
    // A settings file named VX.INI in upper case is also found.
    EXPECT_EQ(envelopeSetting(1, upper.path().string()), "UPPER");
}

// One case of envelopeFor: the settings, the loaded file's segments and sub-element separator, and
// the full Envelope expected.
struct EnvelopeCase {
    std::string name;
    std::string ini;
    std::vector<std::string> file;  // the loaded file's segments
    char sub;                       // its sub-element separator
    Envelope expected;              // `problem` holds a part of the expected message
};

// `segments` with an interchange header of `version` whose repetition separator is `repetition`.
std::vector<std::string> withIsa(std::vector<std::string> segments, const std::string& version, char repetition) {
    // The fixture ISA uses fixed-width fields. Counting 4 + 3 + 11 + 3 + 11 + 3 + 16 + 3 + 16 + 7
    // + 5 characters puts ISA11, the repetition separator, at offset 82.
    std::string isa = isaSegment('*', ':', version, "000000007");
    isa[82] = repetition;
    // The first segment is overwritten, so the segment list must begin with its ISA.
    segments[0] = isa;
    return segments;
}

TEST(EnvelopeSettings, EmptySettingsTakeTheLoadedFilesHeaderOrTheDefaults) {
    const auto t = threeItems837();
    // Expected Envelopes are listed in field order: sender, receiver, interchange control number,
    // usage, repetition separator, application sender, application receiver, group control, set
    // control, then problem. IDs are padded to 15 characters, interchange control numbers to 9
    // digits, and short set numbers to 4. ISA15 falls back to P unless it is a single character. A
    // sub-element separator of '^' turns the repetition separator into '{'.
    const std::vector<EnvelopeCase> cases = {
        {"no section: the file's IDs and codes, the default numbers",
         "",
         t,
         ':',
         {"SENDER         ", "RECEIVER       ", "000000001", "P", "^", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"every setting given",
         "[X12]\r\nISA06=ME\r\nISA08=YOU\r\nISA13=123456789\r\nISA15=T\r\nGS2=G2\r\nGS3=G3\r\n"
         "GS6=55\r\nST2=123456789\r\n",
         t,
         ':',
         {"ME             ", "YOU            ", "123456789", "T", "^", "G2", "G3", "55", "123456789", ""}},
        {"a usage indicator of two characters is P",
         "[X12]\r\nISA15=TT\r\n",
         t,
         ':',
         {"SENDER         ", "RECEIVER       ", "000000001", "P", "^", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"short control numbers get zeros on their left",
         "[X12]\r\nISA13=42\r\nST2=7\r\n",
         t,
         ':',
         {"SENDER         ", "RECEIVER       ", "000000042", "P", "^", "APPSENDER", "APPRECEIVER", "1001", "0007", ""}},
        {"an ID of exactly 15 characters",
         "[X12]\r\nISA06=ABCDEFGHIJKLMNO\r\n",
         t,
         ':',
         {"ABCDEFGHIJKLMNO", "RECEIVER       ", "000000001", "P", "^", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"a 4010 header's U is no repetition separator",
         "",
         withIsa(t, "00401", 'U'),
         ':',
         {"SENDER         ", "RECEIVER       ", "000000001", "P", "^", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"a 5010 file's own repetition separator is kept",
         "",
         withIsa(t, "00501", '!'),
         ':',
         {"SENDER         ", "RECEIVER       ", "000000001", "P", "!", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"a sub-element separator ^ moves the repetition separator",
         "",
         t,
         '^',
         {"SENDER         ", "RECEIVER       ", "000000001", "P", "{", "APPSENDER", "APPRECEIVER", "1001", "0101", ""}},
        {"an ID of 16 characters is refused",
         "[X12]\r\nISA08=ABCDEFGHIJKLMNOP\r\n",
         t,
         ':',
         {"", "", "", "", "", "", "", "", "", "(ISA08= in [X12] of vx.ini, or the loaded file's) is longer"}},
        {"a control number of 10 digits is refused",
         "[X12]\r\nISA13=1234567890\r\n",
         t,
         ':',
         {"", "", "", "", "", "", "", "", "", "\"1234567890\" (ISA13= in [X12] of vx.ini) is not a number"}},
        {"a control number with a letter is refused",
         "[X12]\r\nISA13=12A\r\n",
         t,
         ':',
         {"", "", "", "", "", "", "", "", "", "\"12A\" (ISA13="}},
        {"a group control number with a letter is refused",
         "[X12]\r\nGS6=G1\r\n",
         t,
         ':',
         {"", "", "", "", "", "", "", "", "", "\"G1\" (GS6="}},
        {"a set control number of 10 characters is refused",
         "[X12]\r\nST2=ABCDEFGHIJ\r\n",
         t,
         ':',
         {"", "", "", "", "", "", "", "", "", "\"ABCDEFGHIJ\" (ST2="}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.ini.empty()) dir.write("vx.ini", c.ini);
        // The sub-element separator varies per case, which is how the '^' clash row is produced.
        const auto l = loadAsTab(x12File(c.file, '*', c.sub, '~', "\r\n"));
        // The loaded store supplies the fallback IDs and repetition separator, and the folder
        // supplies vx.ini.
        const Envelope e = envelopeFor(l->load.store, l->load.delims, dir.path().string());
        // A failing envelope is checked only through a part of its message. The other fields of
        // those rows are left empty and go unchecked.
        if (!c.expected.problem.empty()) {
            EXPECT_NE(e.problem.find(c.expected.problem), std::string::npos) << e.problem;
            continue;
        }
        // For the accepted rows, every field is compared one by one, so a mismatch names the
        // field.
        EXPECT_EQ(e.problem, "");
        EXPECT_EQ(e.senderId, c.expected.senderId);
        EXPECT_EQ(e.receiverId, c.expected.receiverId);
        EXPECT_EQ(e.controlNumber, c.expected.controlNumber);
        EXPECT_EQ(e.usage, c.expected.usage);
        EXPECT_EQ(e.repetition, c.expected.repetition);
        EXPECT_EQ(e.appSender, c.expected.appSender);
        EXPECT_EQ(e.appReceiver, c.expected.appReceiver);
        EXPECT_EQ(e.groupControl, c.expected.groupControl);
        EXPECT_EQ(e.setControl, c.expected.setControl);
    }
}

// The 276 of `item` of `segments` (written with `e`, `s`, `t`) in a working folder holding `ini`.
std::string request276(const std::vector<std::string>& segments, std::int64_t item, const std::string& ini = "",
                       char e = '*', char s = ':', char t = '~') {
    TempDir dir;
    // Each call writes into its own folder, so the settings of one request never reach the next.
    if (!ini.empty()) dir.write("vx.ini", ini);
    const auto l = loadAsTab(x12File(segments, e, s, t, "\r\n"));
    // The loaded result converts to bool. A failed load is reported, but the function still goes
    // on to build a request.
    EXPECT_TRUE(l->load);
    const std::string folder = dir.path().string();
    const Envelope envelope = envelopeFor(l->load.store, l->load.delims, folder);
    // Any envelope problem makes a caller's output checks meaningless, so it is reported here as
    // well.
    EXPECT_EQ(envelope.problem, "");
    const StatusRequestFields fields =
        statusRequestFields(l->load.store, l->load.store.size(), l->index, l->load.delims, item, folder);
    // A fixed DateTime makes the date and time fields of ISA, GS and BHT predictable. Only hours
    // and minutes appear, as 0304; the seconds value is not written.
    return statusRequestText(fields, envelope, l->load.delims, DateTime{2026, 1, 2, 3, 4, 5});
}

TEST(StatusRequest, TheSegmentsOfAClaimWithEveryValue) {
    // For item 2, SE*17 counts the segments from ST through SE in this list: ST, BHT, four HL/NM1
    // pairs, DMG, NM1, TRN, two REF, AMT, DTP and SE.
    const std::vector<std::string> want = {
        "ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       *260102*0304*^*00501*000000001*1*P*:",
        "GS*HR*APPSENDER*APPRECEIVER*20260102*0304*1001*X*005010X212",
        "ST*276*0101*005010X212",
        "BHT*0010*13*20260102*20260102",
        "HL*1**20*1",
        "NM1*PR*2*BETA HEALTH*****PI*PAYER2",
        "HL*2*1*21*1",
        "NM1*41*2*SUBMITTER CO*****46*S111",
        "HL*3*2*19*1",
        "NM1*1P*2*BILLING ONE*****XX*1111111111",
        "HL*4*3*22*0",
        "DMG*D8*19650203*M",
        "NM1*IL*1*BRAVO*BEN*K***MI*SUB2",
        "TRN*1*12345",
        "REF*BLT*111",
        "REF*EA*MRN-77",
        "AMT*T3*250.5",
        "DTP*472*RD8*20260101-20260103",
        "SE*17*0101",
        "GE*1*1001",
        "IEA*1*000000001"};
    // The defaults apply here: no vx.ini is written, and the separators are '*', ':' and '~'.
    const std::string text = request276(threeItems837(), 2);
    // segmentsOf splits on the segment terminator and drops it, so each entry is compared without
    // "~".
    EXPECT_EQ(segmentsOf(text), want);
    // Segments follow each other directly.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(StatusRequest, BlankValuesLeaveOutTheirSegmentsAndTheCountFollows) {
    // Item 3: no claim ID, place of service, record number or service date, no DMG.
    const std::vector<std::string> want = {"HL*4*3*22*0", "DMG*D8**",       "NM1*IL*1*CHARLIE*CY****MI*SUB3",
                                           "TRN*1*",      "AMT*T3*75",      "SE*14*0101",
                                           "GE*1*1001",   "IEA*1*000000001"};
    // Item 3 lacks both REF values and the DTP, so those three segments are dropped: 17 − 3 gives
    // SE*14. DMG and TRN are still written with empty elements.
    const auto got = segmentsOf(request276(threeItems837(), 3));
    ASSERT_GE(got.size(), want.size());
    // Only the tail is compared, from the last HL on. The head differs from item 2's only in the
    // payer.
    EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<std::ptrdiff_t>(want.size()), got.end()), want);
    // Item 3's payer comes from its own subscriber loop, not from item 2's.
    EXPECT_EQ(got[5], "NM1*PR*2*MEDICARE*****PI*MCR");
}

TEST(StatusRequest, SettingsUserFieldsAndTheFilesDelimiters) {
    auto segments = threeItems837();
    // The billing provider is known by its tax ID: the request names it with SV.
    segments[at(segments, "NM1*85*2*BILLING ONE*****XX*1111111111")] = "NM1*85*2*BILLING ONE*****24*951234567";
    // A single date of service becomes the range of that day.
    segments[at(segments, "DTP*472*RD8*20260101-20260103")] = "DTP*472*D8*20260104";
    // COMMAND=0 closes [X12] before [X12UDF] begins. The two user fields read REF*2U and NTE*ADD
    // in loop 2300 and replace the payer's ID and name in the request.
    const std::string ini =
        "[X12]\r\nISA06=me\r\nISA08=you\r\nISA13=9\r\nISA15=T\r\nGS2=apps\r\nGS3=appr\r\nGS6=77\r\nST2=4321\r\n"
        "COMMAND=0\r\n[X12UDF]\r\nUDF=PAYORID\r\nSEGMENT=REF\r\nQUALIFIER=2U\r\nLOOP=2300\r\nRETURN=3\r\n"
        "UDF=PAYOR\r\nSEGMENT=NTE\r\nQUALIFIER=ADD\r\nLOOP=2300\r\nRETURN=3\r\n";
    // The 2U reference is placed right after the medical record REF, inside claim 2's loop 2300
    // rows.
    segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(at(segments, "REF*EA*MRN-77")) + 1, "REF*2U*OP-9");
    segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(at(segments, "REF*2U*OP-9")) + 1,
                    "NTE*ADD*OTHER PAYER");
    // Element '|', sub-element '>' and terminator '\n' are passed to both the loaded file and the
    // output. The request therefore splits on '\n' and writes '>' as ISA16.
    const auto got = segmentsOf(request276(segments, 2, ini, '|', '>', '\n'), '\n');
    // The two inserted rows feed the payer's NM1 instead of adding segments, so the request keeps
    // 21 segments.
    ASSERT_EQ(got.size(), 21u);
    EXPECT_EQ(
        got[0],
        "ISA|00|          |00|          |ZZ|ME             |ZZ|YOU            |260102|0304|^|00501|000000009|1|T|>");
    EXPECT_EQ(got[1], "GS|HR|APPS|APPR|20260102|0304|77|X|005010X212");
    EXPECT_EQ(got[2], "ST|276|4321|005010X212");
    EXPECT_EQ(got[5], "NM1|PR|2|OTHER PAYER|||||PI|OP-9");
    // The billing provider is identified by qualifier 24 in the 837, and the request writes that
    // identifier under qualifier SV.
    EXPECT_EQ(got[9], "NM1|1P|2|BILLING ONE|||||SV|951234567");
    // A single D8 date is written as an RD8 range with the same day at both ends.
    EXPECT_EQ(got[17], "DTP|472|RD8|20260104-20260104");
    // SE takes its set control number 4321 from ST2 in the settings.
    EXPECT_EQ(got[18], "SE|17|4321");
    EXPECT_EQ(got[19], "GE|1|77");
    EXPECT_EQ(got[20], "IEA|1|000000009");
}

}  // namespace
}  // namespace edi::claimfiles::test
