/*
 * Tests the X12 dictionary: the embedded text read by builtinDictionary, the positional lookup
 * dictionaryQuery, code matching through describeCode and listedCode, and the parser
 * parseDictionary with its problem reports. The data tests pin each of the seven tables' fixed
 * slot counts, which entries and element slots are filled, and both ends of every code list, so
 * any change to the resource text shows up here. dictionaryQuery takes entry, element, sub, table,
 * kind in that order, while describeCode, listedCode and entry() take the table first. Kind 1
 * answers a size or presence count, kind 2 a list size or text length, and kind 3 the list or text
 * itself.
 */
#include "x12/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/resources.h"

namespace edi::x12 {
namespace {

// ---- the embedded data itself

TEST(DictionaryData, ReadsWithoutProblems) {
    const Dictionary& d = builtinDictionary();
    // On failure the first problem is streamed into the message, so a broken resource line is
    // named in the output instead of only being counted.
    EXPECT_TRUE(d.problems.empty()) << (d.problems.empty() ? "" : d.problems.front());
    EXPECT_EQ(d.tables.size(), 7u);
}

TEST(DictionaryData, IsSingleByteWithRightQuotesOnlyWhereTheTextsHaveThem) {
    // These are the raw resource bytes, checked before any parsing so that the encoding itself is
    // tested.
    const std::string_view bytes = edi::resource("x12/dictionary.txt");
    ASSERT_FALSE(bytes.empty());
    // There are exactly six 0x92 bytes, and each of the six cases below finds one of them in a
    // different description.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x92'), 6);
    // Every other byte is below 0x80, so the file is single-byte throughout and no byte can start
    // a multibyte sequence.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80 || c == '\x92'; }));

    struct Case {
        int table, entry, element, sub;
        const char* code;
        const char* description;
    };
    const Case cases[] = {
        {3, 2, 1, 0, "X", "Handling Party\x92s Option to Split Payment and Remittance"},
        {3, 13, 3, 0, "FI", "Federal Taxpayer\x92s Identification Number"},
        {3, 16, 1, 0, "TJ", "Federal Taxpayer\x92s Identification Number"},
        {3, 20, 6, 0, "WC", "Workers\x92 Compensation Health Claim"},
        {3, 24, 8, 0, "FI", "Federal Taxpayer\x92s Identification Number"},
        {7, 14, 1, 3, "3J", "Children\x92s General Facility"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The comparison is byte-for-byte, so the 0x92 byte must pass through parsing and lookup
        // unchanged.
        EXPECT_EQ(describeCode(c.table, c.entry, c.element, c.sub, c.code), c.description);
    }
}

TEST(DictionaryData, TablesHaveTheirFixedSizesAndFilledEntries) {
    struct Case {
        int table, slots;
        std::vector<int> filled;
    };
    // slots is a table's fixed size, and filled lists the entry numbers that hold a segment, in
    // ascending order. Table 1 has one slot and table 6 has twenty, and neither has any filled
    // entry.
    const Case cases[] = {
        {1, 1, {}},
        {2, 120, {1, 2, 3, 4, 5, 13, 25, 47, 55, 111}},
        {3, 25, {2, 13, 16, 20, 21, 22, 24}},
        {4, 20, {1, 2}},
        {5, 63, {1, 2, 24}},
        {6, 20, {}},
        {7, 200, {1, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.table));
        // Kind 1 with entry 0 asks for the table's slot count, which does not depend on how many
        // entries are filled. For example, table 2 reports 120 with only ten filled.
        EXPECT_EQ(dictionaryQuery(0, 0, 0, c.table, 1).asNumber(), c.slots);
        std::vector<int> filled;
        // The loop walks every slot from 1 to slots. entry() gives null for an empty slot, so
        // filled collects exactly the non-null entries in slot order.
        for (int e = 1; e <= c.slots; ++e)
            if (builtinDictionary().entry(c.table, e)) filled.push_back(e);
        EXPECT_EQ(filled, c.filled);
    }
}

TEST(DictionaryData, SegmentEntriesHoldTheirEightFields) {
    struct Case {
        int table, entry;
        const char *id, *name, *area, *position, *loop, *usage, *maxUse;
        int elementSlots;
    };
    // Field texts are compared exactly, including trailing spaces such as "Payee " and the data's
    // own spelling. maxUse is text, so a value like ">1" fits beside plain counts.
    const Case cases[] = {
        {2, 1, "ST", "Tranasction Set Header", "Header", "005", "-", "Manditory", "1", 3},
        {2, 2, "BHT", "Beginning of Hierarchical Transaction", "Header", "010", "-", "Manditory", "1", 6},
        {2, 3, "REF", "Transmission Type Identification", "Header", "015", "-", "Optional", "3", 4},
        {2, 4, "NM1", "Submitter Name", "Header", "020", "1000A", "Required", "1", 12},
        {2, 5, "N2", "Submitter Name", "Header", "025", "1000A", "Opional", "2", 2},
        {2, 13, "NM1", "Billing provider", "Detail", "015", "2000", "Required", "1", 12},
        {2, 25, "SBR", "Subscriber Information", "Detail", "005", "2000", "Required", "1", 9},
        {2, 47, "PAT", "Patient Information", "Detail", "007", "2000", "Optional", "1", 9},
        {2, 55, "CLM", "Claim Information", "Detail", "130", "2300", "Required", "1", 20},
        {2, 111, "REF", "Refering Source ID Type", "Detail", "180", "2300", "Optional", "1", 4},
        {3, 2, "BPR", "FINANCIAL INFORMATION", "Header", "020", "0000", "Manditory", "1", 21},
        {3, 13, "N1", "Payee ", "Header", "080", "2100", "Required", "1", 6},
        {3, 16, "REF", "Payee ", "Header", "120", "2100", "Optional", "4", 4},
        {3, 20, "CLP", "CLAIM PAYMENT INFORMATION", "Detail", "010", "2100", "Required", "1", 14},
        {3, 21, "CAS", "CLAIM ADJUSTMENT INFORMATION", "Detail", "020", "2100", "Optional", "99", 19},
        {3, 22, "NM1", "Subscriber", "Detail", "030", "2100", "Required", "1", 12},
        {3, 24, "NM1", "Service Provider", "Detail", "030", "2100", "Optional", "1", 12},
        {4, 1, "ST", "Tranasction Set Header", "Header", "005", "-", "Manditory", "1", 3},
        {4, 2, "BHT", "Beginning of Hierarchical Transaction", "Header", "010", "-", "Manditory", "1", 6},
        {5, 1, "ST", "Tranasction Set Header", "Header", "010", "-", "Manditory", "1", 3},
        {5, 2, "BHT", "Beginning of Hierarchical Transaction", "Header", "020", "-", "Manditory", "1", 6},
        {5, 24, "EB", "Benefit", "Detail", "130", "2110C", "Optional", "1", 14},
        {7, 1, "ST", "Tranasction Set Header", "Header", "010", "-", "Manditory", "1", 3},
        {7, 14, "STC", "Claim Level Status Information", "Detail", "100", "2200D", "Required", ">1", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.table) + " entry " + std::to_string(c.entry));
        const SegmentEntry* s = builtinDictionary().entry(c.table, c.entry);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->id, c.id);
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->area, c.area);
        EXPECT_EQ(s->position, c.position);
        EXPECT_EQ(s->loop, c.loop);
        EXPECT_EQ(s->usage, c.usage);
        EXPECT_EQ(s->maxUse, c.maxUse);
        // Kind 1 at entry level gives the segment's number of element slots, for example 12 for
        // NM1 and 20 for CLM, whether or not those slots are filled.
        EXPECT_EQ(dictionaryQuery(c.entry, 0, 0, c.table, 1).asNumber(), c.elementSlots);
    }
}

// Every element and sub-element entry of the dictionary with its list; no other slot is filled.
struct ListCase {
    // sub 0 addresses a plain element. A sub above 0 addresses a sub-element inside a composite
    // slot.
    int table, entry, element, sub;
    const char *name, *usage;
    int size;
    // size is the list's slot count. Pinning the first and last codes makes a shifted, truncated
    // or reordered list fail.
    const char *firstCode, *firstDescription, *lastCode, *lastDescription;
};
// These are all the filled element and sub-element slots except the one that holds text in place
// of a list. NoOtherElementSlotIsFilled depends on this count.
const ListCase kLists[] = {
    {2, 1, 1, 0, "Transaction Set Identifier Code", "Required", 1, "837", "Health Care Claim", "837",
     "Health Care Claim"},
    {2, 13, 8, 0, "Billing provider Code", "Required", 3, "24", "Employers ID", "XX", "National Provider ID"},
    {2, 25, 1, 0, "Payer Resposibility Sequence Number Code", "Required", 3, "P", "Primary", "T", "Tertiary"},
    {2, 25, 2, 0, "Individual Relationship Code", "Situational", 1, "18", "Self", "18", "Self"},
    {2, 25, 9, 0, "Claim Filing Indicator Code", "Situational", 23, "09", "Self Pay", "ZZ", "Mutually Defined"},
    {2, 47, 1, 0, "Individual Relationship Code", "Required", 25, "01", "Spouse", "G8", "Other Relationship"},
    {2, 55, 5, 1, "Claim Submitter Idenifier", "Required", 4, "11", "Office", "22", "Outpatient"},
    {2, 111, 2, 0, "Claim Submitter Idenifier", "Required", 18, "0B", "State Licence Number", "X5",
     "State Industial Accident Provider Number"},
    {3, 2, 1, 0, "Claim Status Code", "Required", 7, "C", "Payment Accompanies Remittance Advice", "X",
     "Handling Party\x92s Option to Split Payment and Remittance"},
    {3, 2, 2, 0, "Trans Header Code", "Required", 9, "1", "Processed as Primary", "16",
     "Suspended - return with material"},
    {3, 2, 4, 0, "Trans Debit Credit", "Required", 2, "C", "Credit", "D", "Debit"},
    {3, 2, 5, 0, "Trans Pay Method", "Required", 7, "ACH", "Automated Clearing House", "CTX",
     "Corporate Trade Exchange"},
    {3, 13, 3, 0, "Code", "Required", 2, "FI", "Federal Taxpayer\x92s Identification Number", "XX",
     "Health Care Financing Administration National"},
    {3, 16, 1, 0, "Code", "Required", 14, "0B", "State License Number", "TJ",
     "Federal Taxpayer\x92s Identification Number"},
    {3, 20, 2, 0, "Claim Status Code", "Required", 17, "1", "Processed as Primary", "27", "Reviewed"},
    {3, 20, 6, 0, "Claim Status Code", "Required", 17, "12", "Preferred Provider Organization (PPO)", "WC",
     "Workers\x92 Compensation Health Claim"},
    {3, 21, 1, 0, "Claim Adjustment Group Code", "Required", 5, "CO", "Contractual Obligations", "PR",
     "Patient Responsibility"},
    {3, 22, 8, 0, "Code", "Required", 5, "34", "Social Security Number", "MR",
     "Medicaid Recipient Identification Number"},
    {3, 24, 8, 0, "Code", "Required", 8, "BD", "Blue Cross Provider Number", "XX",
     "Health Care Financing Administration National"},
    {4, 1, 1, 0, "Transaction Set Identifier Code", "Required", 1, "837", "Health Care Claim", "837",
     "Health Care Claim"},
    {5, 1, 1, 0, "Transaction Set Identifier Code", "Required", 1, "271",
     "Eligibility, Coverage or Benefit Information", "271", "Eligibility, Coverage or Benefit Information"},
    {5, 24, 1, 0, "Eligibility or Benefit", "Required", 35, "1", "Active Coverage", "Y", "Spend Down"},
    {5, 24, 2, 0, "Coverage Level Code", "Required", 9, "CHD", "Children Only", "SPO", "Spouse Only"},
    {5, 24, 3, 0, "Service Type Code", "Required", 141, "1", "Medical Care", "BS", "Invasive Procedures"},
    {5, 24, 4, 0, "Insurance Type Code", "Required", 45, "12",
     "Medicare Secondary Working Aged Beneficiary or Spouse with Employer Group Health Plan", "WU", "Wrap Up Policy"},
    {5, 24, 7, 0, "Time Period Qualifier", "Required", 19, "6", "Hour", "36", "Admission"},
    {5, 24, 10, 0, "Quantity Qualifier", "Required", 15, "99", "Quantity Used", "YY", "Years"},
    {5, 24, 11, 0, "Reference Identification Qualifier", "Required", 16, "18", "Plan Number", "Y",
     "Social Security Number"},
    {5, 24, 12, 0, "Reference Identification Qualifier", "Required", 19, "04", "Authorized Quantity Exceeded", "T4",
     "Missing data for Information Source"},
    {7, 1, 1, 0, "Transaction Set Identifier Code", "Required", 1, "837", "Health Care Claim", "837",
     "Health Care Claim"},
    {7, 14, 1, 3, "Entity Identifier Code", "Required", 219, "13", "Contracted Service Provider", "ZZ",
     "Mutually Defined"},
};

TEST(DictionaryData, ElementEntriesHoldTheirListsInSlotOrder) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE("table " + std::to_string(c.table) + " entry " + std::to_string(c.entry) + " element " +
                     std::to_string(c.element) + "-" + std::to_string(c.sub));
        // When sub is not 0, elementEntry resolves the sub-element inside the composite rather
        // than the composite slot itself.
        const ElementEntry* e = builtinDictionary().elementEntry(c.table, c.entry, c.element, c.sub);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->usage, c.usage);
        // Kind 1 gives 1 for a filled element entry, so this also proves dictionaryQuery and
        // elementEntry agree on which slots are filled.
        EXPECT_EQ(dictionaryQuery(c.entry, c.element, c.sub, c.table, 1).asNumber(), 1);
        EXPECT_EQ(dictionaryQuery(c.entry, c.element, c.sub, c.table, 2).asNumber(), c.size);
        // Kind 3 returns the list in slot order, and its length must equal the kind 2 size checked
        // just above.
        const auto list = dictionaryQuery(c.entry, c.element, c.sub, c.table, 3).asCodeList();
        ASSERT_EQ(static_cast<int>(list.size()), c.size);
        EXPECT_EQ(list.front().code, c.firstCode);
        EXPECT_EQ(list.front().description, c.firstDescription);
        EXPECT_EQ(list.back().code, c.lastCode);
        EXPECT_EQ(list.back().description, c.lastDescription);
    }
}

TEST(DictionaryData, NoOtherElementSlotIsFilled) {
    const Dictionary& d = builtinDictionary();
    // Counts each filled element pointer and each filled sub-element pointer across every filled
    // segment of every table.
    int entries = 0;
    for (const DictionaryTable& t : d.tables)
        for (const auto& seg : t.entries)
            if (seg)
                for (const ElementSlot& slot : seg->elements) {
                    entries += slot.element ? 1 : 0;
                    for (const auto& sub : slot.subElements) entries += sub ? 1 : 0;
                }
    // The text in place of a list (table 3, entry 20, element 1) is the one entry not in kLists.
    EXPECT_EQ(entries, static_cast<int>(std::size(kLists)) + 1);
}

TEST(DictionaryData, ListedDescriptionsKeepTheirOwnSpelling) {
    struct Case {
        int table, entry, element, sub;
        const char *code, *description;
    };
    const Case cases[] = {
        {2, 47, 1, 0, "24", "Depndent of a Minor Dependent"},
        {2, 47, 1, 0, "41", "Injured Plantiff"},
        {5, 24, 1, 0, "C", "Deductable"},
        {5, 24, 3, 0, "30", "Health Benefit Plan Coverage"},
        {5, 24, 3, 0, "58", "Cabulance"},
        {5, 24, 3, 0, "80", "Routine Phsical"},
        {5, 24, 3, 0, "81", "Routine Physical"},
        {5, 24, 3, 0, "AL", "Vision Optometry"},
        {5, 24, 3, 0, "A0", "Professional (Physician) Visit - Outpatient"},
        {5, 24, 4, 0, "Ps", "Point of Service"},
        {7, 14, 1, 3, "17", "Consultant's Office"},
        {7, 14, 1, 3, "6K", " Outpatient Surgery Services"},
        {7, 14, 1, 3, "85", "Billing Provider"},
        {7, 14, 1, 3, "87", "Pay-to Provider"},
        {7, 14, 1, 3, "IL", "Insured or Subscriber"},
        {7, 14, 1, 3, "T4",
         "Transfer Point. Used to identify the geographic location where a patient is transferred or deverted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(describeCode(c.table, c.entry, c.element, c.sub, c.code), c.description);
    }
}

TEST(DictionaryData, ServiceTypesSkipCodesSixAndThirtyOne) {
    // This is table 5, entry 24, element 3, kind 3. Index 4 holds "5" and index 5 holds "7", so no
    // slot exists for "6". Index 28 holds "32" right after "30".
    const auto list = dictionaryQuery(24, 3, 0, 5, 3).asCodeList();
    ASSERT_EQ(list.size(), 141u);
    EXPECT_EQ(list[4].code, "5");
    EXPECT_EQ(list[5].code, "7");
    EXPECT_EQ(list[26].code, "28");
    EXPECT_EQ(list[27].code, "30");
    EXPECT_EQ(list[28].code, "32");
    // listedCode returns the code only when the list contains it and an empty string otherwise.
    // This confirms "6" is absent rather than stored as a blank.
    EXPECT_EQ(listedCode(5, 24, 3, 0, "6"), "");
    EXPECT_EQ(listedCode(5, 24, 3, 0, "BT"), "");
}

// ---- the positional questions

TEST(dictionaryQuery, AnswersEachLevelAndKind) {
    // Is names the DictionaryAnswer form each case expects. number is read only for Number cases,
    // and the single Text case checks the fixed value "38".
    enum class Is { Nothing, Number, Text };
    struct Case {
        const char* what;
        int entry, element, sub, table, kind;
        Is is;
        int number;
    };
    // Cases pass entry, element, sub, table, kind. An unknown table or table 0 gives the number 0,
    // while an unknown kind or kind 0 gives nothing. An empty slot gives 0 for kind 1 and nothing
    // for kinds 2 and 3. The composite slot 5 of entry 55 is not an entry itself, but its sub 1
    // has a 4-code list.
    const Case cases[] = {
        {"table size although ten entries are filled", 0, 0, 0, 2, 1, Is::Number, 120},
        {"table with no filled entry keeps its size", 0, 0, 0, 6, 1, Is::Number, 20},
        {"unknown table", 0, 0, 0, 8, 1, Is::Number, 0},
        {"table 0", 0, 0, 0, 0, 1, Is::Number, 0},
        {"table level has no list", 0, 0, 0, 2, 2, Is::Nothing, 0},
        {"element slots of an entry", 25, 0, 0, 2, 1, Is::Number, 9},
        {"empty entry", 6, 0, 0, 2, 1, Is::Number, 0},
        {"entry past the table", 121, 0, 0, 2, 1, Is::Number, 0},
        {"entry level has no list", 25, 0, 0, 2, 3, Is::Nothing, 0},
        {"element entry", 25, 1, 0, 2, 1, Is::Number, 1},
        {"empty element slot", 25, 3, 0, 2, 1, Is::Number, 0},
        {"empty element slot has no list size", 25, 3, 0, 2, 2, Is::Nothing, 0},
        {"empty element slot has no list", 25, 3, 0, 2, 3, Is::Nothing, 0},
        {"element past the segment", 25, 10, 0, 2, 1, Is::Number, 0},
        {"composite slot is not an element entry", 55, 5, 0, 2, 1, Is::Number, 0},
        {"composite slot has no list", 55, 5, 0, 2, 2, Is::Nothing, 0},
        {"sub-element entry", 55, 5, 1, 2, 1, Is::Number, 1},
        {"sub-element list size", 55, 5, 1, 2, 2, Is::Number, 4},
        {"empty sub-element slot", 55, 5, 2, 2, 1, Is::Number, 0},
        {"empty sub-element slot has no list", 55, 5, 2, 2, 3, Is::Nothing, 0},
        {"sub-element of a plain element", 25, 1, 1, 2, 1, Is::Number, 0},
        {"entity list counts its empty slot", 14, 1, 3, 7, 2, Is::Number, 219},
        {"text in place of a list is an element entry", 20, 1, 0, 3, 1, Is::Number, 1},
        {"kind 2 of the text is its length", 20, 1, 0, 3, 2, Is::Number, 2},
        {"kind 3 of the text is the text", 20, 1, 0, 3, 3, Is::Text, 0},
        {"unknown kind", 25, 1, 0, 2, 4, Is::Nothing, 0},
        {"kind 0", 0, 0, 0, 2, 0, Is::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each answer is checked first for its form and then for its value, so a number 0 and
        // "nothing" are told apart.
        const DictionaryAnswer a = dictionaryQuery(c.entry, c.element, c.sub, c.table, c.kind);
        switch (c.is) {
            case Is::Nothing:
                EXPECT_TRUE(a.isNothing());
                break;
            case Is::Number:
                EXPECT_TRUE(a.isNumber());
                EXPECT_EQ(a.asNumber(), c.number);
                break;
            case Is::Text:
                EXPECT_TRUE(a.isText());
                // The only text entry, table 3 entry 20 element 1, holds "38". That is why its
                // kind 2 answer is the length 2.
                EXPECT_EQ(a.asText(), "38");
                break;
        }
    }
}

TEST(dictionaryQuery, ClaimFilingIndicatorListOfTheRemittance) {
    // This is table 3, entry 20 (the CLP segment), element 6, kind 3.
    const DictionaryAnswer a = dictionaryQuery(20, 6, 0, 3, 3);
    ASSERT_TRUE(a.isCodeList());
    const auto list = a.asCodeList();
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list.front().code, "12");
    EXPECT_EQ(list.front().description, "Preferred Provider Organization (PPO)");
    // Automobile Medical and Medicaid are the claim filing indicators AM and MC, as in every 835.
    EXPECT_EQ(list[5].code, "AM");
    EXPECT_EQ(list[12].code, "MC");
    EXPECT_EQ(list.back().code, "WC");
}

TEST(dictionaryQuery, EntityListHasAnEmptySlotBetweenTQAndTT) {
    // Kind 3 keeps the list's empty slot, so the size 219 counts it. describeCode must still go
    // past that slot to find the codes after it.
    const auto list = dictionaryQuery(14, 1, 3, 7, 3).asCodeList();
    ASSERT_EQ(list.size(), 219u);
    EXPECT_EQ(list[210].code, "TQ");
    // The blank slot has both an empty code and an empty description. This is why an empty code
    // must not be matched against it.
    EXPECT_EQ(list[211].code, "");
    EXPECT_EQ(list[211].description, "");
    EXPECT_EQ(list[212].code, "TT");
    EXPECT_EQ(list[218].code, "ZZ");
}

// ---- describing and testing codes

TEST(DescribeCode, MatchesTheWholeCodeOnly) {
    struct Case {
        const char* what;
        int table, entry, element, sub;
        const char *code, *description;
    };
    // Matching is exact and case-sensitive against the whole code. "1" finds "Medical Care" rather
    // than the description of "10", and "PS" misses the stored "Ps". An empty code never matches
    // the blank slot, and a text entry gives no description.
    const Case cases[] = {
        {"listed code", 2, 25, 9, 0, "MB", "Medicare Part B"},
        {"one does not match ten", 5, 24, 3, 0, "1", "Medical Care"},
        {"ten", 5, 24, 3, 0, "10", "Blood Charges"},
        {"prefix of a code", 2, 25, 9, 0, "M", ""},
        {"code with a suffix", 2, 25, 9, 0, "MBX", ""},
        {"case matters", 5, 24, 4, 0, "PS", ""},
        {"unlisted code", 2, 25, 9, 0, "XY", ""},
        {"empty code, also past the empty slot", 7, 14, 1, 3, "", ""},
        {"code after the empty slot", 7, 14, 1, 3, "TT", "Transfer To"},
        {"next code after the empty slot", 7, 14, 1, 3, "TU", "Third Party Repricing Organization (TPO)"},
        {"last code", 7, 14, 1, 3, "ZZ", "Mutually Defined"},
        {"code before the empty slot", 7, 14, 1, 3, "TQ", "Third Party Reviewing Organization (TPO)"},
        {"text in place of a list", 3, 20, 1, 0, "38", ""},
        {"empty element slot", 2, 25, 3, 0, "P", ""},
        {"composite slot itself", 2, 55, 5, 0, "11", ""},
        {"sub-element list", 2, 55, 5, 1, "21", "Inpatient"},
        {"unknown table", 9, 1, 1, 0, "837", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describeCode(c.table, c.entry, c.element, c.sub, c.code), c.description);
        // listedCode must give back the code itself exactly when describeCode finds a non-empty
        // description, and an empty string in every other case.
        EXPECT_EQ(listedCode(c.table, c.entry, c.element, c.sub, c.code), *c.description ? c.code : "");
    }
}

// ---- reading the text form

TEST(ParseDictionary, ReadsAllRecordKindsAndKeepsBlanks) {
    // The records are tab-separated, and both CRLF and LF endings are accepted. Comment and blank
    // lines are skipped, and spaces around fields are kept. "empty" adds a blank list slot,
    // "composite" opens sub-element slots, and "text" stores a value in place of a list.
    const Dictionary d = parseDictionary(
        "# comment\r\n"
        "\n"
        "table\t2\t3\tdemo\r\n"
        "segment\t2\tXX\t Name \tHeader\t001\t-\tRequired\t1\t3\n"
        "element\t1\tFirst\tRequired\tcodes\t3\n"
        "code\tA\t Alpha\n"
        "empty\n"
        "code\tB\tBeta \n"
        "composite\t2\t2\n"
        "sub\t2\tSecond\tSituational\ttext\t38\n"
        "element\t3\tThird\tRequired\tcodes\t0\n");
    EXPECT_TRUE(d.problems.empty()) << (d.problems.empty() ? "" : d.problems.front());
    ASSERT_EQ(d.tables.size(), 2u);
    // Table 1 was never declared, so its size reads 0. Table 2 declared three slots.
    EXPECT_EQ(d.answer(0, 0, 0, 1, 1).asNumber(), 0);
    EXPECT_EQ(d.answer(0, 0, 0, 2, 1).asNumber(), 3);
    ASSERT_NE(d.entry(2, 2), nullptr);
    // The spaces around " Name " survive parsing, just as they do in " Alpha" and "Beta ".
    EXPECT_EQ(d.entry(2, 2)->name, " Name ");
    const auto list = d.answer(2, 1, 0, 2, 3).asCodeList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].description, " Alpha");
    // The "empty" record put a blank slot between A and B, and it counts toward the list's
    // declared size of 3.
    EXPECT_EQ(list[1].code, "");
    EXPECT_EQ(list[2].description, "Beta ");
    // The composite at element slot 2 has two sub slots. Sub 2 holds the text "38", and sub 1 was
    // never filled, so its kind 1 answer is 0.
    EXPECT_EQ(d.answer(2, 2, 2, 2, 3).asText(), "38");
    EXPECT_EQ(d.answer(2, 2, 1, 2, 1).asNumber(), 0);
    // A "codes" list declared with count 0 still answers as a code list, and its size is 0.
    EXPECT_TRUE(d.answer(2, 3, 0, 2, 3).isCodeList());
    EXPECT_EQ(d.answer(2, 3, 0, 2, 2).asNumber(), 0);
}

TEST(ParseDictionary, ReportsAndSkipsLinesThatDoNotFit) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> problems;
    };
    const char* head = "table\t1\t2\tdemo\nsegment\t1\tST\tName\tHeader\t001\t-\tRequired\t1\t2\n";
    const Case cases[] = {
        {"unknown record", "bogus\t1\n", {"line 3: unknown record \"bogus\""}},
        {"entry past the table",
         "segment\t3\tST\tName\tHeader\t001\t-\tRequired\t1\t2\n",
         {"line 3: entry 3 outside the table"}},
        {"entry twice", "segment\t1\tST\tName\tHeader\t001\t-\tRequired\t1\t2\n", {"line 3: entry 1 twice"}},
        {"segment with a missing field",
         "segment\t2\tST\tName\tHeader\t001\t-\tRequired\t1\n",
         {"line 3: segment record needs entry, eight fields"}},
        {"element past the segment",
         "element\t3\tX\tRequired\tcodes\t0\n",
         {"line 3: element slot \"3\" outside the segment"}},
        {"element slot twice",
         "element\t1\tX\tRequired\tcodes\t0\nelement\t1\tX\tRequired\tcodes\t0\n",
         {"line 4: element slot 1 twice"}},
        {"bad list kind",
         "element\t1\tX\tRequired\tlist\t2\n",
         {"line 3: code-list slot must be \"codes\" with a count or \"text\" with a value"}},
        {"code outside a list", "code\tA\tAlpha\n", {"line 3: code outside a code list"}},
        {"list shorter than its count",
         "element\t1\tX\tRequired\tcodes\t2\ncode\tA\tAlpha\n",
         {"line 3: code list has 1 of 2 slots"}},
        {"list longer than its count",
         "element\t1\tX\tRequired\tcodes\t1\ncode\tA\tAlpha\ncode\tB\tBeta\n",
         {"line 5: more codes than the list has slots"}},
        {"code without a code",
         "element\t1\tX\tRequired\tcodes\t1\ncode\t\tAlpha\n",
         {"line 4: code record needs code, description", "line 3: code list has 0 of 1 slots"}},
        {"sub-element outside a composite",
         "sub\t1\tX\tRequired\tcodes\t0\n",
         {"line 3: sub-element outside a composite"}},
        {"sub-element past the composite",
         "composite\t1\t2\nsub\t3\tX\tRequired\tcodes\t0\n",
         {"line 4: sub-element slot outside the composite"}},
        {"table twice", "table\t1\t2\tdemo\n", {"line 3: table 1 twice"}},
        {"table of absurd size", "table\t2\t2000000000\tdemo\n", {"line 3: table record needs number, slots, title"}},
        {"table with a bad size", "table\t2\tmany\tdemo\n", {"line 3: table record needs number, slots, title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Dictionary d = parseDictionary(std::string(head) + c.text);
        EXPECT_EQ(d.problems, c.problems);
        // Every case still has entry 1 from head, so a line that does not fit is skipped without
        // discarding the records read before it.
        EXPECT_NE(d.entry(1, 1), nullptr);
    }
}

TEST(ParseDictionary, EmptyInputGivesAnEmptyDictionary) {
    // Empty input yields no problems and no tables. A table-size query then answers 0 and a list
    // query answers nothing.
    const Dictionary d = parseDictionary("");
    EXPECT_TRUE(d.problems.empty());
    EXPECT_TRUE(d.tables.empty());
    EXPECT_EQ(d.answer(0, 0, 0, 1, 1).asNumber(), 0);
    EXPECT_TRUE(d.answer(1, 1, 0, 1, 3).isNothing());
}

}  // namespace
}  // namespace edi::x12
