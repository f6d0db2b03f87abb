/*
 * Tests envelope lookups, item indexes, cuts and merges over a SegmentStore loaded from scripted
 * X12 text. Each test builds its file with the fixture helpers, loads it through loadBuffer with a
 * ScriptPlatform, and checks rows by their 1-based number. Most tests share twoSets837, one
 * interchange holding two 837 sets, and their expectations cite its row numbers: its second ST is
 * row 15, and its HL rows with 22 in HL03 are rows 8, 11 and 19. Cuts are judged by the segment
 * ids and numbering columns of the new store.
 */
#include "x12/envelope.h"

#include <gtest/gtest.h>

#include "support/script_platform.h"
#include "support/x12_fixtures.h"
#include "x12/elements.h"
#include "x12/reader.h"

namespace edi::x12 {
namespace {

using test::ScriptPlatform;
using test::x12File;

// Segments are joined with '*' and ':' as separators and '~' as terminator, with a line break
// after each; only the store is kept, so a failed load shows up as an empty or short store.
SegmentStore load(const std::vector<std::string>& segs) {
    ScriptPlatform port;
    return loadBuffer(port, x12File(segs, '*', ':', '~', "\n")).store;
}

// The identifiers of all rows, joined with blanks.
std::string ids(const SegmentStore& s) {
    std::string out;
    for (std::size_t r = 1; r <= s.size(); ++r) out += (r > 1 ? " " : "") + std::string(s.segId(r));
    return out;
}

// A row without that number gives an empty text, so a column such as ",,0,1" has nothing before
// its first comma.
std::string column(const SegmentStore& s, NumField f) {
    std::string out;
    for (std::size_t r = 1; r <= s.size(); ++r) out += (r > 1 ? "," : "") + s.numText(r, f);
    return out;
}

// A position past the last element, or one left empty by a trailing separator, reads as empty;
// blanks inside an element are kept, and position 1 is the first element after the segment id.
TEST(Elements, AccessByPosition) {
    struct Case {
        std::string_view text;
        std::size_t n;
        std::string_view expected;
    } cases[] = {
        {"HL*2*1*22*0", 3, "22"},  {"HL*2*1*22*0", 4, "0"}, {"HL*2*1*22*0", 5, ""}, {"REF*EI*123*", 3, ""},
        {"REF*EI*123*", 2, "123"}, {"NM1* 41 ", 1, " 41 "}, {"NM1", 1, ""},         {"", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        EXPECT_EQ(element(c.text, c.n, '*'), c.expected);
    }
    // Pieces count from 1, so piece 2 of "11:B:1" is "B" and piece 4 does not exist.
    EXPECT_EQ(piece("11:B:1", ':', 2), "B");
    EXPECT_EQ(piece("11:B:1", ':', 4), "");
    EXPECT_EQ(pieceCount("A*B*", '*'), 2u);  // a trailing separator is not counted
    EXPECT_EQ(pieceCount("A*B*C", '*'), 3u);
    EXPECT_EQ(pieceCount("", '*'), 1u);
}

std::vector<std::string> twoSets837() {
    return {test::isaSegment('*', ':', "00501", "000000077"),
            "GS*HC*S*R*20261213*1200*1*X*005010X222A1",
            "ST*837*0001*005010X222A1",
            "BHT*0019*00*1*20261213*1200*CH",
            "NM1*41*2*FIRST SUBMITTER",
            "HL*1**20*1",
            "NM1*85*2*BILLING",
            "HL*2*1*22*0",
            "NM1*IL*1*DOE*JOHN",
            "CLM*A*10",
            "HL*3*1*22*0",
            "NM1*IL*1*ROE*RICHARD",
            "CLM*B*20",
            "SE*12*0001",
            "ST*837*0002*005010X223A2",
            "BHT*0019*00*2*20261213*1200*CH",
            "NM1*41*2*SECOND SUBMITTER",
            "HL*1**20*1",
            "HL*2*1*22*0",
            "NM1*IL*1*POE*EDGAR",
            "CLM*C*30",
            "SE*7*0002",
            "GE*2*1",
            "IEA*1*000000077"};
}

// With "ST" as anchor, k picks the set: k=1 reads rows 3 to 14 and k=2 reads rows 15 to 22. A
// third set, a second ISA or an unknown field number (99) all give an empty value.
TEST(Envelope, ValuesWithinAnchorRanges) {
    SegmentStore s = load(twoSets837());
    struct Case {
        std::size_t k;
        int what;
        const char* anchor;
        const char* expected;
    } cases[] = {
        {1, 1, "ST", "837"},
        {2, 3, "ST", "005010X223A2"},
        {1, 2, "ISA", "000000077"},
        {1, 4, "ISA", "5010"},
        {1, 3, "ISA", "005010X222A1"},
        {1, 10, "ST", "DOE"},
        {2, 10, "ST", "POE"},
        {1, 11, "ST", "FIRST SUBMITTER"},
        {2, 11, "ST", "SECOND SUBMITTER"},
        {3, 1, "ST", ""},
        {2, 2, "ISA", ""},
        {1, 99, "ST", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.what) + "/" + c.anchor);
        EXPECT_EQ(envelopeValue(s, c.k, c.what, c.anchor), c.expected);
    }
    // The ISA version is shortened only for "00401" and "00501"; any other value, such as "00200",
    // comes back as read.
    for (auto [version, expected] : {std::pair{"00401", "4010"}, {"00501", "5010"}, {"00200", "00200"}}) {
        SegmentStore v = load({test::isaSegment('*', ':', version), "GS*HC", "IEA*1"});
        EXPECT_EQ(envelopeValue(v, 1, 4, "ISA"), expected);
    }
}

TEST(Envelope, CountsPositionsAndHeaderFields) {
    SegmentStore s = load(twoSets837());
    // "HL" counts just the three HL rows whose HL03 is 22 (8, 11, 19), and "NM185" counts NM1 rows
    // whose first element is 85; asking for a fourth HL gives row 0.
    EXPECT_EQ(countRowsOfKind(s, "ISA"), 1u);
    EXPECT_EQ(countRowsOfKind(s, "ST"), 2u);
    EXPECT_EQ(countRowsOfKind(s, "HL"), 3u);
    EXPECT_EQ(countRowsOfKind(s, "NM185"), 1u);
    EXPECT_EQ(nthRowOfKind(s, "ST", 2), 15u);
    EXPECT_EQ(nthRowOfKind(s, "HL", 3), 19u);
    EXPECT_EQ(nthRowOfKind(s, "HL", 4), 0u);
    EXPECT_EQ(countHierarchyLevels(s, 1), 2u);
    EXPECT_EQ(countHierarchyLevels(s, 2), 3u);
    EXPECT_EQ(itemPosition(s, 2, 1), s.segPos(11));
    EXPECT_EQ(itemPosition(s, 1, 3), s.segPos(19));
    EXPECT_EQ(itemPosition(s, 1, 2), 0);
    EXPECT_EQ(headerFieldValue(s, "TRANSACTIONSETDATE"), "20261213");
    // ISA fields keep their padding blanks, and a name headerFieldValue does not know gives an
    // empty text.
    EXPECT_EQ(headerFieldValue(s, "INTERCHANGESENDERID"), "SENDER         ");
    EXPECT_EQ(headerFieldValue(s, "APPLICATIONRECEIVERID"), "R");
    EXPECT_EQ(headerFieldValue(s, "SUBLNAME"), "");
}

// The interchanges and sets counted together, on one thread for a small store and on several for a large one; the
// last row is not examined, as for countRowsOfKind.
TEST(Envelope, InterchangesAndSetsCountedInOnePass) {
    SegmentStore small = load(twoSets837());
    EXPECT_EQ(envelopeCounts(small).interchanges, 1u);
    EXPECT_EQ(envelopeCounts(small).sets, 2u);
    std::vector<std::string> segs;
    // Each pass adds an interchange of eight rows, so 15000 passes plus the final ISA make 120001
    // rows, more than the 2^16 the assertion requires; the final ISA is the last row and is not
    // counted, so the interchanges stay at 15000.
    for (int i = 0; i < 15000; ++i) {
        segs.push_back(test::isaSegment());
        segs.insert(segs.end(), {"GS*HC", "ST*837*1", "SE*1*1", "ST*837*2", "SE*1*2", "GE*2*1", "IEA*1*1"});
    }
    segs.push_back(test::isaSegment());  // the last row
    SegmentStore large = load(segs);
    ASSERT_GT(large.size(), std::size_t{1} << 16);
    const EnvelopeCounts counts = envelopeCounts(large);
    EXPECT_EQ(counts.interchanges, 15000u);
    EXPECT_EQ(counts.sets, 30000u);
    EXPECT_EQ(counts.interchanges, countRowsOfKind(large, "ISA"));
    EXPECT_EQ(counts.sets, countRowsOfKind(large, "ST"));
}

TEST(ItemIndex, FirstRowOfEachItem) {
    SegmentStore s = load(twoSets837());
    EXPECT_EQ(buildItemIndex(s, 1), (std::vector<std::size_t>{8, 11, 19}));
    // set_item restarts in the second set; the forward scan finds no second "1" after item 2.
    EXPECT_EQ(buildItemIndex(s, 2), (std::vector<std::size_t>{8, 11}));
    SegmentStore none = load({test::isaSegment(), "GS*HC", "ST*850*1", "SE*1*1", "IEA*1"});
    // A store with no items still gives an index holding row 1.
    EXPECT_EQ(buildItemIndex(none, 1), std::vector<std::size_t>{1});
}

TEST(Cuts, TransactionSetsInsideTheirEnvelope) {
    SegmentStore s = load(twoSets837());
    SegmentStore first = cutTransactionSet(s, 1);
    EXPECT_EQ(ids(first), "ISA GS ST BHT NM1 HL NM1 HL NM1 CLM HL NM1 CLM SE GE IEA");
    // The GE and IEA after the next set are copied as they are (the GE carries that set's item number).
    EXPECT_EQ(column(first, NumField::SetItem), ",,0,0,0,0,0,1,1,1,2,2,2,2,1,");
    SegmentStore second = cutTransactionSet(s, 2);
    EXPECT_EQ(ids(second), "ISA GS ST BHT NM1 HL HL NM1 CLM SE GE IEA");
    // The last set's range runs to the end of the store, its GE and IEA renumbered with it.
    EXPECT_EQ(column(second, NumField::FileItem), ",,0,0,0,0,1,1,1,1,1,1");
    EXPECT_EQ(envelopeValue(second, 1, 11, "ST"), "SECOND SUBMITTER");
    // Beyond the count only the envelope rows are found.
    EXPECT_EQ(ids(cutTransactionSet(s, 3)), "ISA GS");
    // The source store is never changed.
    EXPECT_EQ(s.numText(19, NumField::SetItem), "1");
}

TEST(Cuts, PaymentSetCarriesPaymentNumberInLevel) {
    SegmentStore s = load({test::isaSegment(), "GS*HP", "ST*835*1", "BPR*I", "CLP*A*1", "CAS*CO*45*1", "CLP*B*1",
                           "SE*5*1", "GE*1*1", "IEA*1*1"});
    SegmentStore cut = cutTransactionSet(s, 1);
    // In the 835 cut, each row from a CLP on carries that CLP's payment number in Level, while ISA
    // and GS keep levels 1 and 2; FileItem shows the same numbers from the first CLP on.
    EXPECT_EQ(column(cut, NumField::Level), "1,2,0,0,1,1,2,2,2,2");
    EXPECT_EQ(column(cut, NumField::FileItem), ",,0,0,1,1,2,2,2,2");
    SegmentStore status = load({test::isaSegment(), "GS*HN", "ST*277*1", "BHT*0010", "HL*1**20*1", "NM1*PR*2*PAYER",
                                "HL*2*1*22*0", "STC*A1:20", "SE*6*1", "GE*1*1", "IEA*1*1"});
    SegmentStore cut277 = cutTransactionSet(status, 1);
    // HL rows take the number in set_item, every other row in level.
    EXPECT_EQ(column(cut277, NumField::SetItem), ",,,,1,,2,1,1,1,");
    // Both HL rows keep level 4, while the rows after each HL take 1 and 2.
    EXPECT_EQ(column(cut277, NumField::Level), "1,2,0,0,4,1,4,2,2,2,2");
}

TEST(Cuts, Interchanges) {
    auto segs = std::vector<std::string>{
        test::isaSegment('*', ':', "00501", "000000001"), "GS*HC", "ST*837*1", "SE*1*1", "GE*1*1", "IEA*1*000000001",
        test::isaSegment('*', ':', "00401", "000000002"), "GS*HC", "ST*837*2", "SE*1*2", "GE*1*2", "IEA*1*000000002"};
    SegmentStore s = load(segs);
    EXPECT_EQ(ids(cutInterchange(s, 1)), "ISA GS ST SE GE IEA");
    // The last interchange ends at row n - 1.
    EXPECT_EQ(ids(cutInterchange(s, 2)), "ISA GS ST SE GE");
    EXPECT_EQ(envelopeValue(cutInterchange(s, 2), 1, 4, "ISA"), "4010");
    EXPECT_EQ(cutInterchange(s, 3).size(), 0u);
    // Each choice line is the set type followed by blanks and, for an interchange, its ISA control
    // number; a store without an ISA gives the single line "Error".
    EXPECT_EQ(InterchangeChoice::lines(s), (std::vector<std::string>{"837  000000001  ", "837  000000002  "}));
    EXPECT_EQ(SetChoice::lines(s), (std::vector<std::string>{"837    ", "837    "}));
    SegmentStore empty = load({"GS*HC"});
    EXPECT_EQ(InterchangeChoice::lines(empty), std::vector<std::string>{"Error"});
    EXPECT_EQ(SetChoice::lines(empty), std::vector<std::string>{"Error"});
}

// Sets of 837 claims, one subscriber HL per claim.
std::vector<std::string> claimSets(std::initializer_list<int> claims) {
    std::vector<std::string> segs = {test::isaSegment(), "GS*HC*S*R"};
    int set = 0;
    for (int n : claims) {
        ++set;
        segs.push_back("ST*837*" + std::to_string(set));
        segs.push_back("BHT*0019");
        segs.push_back("NM1*41*2*SUBMITTER " + std::to_string(set));
        segs.push_back("HL*1**20*1");
        for (int c = 1; c <= n; ++c) {
            segs.push_back("HL*" + std::to_string(c + 1) + "*1*22*0");
            segs.push_back("CLM*S" + std::to_string(set) + "C" + std::to_string(c) + "*1");
        }
        segs.push_back("SE*9*" + std::to_string(set));
    }
    segs.push_back("GE*" + std::to_string(set) + "*1");
    segs.push_back("IEA*1*1");
    return segs;
}

TEST(Merge, OneHeaderAndClaimsNumberedAcrossSets) {
    struct Case {
        const char* name;
        std::initializer_list<int> claims;
        int total;
    } cases[] = {{"2, 3 and 1 claims", {2, 3, 1}, 6}, {"one-claim sets", {1, 1, 1}, 3}, {"1 then 2", {1, 2}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentStore s = load(claimSets(c.claims));
        // The merge keeps one ST with the first set's header and numbers claims across all sets:
        // for {2, 3, 1} the CLM rows read 1 to 6 in order, and the item index has six entries.
        SegmentStore m = mergeTransactionSets(s, c.claims.size());
        EXPECT_EQ(countRowsOfKind(m, "ST"), 1u);
        EXPECT_EQ(envelopeValue(m, 1, 11, "ST"), "SUBMITTER 1");
        std::vector<std::string> claimsSeen;
        std::int64_t last = 0;
        for (std::size_t r = 1; r <= m.size(); ++r) {
            if (m.segId(r) != "CLM") continue;
            EXPECT_EQ(m.setItem(r), last + 1) << m.segText(r);
            last = m.setItem(r);
        }
        EXPECT_EQ(last, c.total);
        auto index = buildItemIndex(m, 2);
        EXPECT_EQ(index.size(), static_cast<std::size_t>(c.total));
    }
}

// "$" gives two decimals, and an empty text gives ".00"; "D" turns an eight-digit date into
// month/day/year and leaves a six-digit one as it is; any other format returns the text unchanged.
TEST(ValueOperations, FormatsAndTextParts) {
    struct Case {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"100", "$", "100.00"},          {"100.5", "$", "100.50"},  {"100.25", "$", "100.25"}, {"", "$", ".00"},
        {"20261213", "D", "12/13/2026"}, {"261213", "D", "261213"}, {"ABC", "X", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + c.format);
        EXPECT_EQ(formatAmountOrDate(c.text, c.format), c.expected);
    }
    // commaField counts from 1 and gives an empty text for an empty field or one past the end,
    // while dotPart counts from 0.
    EXPECT_EQ(commaField("A,B,,D", 2), "B");
    EXPECT_EQ(commaField("A,B,,D", 3), "");
    EXPECT_EQ(commaField("A,B", 4), "");
    EXPECT_EQ(textBeforeDot("vx837p.xml"), "vx837p");
    EXPECT_TRUE(containsDot("a.b"));
    EXPECT_FALSE(containsDot("ab"));
    EXPECT_EQ(dotPart("a.b.c", 0), "a");
    EXPECT_EQ(dotPart("a.b.c", 2), "c");
    // Only the text up to and including the first CR is dropped, so the LF after it and any later
    // CR remain.
    EXPECT_EQ(textAfterFirstCr("first\r\nsecond\rthird"), "\nsecond\rthird");
}

}  // namespace
}  // namespace edi::x12
