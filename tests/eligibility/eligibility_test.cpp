// Eligibility (270/271): the field table over subscriber items, file-level receiver fields, benefit lines, the
// listing with its reject reasons, the eligibility data lines and the screens.
#include "eligibility/eligibility.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::eligibility {
namespace {

// The store and the item index built over it travel together, because the index is only meaningful
// for the store it was built from.
struct Loaded {
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

// Wraps the body segments in an ISA, GS, ST and BHT header and an SE, GE and IEA trailer, then
// parses the result. The type argument becomes the ST transaction code, so one body can be read as
// a 271 response or as a 270 request.
Loaded load(const std::vector<std::string>& body, const std::string& type = "271") {
    std::vector<std::string> segs = {test::isaSegment(), "GS*HB*S*R*20261213*1200*3*X*005010X279A1",
                                     "ST*" + type + "*0001*005010X279A1", "BHT*0022*11*1*20261213*1200"};
    segs.insert(segs.end(), body.begin(), body.end());
    segs.insert(segs.end(), {"SE*20*0001", "GE*1*3", "IEA*1*000000001"});
    test::ScriptPlatform port;
    // The text uses '*' between elements, ':' between components and '~' after each segment, with
    // CR LF after every terminator; only the parsed store is kept from the load result.
    Loaded l{x12::loadBuffer(port, test::x12File(segs, '*', ':', '~', "\r\n")).store, {}};
    // The index is built from the store as it sits inside l, after the store has been placed
    // there.
    l.index = x12::buildItemIndex(l.store, 2);
    return l;
}

// Two subscribers: the first with a dependent and four benefit lines, the second with a rejected request.
std::vector<std::string> response271() {
    // The HL codes give the tree: 1 (20) is the payer, 2 (21) is the receiver, 3 (22) is the first
    // subscriber, 4 (23) is that subscriber's dependent and 5 (22) is the second subscriber. The
    // four EB lines sit under the dependent but are counted as subscriber 1's benefits. Subscriber
    // 2 carries two AAA rejects, and only the first (42) is expected as its reason.
    return {"HL*1**20*1",
            "NM1*PR*2*ACME PAYER*****PI*12345",
            "HL*2*1*21*1",
            "NM1*1P*1*SMITH*JOHN*A***XX*1234567890",
            "HL*3*2*22*1",
            "TRN*2*TRACE1*9ORIG*REF1",
            "TRN*2*TRACE2",
            "NM1*IL*1*DOE*JOHN*J***MI*12345",
            "REF*1L*123456789",
            "N3*1 MAIN ST",
            "N4*ALBANY*NY*12207",
            "DMG*D8*19700101*U",
            "DTP*307*D8*20260101",
            "HL*4*3*23*0",
            "NM1*03*1*DOE*JANE****34*999887777",
            "N3*1 MAIN ST",
            "N4*ALBANY*NY*12207",
            "EB*1*IND*30*HM*GOLD PLAN",
            "EB*C*SPO**HM**27*25",
            "EB*B*IND*99999****0",
            "EB*A**1",
            "HL*5*2*22*0",
            "NM1*IL*1*ROE*JANE****34*555",
            "AAA*N**42*C",
            "AAA*N**72*C",
            "DMG*D8*19800101*F"};
}

// The failure message is streamed only when the check fails, so problems.front() is reached only
// when the list holds at least one entry.
TEST(EligibilityFields, TheTableIsSound) {
    const std::vector<std::string> problems = fields::tableProblems(eligibilityFields());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(EligibilityFields, SubscriberFileAndBenefitFields) {
    const Loaded f = load(response271());
    // The third argument, the store size, bounds the items to the whole file.
    EligibilityData d(f.store, f.index, f.store.size(), f.store.delims());
    ASSERT_EQ(d.subscriberCount(), 2u);
    struct Case {
        const char* name;
        std::int64_t item;
        const char* expected;
    };
    // Static, so the pointer from c_str() stays valid for as long as the cases array uses it; LINE
    // yields a rule of 90 dashes.
    static const std::string kRule(90, '-');
    // Numbered benefit names take their suffix as the 1-based EB line. BENEFIT1 comes from EB*1,
    // COVERAGELEVEL2 from SPO on the second line, and AMOUNT2 from that line's seventh element
    // (25). SERVICETYPE3 is empty because 99999 has no description, and BENEFIT5 is empty because
    // there are only four lines. AMOUNT and AMOUNT0 have no usable number, so they give nothing.
    const Case cases[] = {
        {"SUBLNAME", 1, "DOE"},
        {"SUBIDQUAL", 1, "MI"},
        {"SUBIDQUALIFIER", 1, "MI"},  // any name that begins with SUBIDQUAL
        {"SUBLNAMEX", 1, ""},         // other names are whole names
        {"SUBADDIDCODE", 1, "1L"},
        {"SUBADDIDCODEDESC", 1, "Group or Policy Number"},
        {"SUBCITY", 1, "ALBANY"},
        {"ELIGIBILITYDATE", 1, "20260101"},
        {"TRACEREFID", 1, "TRACE1"},  // the first TRN of the item
        {"TRACEREFRENCEID", 1, "REF1"},
        {"DEPID", 1, "999887777"},
        {"DEPIDQUAL", 1, "34"},
        {"DEPCITY", 1, "ALBANY"},
        {"REQVALREJECTREASONCODE", 2, "42"},
        {"REQVALREJECTREASONDESC", 2, "Unable to Respond at Current Time"},
        {"SUBGENDER", 2, "F"},  // the DMG follows the AAA, past no NM1
        {"SUBADDR1", 2, ""},
        {"INFORMATIONRECEIVERNAME", 2, "SMITH JOHN A"},  // file-level: the same for every item
        {"INFORMATIONRECEIVERIDTYPEDESC", 1, "National Provider Identifier"},
        {"LINE", 1, kRule.c_str()},
        {"BENEFIT1", 1, "Active Coverage"},
        {"COVERAGELEVEL2", 1, "Spouse Only"},
        {"SERVICECODE1", 1, "30"},
        {"SERVICETYPE3", 1, ""},  // 99999 is not a service type
        {"SERVICECODE2", 1, ""},
        {"AMOUNT2", 1, "25"},
        {"AMOUNT", 1, ""},
        {"AMOUNT0", 1, ""},
        {"BENEFITCODE4", 1, "A"},
        {"BENEFIT5", 1, ""},
        {"NOSUCHNAME", 1, ""},
    };
    for (const Case& c : cases) {
        // Labels each failing expectation with the field name and the item, so one failing case
        // does not hide which row it was.
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item));
        EXPECT_EQ(d.field(c.name, c.item), c.expected);
    }
    // subscriberField looks up field names, not segment ids: "DMG" gives nothing while SUBGENDER
    // reads the DMG gender.
    EXPECT_EQ(d.subscriberField("DMG", 2), "");
    EXPECT_EQ(d.subscriberField("SUBGENDER", 2), "F");
    EXPECT_EQ(d.benefitCount(1), 4u);
    EXPECT_EQ(d.benefitField("SERVICECODE", 1, 4), "1");
    EXPECT_EQ(d.numberedBenefitField("AMOUNT2", 1), "25");
    // Numbered benefit names are resolved only by numberedBenefitField (or field); subscriberField
    // does not know them.
    EXPECT_EQ(d.subscriberField("AMOUNT2", 1), "");
}

// When two receiver NM1s appear under the same HL, the second (2B) replaces the first (1P) for
// every receiver field, and its FI qualifier gives the taxpayer description. An NM1*36 without an
// id qualifier gives the prefix "Code Error = " followed by the empty code. fileField does not
// answer subscriber names.
TEST(EligibilityFields, ALaterReceiverKindOverridesAnEarlierOne) {
    Loaded f = load({"HL*1**20*1", "NM1*1P*1*SMITH*JOHN*A***XX*1234567890", "NM1*2B*2*THIRD PARTY*****FI*111",
                     "HL*2*1*22*0", "NM1*IL*1*DOE*JOHN"});
    EligibilityData d(f.store, f.index, f.store.size(), f.store.delims());
    EXPECT_EQ(d.fileField("INFORMATIONRECEIVERNAME"), "THIRD PARTY");
    EXPECT_EQ(d.fileField("INFORMATIONRECEIVERIDCODE"), "111");
    EXPECT_EQ(d.fileField("INFORMATIONRECEIVERIDTYPEDESC"), "Federal Taxpayer Identification Number");
    Loaded g = load({"HL*1**20*1", "NM1*36*2*EMPLOYER", "HL*2*1*22*0", "NM1*IL*1*DOE*JOHN"});
    EligibilityData e(g.store, g.index, g.store.size(), g.store.delims());
    EXPECT_EQ(e.fileField("INFORMATIONRECEIVERIDTYPEDESC"), "Code Error = ");
    EXPECT_EQ(e.fileField("SUBLNAME"), "");
}

// Gender U yields an empty line. Only the first TRN is reported: its second element is labelled
// Trace Reference ID, its third Trace Original ID, and its fourth Trace Reference ID again, while
// TRACE2 is absent. Each EB line starts its own block, and that block shows only the elements the
// line holds.
TEST(EligibilityLines, DataLinesOfASubscriberWithADependent) {
    const Loaded f = load(response271());
    EligibilityData d(f.store, f.index, f.store.size(), f.store.delims());
    const std::vector<std::string> expected = {"Response",
                                               "Subscriber:",
                                               "     DOE J. JOHN",
                                               "     1 MAIN ST",
                                               "     ALBANY, NY 12207",
                                               "          Member Number : 12345",
                                               "          Group or Policy Number : 123456789",
                                               "          Date of Birth : 19700101",
                                               "",  // gender U
                                               "Dependent:",
                                               "     DOE JANE",
                                               "     1 MAIN ST",
                                               "     ALBANY, NY 12207",
                                               "",
                                               "     Dependent 34 :  999887777",
                                               "",
                                               "",
                                               "Information Receiver  : SMITH JOHN A",
                                               "       National Provider Identifier : 1234567890",
                                               "",
                                               "Trace Reference ID  : TRACE1",
                                               "",
                                               "Trace Original ID  : 9ORIG",
                                               "",
                                               "Trace Reference ID  : REF1",
                                               "",
                                               " Eligibility Date : 20260101",
                                               "",
                                               "",
                                               "Benefit Eligability Information :Active Coverage",
                                               "Coverage Level  : Individual",
                                               "Service Type  : Health Benefit Plan Coverage",
                                               "Service Type Code : 30",
                                               "Insurance Type  : Health Maintenance Organization",
                                               "Plan Description : GOLD PLAN",
                                               "",
                                               "Benefit Eligability Information :Deductable",
                                               "Coverage Level  : Spouse Only",
                                               "Insurance Type  : Health Maintenance Organization",
                                               "Time Period : Visit",
                                               "Monetary Amount : 25",
                                               "",
                                               "Benefit Eligability Information :Co-Payment",
                                               "Coverage Level  : Individual",
                                               "",
                                               "Benefit Eligability Information :Co-Insurance",
                                               "Service Type  : Medical Care",
                                               "Service Type Code : 1"};
    // The whole-vector check gives one verdict; the loop repeats it line by line so that a failure
    // names the first index that differs.
    const std::vector<std::string> lines = eligibilityDataLines(d, 1, "271");
    EXPECT_EQ(lines, expected);
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i], expected[i]);
    }
    const std::vector<std::string> second = eligibilityDataLines(d, 2, "271");
    // For subscriber 2, qualifier 34 is labelled plainly "ID", the gender F is spelled Female, and
    // the first reject reason's description appears somewhere among the lines.
    EXPECT_EQ(second[3], "          ID : 555");
    EXPECT_EQ(second[4], "          Date of Birth : 19800101");
    EXPECT_EQ(second[5], "          Gender : Female");
    EXPECT_NE(std::find(second.begin(), second.end(), "  Unable to Respond at Current Time"), second.end());
}

// Rows are browsed with 1-based numbers from 1 to the row count. A rejected 271 shows the first
// AAA's code and description, and the second AAA (43) adds no row. Without an AAA, the listing
// shows a blank-code row and a row of two blanks. A 270 with no subscribers gives a single "No
// Requests Detected" row.
TEST(EligibilityListing, RowsOfEachKindOfFile) {
    struct Case {
        const char* name;
        std::vector<std::string> body;
        const char* type;
        std::vector<std::string> browse;
    };
    const Case cases[] = {
        {"two subscribers", response271(), "271", {"1 DOE J. JOHN", "2 ROE JANE"}},
        {"rejected response",
         {"HL*1**20*1", "NM1*PR*2*ACME", "AAA*N**42*Y", "AAA*N**43*Y"},
         "271",
         {"  Reject Reason = 42", "    Unable to Respond at Current Time"}},
        {"rejected without a reason", {"HL*1**20*1", "NM1*PR*2*ACME"}, "271", {"  Reject Reason Code Blank ", "  "}},
        {"request without subscribers", {"HL*1**20*1", "NM1*PR*2*ACME"}, "270", {"1 No Requests Detected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded f = load(c.body, c.type);
        EligibilityData d(f.store, f.index, f.store.size(), f.store.delims());
        const std::vector<std::string> rows = listingRows(d, c.type);
        std::vector<std::string> browse;
        for (std::size_t n = 1; n <= rows.size(); ++n) browse.push_back(browseRow(d, rows, n));
        EXPECT_EQ(browse, c.browse);
    }
}

// Each onNextScreen handler runs on the next screen shown. The inner handler is registered inside
// the outer one, so it applies to the data screen that pressing Select on row 2 opens, and there
// it presses Print.
TEST(EligibilityListing, ScreensSelectAndShowTheDataLines) {
    const Loaded f = load({"HL*1**20*1", "NM1*1P*1*SMITH*JOHN*A***XX*1234567890", "AAA*N**42*Y"});
    test::ScriptPlatform port;
    port.onNextScreen([](ScreenModel& s, test::ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "View X12 271");
        EXPECT_EQ(s.heading(), "Eligibility Response");
        s.setCurrent(2);
        p.onNextScreen([](ScreenModel& r, test::ScriptPlatform& q) {
            EXPECT_EQ(r.title(), " Eligibility Data ");
            EXPECT_EQ(r.heading(), "Eligibility Data Detail");
            q.press(r, "Print");
        });
        p.press(s, "Select");
    });
    // The last argument is the file name the listing is for.
    eligibilityListing(port, f.store, f.index, f.store.delims(), "271", "elig.271");
    // port.screens records every screen shown, in order, so index 1 is the data view.
    ASSERT_EQ(port.screens.size(), 2u);
    // Without subscribers the data view holds the heading and the information receiver lines.
    EXPECT_EQ(port.screens[1].lines,
              (std::vector<std::string>{"Response", "", "Information Receiver  : SMITH JOHN A",
                                        "       National Provider Identifier : 1234567890", ""}));
    // Exactly one status entry is recorded over the whole scripted run.
    EXPECT_EQ(port.statuses.size(), 1u);
}

}  // namespace
}  // namespace edi::eligibility
