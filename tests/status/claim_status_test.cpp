// Claim status responses (277): the field table over subscriber items, the category and status texts, the listing
// rows and the response lines of a subscriber, with the screens.
#include "status/claim_status.h"

#include <gtest/gtest.h>

#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::status {
namespace {

// A 277 with three subscribers: the first with two claim statuses and two service lines, the second with a patient
// and a check, the third with neither name (a health level error).
std::string file277() {
    // The three bytes in front of the interchange make the loader start at offset 3 (see load).
    // The segment texts use '*' between elements and ':' inside composites, and those characters
    // are passed to x12File together with '~' and "\r\n". Subscriber 1 has its DMG before NM1*IL
    // and a second NM1*PR after it. Subscriber 2 has its address only under the patient's HL with
    // level code 23.
    return "\xEF\xBB\xBF" +
           test::x12File(
               {test::isaSegment(), "GS*HN*S*R*20261213*1200*7*X*005010X212", "ST*277*0001*005010X212",
                "BHT*0010*08*1*20261213*1200*DG", "HL*1**20*1", "NM1*PR*2*ACME PAYER*****PI*12345", "HL*2*1*21*1",
                "NM1*41*2*CLINIC*****46*999", "HL*3*2*19*1", "NM1*1P*2*DOCTOR*****XX*1234567893",
                // Subscriber 1.
                "HL*4*3*22*0", "DMG*D8*19700101*M", "NM1*IL*1*DOE*JOHN*Q***MI*ID1", "N3*1 MAIN ST*APT 2",
                "N4*ALBANY*NY*12207", "REF*1K*PCN1", "NM1*PR*2*LATE PAYER", "TRN*2*TRACE1",
                "STC*F2:65:PR*20261201**100*0*20261205*CHK*20261210*CHK123", "STC*F3F:12*20261201",
                "DTP*472*D8*20261115", "DTP*050*D8*20261120", "SVC*HC:99213*60*0****1", "SVC*HC:85025*40*0*0450***1",
                // Subscriber 2: a patient, a range of service dates.
                "HL*5*3*22*1", "NM1*IL*1*ROE*JANE", "HL*6*5*23", "NM1*QC*1*ROE*JIM*K", "N3*9 ELM ST",
                "N4*TROY*NY*12180", "TRN*2*TRACE2", "STC*A1:1*20261201**50", "DTP*472*RD8*20261101-20261105",
                "SVC*HC:99214*50*0****1",
                // Subscriber 3: no names.
                "HL*7*3*22*0", "STC*E0:999", "SE*39*0001", "GE*1*7", "IEA*1*000000001"},
               '*', ':', '~', "\r\n");
}

// Keeps the store and the item index built from it together, so a test holds both for as long as
// it reads either.
struct Loaded {
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

Loaded load(const std::string& bytes) {
    // The scripted port serves only the loadBuffer call and is dropped when load returns.
    test::ScriptPlatform port;
    x12::LoadOptions options;
    // isaOffset skips the three leading bytes that file277 prepends. Files built without them, as
    // in AFileWithoutSubscribers, start at 0.
    options.isaOffset = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    Loaded l{x12::loadBuffer(port, bytes, options).store, {}};
    // The index is built only after the store is in l, so it describes the store the test keeps.
    l.index = x12::buildItemIndex(l.store, 2);
    return l;
}

TEST(StatusFields, TheTableIsSound) {
    const std::vector<std::string> problems = fields::tableProblems(statusFields());
    // EXPECT_TRUE builds its streamed message only when the check fails, so front() is reached
    // only when the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(StatusFields, SubscriberAndServiceLineFields) {
    const Loaded f = load(file277());
    StatusData d(f.store, f.index, f.store.size(), f.store.delims());
    // Three subscribers are expected, one for each HL with level code 22, including the third one,
    // which has no NM1*IL.
    ASSERT_EQ(d.subscriberCount(), 3u);
    struct Case {
        const char* name;
        std::int64_t item;
        const char* expected;
    };
    // Items are 1-based subscriber numbers. CLAIMSTATUSCODE1 to 3 are the parts of the first STC
    // composite F2:65:PR. The CLAIMSTATUS texts use the same tables and fallback texts as
    // CategoryAndStatusTexts. D8 dates are shown as MM/DD/YYYY, so 20261115 gives 11/15/2026.
    // Numbered service-line fields follow SVC order: the second SVC gives amount 40 and revenue
    // code 0450.
    const Case cases[] = {
        {"SUBLNAME", 1, "DOE"},
        {"SUBMI", 1, "Q"},
        {"SUBIDCODE", 1, "ID1"},
        {"SUBADDR2", 1, "APT 2"},
        {"SUBZIP", 1, "12207"},
        {"SUBPAYERCLAIMID", 1, "PCN1"},
        {"PAYER", 1, "LATE PAYER"},  // an NM1*PR after the subscriber's NM1
        {"SUBDOB", 1, ""},           // the DMG comes before NM1*IL
        {"CLAIMSTATUSCODE1", 1, "F2"},
        {"CLAIMSTATUS1", 1, "Finalized Denied"},
        {"CLAIMSTATUSCODE2", 1, "65"},
        {"CLAIMSTATUS2", 1, "65 F2 Industry Status Code Not Found"},
        {"CLAIMSTATUSCODE3", 1, "PR"},
        {"CLAIMSTATUS3", 1, ""},  // PR is not in the entity list of the 277 dictionary
        {"CLAIMPAYMENTMETHODCODE", 1, "CHK"},
        {"CLAIMCHECKNUMBER", 1, "CHK123"},
        {"DATEOFSERVICE", 1, "11/15/2026"},
        {"DATERECEIVED", 1, "11/20/2026"},
        {"SERVICELINECODE1", 1, "99213"},
        {"SERVICELINEREVENUECODE2", 1, "0450"},
        {"SERVICELINEAMT2", 1, "40"},
        {"SERVICELINEAMT", 1, ""},
        {"SERVICELINEAMT2", 2, ""},  // the second subscriber has one SVC
        {"DATEOFSERVICE", 2, ""},    // a range gives no date
        {"PATLNAME", 1, ""},         // the patient belongs to the next subscriber
        {"PATLNAME", 2, "ROE"},
        {"PATCITY", 2, "TROY"},
        {"CLAIMSTATUS1", 2, "Acknowledgement Receipt"},
        {"CLAIMSTATUS2", 2, "For more detail information, see Remittance Advice"},
        {"CLAIMSTATUS3", 3, ""},
        {"CLAIMSTATUS1", 3, "Error in Submitted Data"},
        {"TRACEID", 3, ""},
        {"NOSUCHNAME", 1, ""},
    };
    for (const Case& c : cases) {
        // Any failing EXPECT in the loop is tagged with the field name and item, so the failing
        // table row can be found.
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item));
        EXPECT_EQ(d.field(c.name, c.item), c.expected);
    }
    // The count is the SVC segments of a subscriber: two for DOE, none for the subscriber that has
    // only an STC.
    EXPECT_EQ(d.serviceLineCount(1), 2u);
    EXPECT_EQ(d.serviceLineCount(3), 0u);
    // The free functions take the index, the store, the end and the delimiters separately. The
    // subscriber lookup answers a service-line name with "", while statusServiceLineField answers
    // SERVICELINEAMT1 with the first SVC's 60.
    EXPECT_EQ(statusSubscriberField(f.index, f.store, f.store.size(), 1, "SUBFNAME", f.store.delims()), "JOHN");
    EXPECT_EQ(statusSubscriberField(f.index, f.store, f.store.size(), 1, "SERVICELINEAMT1", f.store.delims()), "");
    EXPECT_EQ(statusServiceLineField(f.index, f.store, f.store.size(), 1, "SERVICELINEAMT1", f.store.delims()), "60");
}

TEST(StatusCodes, CategoryAndStatusTexts) {
    struct Case {
        const char* code;
        const char* category;
        const char* status;
    };
    // Each code goes through both tables. A code missing from the category table returns "<code>
    // Industry Code Not Found", and a code missing from the status table returns "<code> F2
    // Industry Status Code Not Found". F3F is a known category but not a status; 12 is a status
    // but not a category.
    const Case cases[] = {
        {"F3F", "Finalized Forward", "F3F F2 Industry Status Code Not Found"},
        {"F3", "Finalized Revised", "F3 F2 Industry Status Code Not Found"},
        {"12", "12 Industry Code Not Found", "One or more originally submitted procedure codes have been combined."},
        {"3", "3 Industry Code Not Found", "Claim has been adjudicated and is awaiting payment cycle."},
        {"9", "9 Industry Code Not Found", "No payment will be made for this claim."},
        {"", "", ""},  // no code: no text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(categoryCodeText(c.code), c.category);
        EXPECT_EQ(statusCodeText(c.code), c.status);
    }
}

TEST(StatusListing, RowsResponsesAndScreens) {
    const Loaded f = load(file277());
    StatusData d(f.store, f.index, f.store.size(), f.store.delims());
    const std::vector<std::string> rows = listingRows(d, {});
    ASSERT_EQ(rows.size(), 3u);
    // Each row pads the name so that the total claim amount starts at index 32: "DOE JOHN Q." is
    // 11 characters plus 21 spaces, and "ROE JANE " is 9 plus 23. A subscriber with no name gets "
    // Health Level Error".
    EXPECT_EQ(rows[0], "DOE JOHN Q." + std::string(21, ' ') + "100");
    EXPECT_EQ(rows[1], "ROE JANE " + std::string(23, ' ') + "50");
    EXPECT_EQ(rows[2], " Health Level Error");
    // The expected text puts the item number in a 6-character field ahead of the row: "3" and five
    // spaces, then the row's own leading space.
    EXPECT_EQ(browseRow(rows, 3), "3      Health Level Error");
    // In a listing layout of name and width, SUBLNAME is cut to 2 characters and TRACEID, with
    // width 0, is kept whole. Each value is followed by one space.
    EXPECT_EQ(listingRows(d, {{"SUBLNAME", 2}, {"TRACEID", 0}})[0], "DO TRACE1 ");

    // Subscriber 1's response lists the first STC's codes (F2 65 PR, without the second STC), its
    // check number, date and method, then the dates, then each SVC's code, amounts and revenue
    // code where present. PR adds no status line because its text is empty.
    const std::vector<std::string> first = responseLines(d, 1, {});
    const std::vector<std::string> expected1 = {"Subscriber:",
                                                "      Subscriber ID Code : ID1",
                                                "      JOHN Q. DOE",
                                                "       1 MAIN ST",
                                                "       APT 2",
                                                "       ALBANY, NY 12207",
                                                "         LATE PAYER",
                                                "",
                                                "      Check Number : CHK123",
                                                "      Check Date: 20261210 ",
                                                "      Payment Method : CHK ",
                                                "      Total Claim Amount : 100",
                                                "      Claim Status Codes: F2 65 PR ",
                                                "      Claim Status : ",
                                                "      Finalized Denied",
                                                "      65 F2 Industry Status Code Not Found",
                                                "      Claim Trace Reference ID : TRACE1",
                                                "      Date Received : 11/20/2026",
                                                "      Date of Service : 11/15/2026",
                                                "      Service Line Code 1: 99213",
                                                "      Service Line Amount 1 : 60",
                                                "      Service Line Payment Amount 1 : 0",
                                                "      Service Line Code 2: 85025",
                                                "      Service Line Amount 2 : 40",
                                                "      Service Line Payment Amount 2 : 0",
                                                "      Service Line Revenue Code 2 : 0450"};
    EXPECT_EQ(first, expected1);
    const std::vector<std::string> second = responseLines(d, 2, {});
    // A subscriber's address is looked for up to the next NM1*IL: the patient's N3 and N4 serve when the subscriber
    // has none.
    EXPECT_EQ(std::vector<std::string>(second.begin() + 1, second.begin() + 10),
              (std::vector<std::string>{"      JANE ROE", "       9 ELM ST", "       TROY, NY 12180", "", "  Patient:",
                                        "      JIM K. ROE", "      9 ELM ST", "      TROY, NY 12180", ""}));

    // A screen layout places each value at its row and column, cut to its width.
    const std::vector<std::string> laid = responseLines(
        d, 1, {{"SUBLNAME", 2, 1, 5}, {"SUBFNAME", 0, 1, 8}, {"TRACEID", 0, 60, 1}, {"SUBZIP", 0, 61, 1}});
    // Layout entries are name, width, row and column, all 1-based. SUBLNAME cut to "DO" lands at
    // column 5 of row 1, and SUBFNAME (width 0) at column 8, giving "    DO JOHN". TRACEID on row
    // 60 is laid[59].
    ASSERT_EQ(laid.size(), 64u);
    EXPECT_EQ(laid[0], "    DO JOHN");
    EXPECT_EQ(laid[59], "TRACE1");
    EXPECT_EQ(laid[60], "");  // rows above 60 are not placed

    test::ScriptPlatform port;
    // The listing handler selects the second row and queues the response screen's handler before
    // pressing Select, because Select opens that screen from inside this handler through
    // runScreen. Back on the listing, Print is pressed too.
    port.onNextScreen([](ScreenModel& s, test::ScriptPlatform& p) {
        EXPECT_EQ(s.title(), "View X12 277");
        EXPECT_EQ(s.footer(), "997 Not Loaded");
        s.setCurrent(2);
        p.onNextScreen([](ScreenModel& r, test::ScriptPlatform& q) {
            EXPECT_EQ(r.title(), " Response Data ");
            q.press(r, "Print");
        });
        p.press(s, "Select");
        p.press(s, "Print");
    });
    claimStatusListing(port, f.store, f.index, f.store.delims(), {}, "277", "status.277");
    // The listing and the response are recorded; the response's second line shows that
    // setCurrent(2) picked ROE, the second listing row.
    ASSERT_EQ(port.screens.size(), 2u);
    EXPECT_EQ(port.screens[1].lines[1], "      JANE ROE");
    // Two status texts are expected, one for each of the two Print presses.
    EXPECT_EQ(port.statuses.size(), 2u);
}

TEST(StatusListing, AFileWithoutSubscribers) {
    const Loaded f =
        load(test::x12File({test::isaSegment(), "GS*HN*S*R*20261213*1200*7*X*005010X212", "ST*277*0001*005010X212",
                            "HL*1**20*1", "NM1*PR*2*ACME", "SE*4*0001", "GE*1*7", "IEA*1*000000001"},
                           '*', ':', '~', "\n"));
    StatusData d(f.store, f.index, f.store.size(), f.store.delims());
    // With a payer HL and no subscriber HL, the listing is one placeholder row rather than an
    // empty list.
    EXPECT_EQ(listingRows(d, {}), std::vector<std::string>{"No Response Detected"});
}

}  // namespace
}  // namespace edi::status
