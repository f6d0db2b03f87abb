// The evaluators over items that are not shaped like 837 claims: a remittance-shaped file whose items begin at each
// CLP, numbered over the whole file, with no occurrences, service lines counted in order and qualifiers compared
// as whole codes; the same rows read with prefix qualifiers; file-level rows read from the first interchange.
#include "fields/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_platform.h"
#include "support/temp_dir.h"
#include "support/x12_fixtures.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::fields {
namespace {

constexpr const char* kRemitTable =
    "!items\tfile_item\n"
    "!line\tSVC\tcount\n"
    "!qualifiers\texact\n"
    "PAYERNAME\t-\t1\tfile\t-\tN1*PR:02\t-\t-\n"
    "PAYERCITY\t-\t1\tfile\t-\tN1*PR>N4:01\t-\t-\n"
    "PAYEECITY\t-\t1\tfile\t-\tN1*PE>N4:01\t-\t-\n"
    "CLAIMPATCTL\t-\t2\titem\t-\tCLP:01\t-\t-\n"
    "CLAIMTOTALPAID\t-\t2\titem\t-\tCLP:04\tdollars_cents\t-\n"
    "MEDICALRECORDIDNUMBER\t-\t2\titem\t-\tREF*EA:02\t-\t-\n"
    "PATLNAME\t-\t2\titem\t-\tNM1*QC:03\t-\t-\n"
    "PROCEDUREMODA\t-\t3\tline\tnumber\tSVC:01-3\t-\t-\n"
    "PROCEDURE\t-\t3\tline\tnumber\tSVC:01-2\t-\t-\n"
    "PROCPAYAMT\t-\t3\tline\tnumber\tSVC:03\t-\t-\n"
    "PROCALLOWEDAMT\t-\t3\tline\tnumber\tSVC>AMT*B6:02\t-\t-\n"
    "DATEOFSERVICE\t-\t3\tline\tnumber\tSVC>DTM*472:02\t-\t-\n"
    // Numbered anchors of the file, the CAS block after the CLP, conditions, stops, the caller's line, sums.
    "NTHSVC\tdigit\t1\tfile_nth\tnumber\tSVC:01-2\t-\t-\n"
    "PAYEEREFANY\texact\t1\tfile\t-\tN1*PE>REF:02\t-\t-\n"
    "PAYEEREF\texact\t1\tfile\t-\tN1*PE>REF:02\t-\tstop=LX,CLP\n"
    "BLOCKCAS\tdigit\t2\titem_block\tnumber\tCAS:02\t-\t-\n"
    "PRIMARYCTL\texact\t2\titem\t-\tCLP[02=1,19]:01\t-\t-\n"
    "SVCPAY\tnotletter\t3\tline\tdotted\tSVC:03\t-\tline=caller\n"
    "SVCSUM\tnotletter\t3\tline\tdotted\tSVC:02|SVC:03\t-\tline=caller combine=sum\n"
    "LINECAS\tnotletter\t3\tline\tdotted\tSVC>CAS:02\t-\tline=caller triples=on\n"
    "LINEPR\tnotletter\t3\tline\tdotted\tSVC>CAS*PR[05=253]:06|SVC>CAS*CO[05=253]:06\t-\tline=caller\n";

// Two interchanges, a byte-order mark and a line break after each segment, as such files arrive.
std::string remittances() {
    std::vector<std::string> first = {test::isaSegment('*', ':', "00501", "000000001"),
                                      "GS*HP*S*R*20261213*1200*1*X*005010X221A1",
                                      "ST*835*0001",
                                      "BPR*I*130*C*ACH",
                                      "TRN*1*TRACE1*1512345678",
                                      "N1*PR*ACME PAYER",
                                      "N3*PO BOX 1",
                                      "N4*HARTFORD*CT*06101",
                                      "N1*PE*CLINIC*XX*1234567893",
                                      "N4*ALBANY*NY*12207",
                                      "LX*1",
                                      "CLP*PAT1*1*100*80*20*12*CLAIM1",
                                      "CAS*CO*45*20",
                                      "NM1*QC*1*DOE*JANE",
                                      "REF*EAX*WRONG",
                                      "REF*EA*MRN1",
                                      "SVC*HC:99213:25*60*50**1",
                                      "DTM*472*20260101",
                                      "AMT*B6*55",
                                      "SVC*HC:85025*40*30**1",
                                      "AMT*B6X*1",
                                      "CAS*CO*45*5**253*5",
                                      "CAS*PR*1*0.5",
                                      "CLP*PAT2*2*50*0*0*12*CLAIM2",
                                      "NM1*QC*1*ROE*JIM",
                                      "SVC*HC:99214*50*0**1",
                                      "SE*24*0001",
                                      "GE*1*1",
                                      "IEA*1*000000001",
                                      test::isaSegment('*', ':', "00501", "000000002"),
                                      "GS*HP*S*R*20261213*1200*2*X*005010X221A1",
                                      "ST*835*0002",
                                      "BPR*I*10*C*ACH",
                                      "N1*PR*OTHER PAYER",
                                      "N4*BOSTON*MA*02101",
                                      "LX*1",
                                      "CLP*PAT3*1*10*10.5*0*12*CLAIM3",
                                      "SVC*HC:99215*10*10**1",
                                      "SE*8*0002",
                                      "GE*1*2",
                                      "IEA*1*000000002"};
    return "\xEF\xBB\xBF" + test::x12File(first, '*', ':', '~', "\r\n");
}

struct Loaded {
    test::TempDir dir;
    x12::Delims delims;
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

std::unique_ptr<Loaded> load(const std::string& bytes) {
    auto l = std::make_unique<Loaded>();
    const std::string path = l->dir.write("remit.x12", bytes);
    test::ScriptPlatform port;
    const std::uint64_t isa = x12::findIsaOffset(port, path);
    l->delims = x12::readDelims(port, path, isa);
    l->store = x12::loadX12(port, path, isa);
    l->index = x12::buildItemIndex(l->store, 1);
    return l;
}

TEST(FieldReader, RemittanceShapedItems) {
    const FieldTable table = FieldTable::parse(kRemitTable, "fields/codes/");
    ASSERT_TRUE(tableProblems(table).empty()) << tableProblems(table).front();
    const auto file = load(remittances());
    ASSERT_EQ(file->index.size(), 3u);
    FieldReader reader(file->store, file->index, file->store.size(), file->delims, table.layout());
    FieldReader walker(file->store, file->index, file->store.size(), file->delims, table.layout(),
                       FieldReader::Lookup::Walk);
    struct Case {
        const char* name;
        std::int64_t item;
        const char* expected;
    };
    const Case cases[] = {
        // File-level rows come from the first interchange whatever the item, with no bound on level rows.
        {"PAYERNAME", 1, "ACME PAYER"},
        {"PAYERNAME", 3, "ACME PAYER"},
        {"PAYERCITY", 2, "HARTFORD"},  // the N3 after N1*PR is passed over
        {"PAYEECITY", 1, "ALBANY"},
        // Items are numbered over the whole file and begin at their CLP.
        {"CLAIMPATCTL", 1, "PAT1"},
        {"CLAIMPATCTL", 2, "PAT2"},
        {"CLAIMPATCTL", 3, "PAT3"},
        {"CLAIMPATCTL", 9, "PAT3"},  // beyond the index: the last item
        {"CLAIMPATCTL", 0, ""},
        {"CLAIMTOTALPAID", 3, "10 5"},
        {"PATLNAME", 2, "ROE"},
        {"PATLNAME", 3, ""},                   // not in the next claim's rows
        {"MEDICALRECORDIDNUMBER", 1, "MRN1"},  // REF*EAX is another qualifier
        // Lines are the SVC rows in order; a follower is looked for before the next SVC.
        {"PROCEDURE1", 1, "99213"},
        {"PROCEDUREMODA1", 1, "25"},
        {"PROCEDURE2", 1, "85025"},
        {"PROCEDURE3", 1, ""},
        {"PROCEDURE", 1, ""},
        {"PROCEDURE1", 2, "99214"},
        {"PROCEDURE1", 3, "99215"},
        {"PROCPAYAMT2", 1, "30"},
        {"PROCALLOWEDAMT1", 1, "55"},
        {"PROCALLOWEDAMT2", 1, ""},  // AMT*B6X
        {"PROCALLOWEDAMT1", 2, ""},
        {"DATEOFSERVICE1", 1, "20260101"},
        {"DATEOFSERVICE2", 1, ""},
        {"NOSUCHNAME", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item));
        const ResolvedField f = table.resolve(c.name);
        EXPECT_EQ(reader.value(f, c.item, 1), c.expected);
        EXPECT_EQ(walker.value(f, c.item, 1), c.expected);
    }
    // Without an occurrence segment an item is one occurrence.
    EXPECT_EQ(reader.occurrenceCount(1), 1u);
    EXPECT_EQ(reader.occurrenceCount(0), 0u);
    const SegmentId svc[] = {segmentId("SVC")};
    EXPECT_EQ(reader.countInItem(1, svc), 2u);
    EXPECT_EQ(reader.countInItem(3, svc), 1u);
}

TEST(FieldReader, NumberedAnchorsBlocksConditionsAndTheCallersLine) {
    const FieldTable table = FieldTable::parse(kRemitTable, "fields/codes/");
    const auto file = load(remittances());
    FieldReader reader(file->store, file->index, file->store.size(), file->delims, table.layout());
    struct Case {
        const char* name;
        std::int64_t item, line;
        const char* expected;
    };
    const Case cases[] = {
        {"NTHSVC3", 1, 0, "99214"},  // the third SVC of the data, whatever the item
        {"NTHSVC4", 3, 0, "99215"},     {"NTHSVC5", 1, 0, ""},         {"NTHSVC", 1, 0, ""},
        {"PAYEEREFANY", 1, 0, "WRONG"},                           // the walk runs on into the first claim
        {"PAYEEREF", 1, 0, ""},                                   // stopped at the LX
        {"BLOCKCAS1", 1, 0, "45"},      {"BLOCKCAS2", 1, 0, ""},  // the CAS after the second SVC is not in the block
        {"BLOCKCAS1", 2, 0, ""},        {"PRIMARYCTL", 1, 0, "PAT1"},  {"PRIMARYCTL", 2, 0, ""},  // CLP02 is 2
        {"SVCPAY", 1, 2, "30"},         {"SVCPAY1", 1, 2, "50"},  // the suffix's line wins over the caller's
        {"SVCPAY", 1, 0, ""},           {"SVCSUM", 1, 1, "110"},       {"SVCSUM", 2, 1, "50"},
        {"LINECAS", 1, 2, "45"},        {"LINECAS2.1.2", 1, 0, "253"}, {"LINECAS2.2", 1, 0, "1"},
        {"LINECAS2.2.2", 1, 0, ""},     {"LINECAS2.3", 1, 0, ""},      {"LINECAS1", 1, 0, ""},
        {"LINEPR", 1, 2, "5"},  // the condition holds on the CO segment only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item));
        EXPECT_EQ(reader.value(table.resolve(c.name), c.item, 1, c.line), c.expected);
    }
}

TEST(FieldReader, SeekingItemsStartAtTheFirstRowThatCarriesTheirNumber) {
    const FieldTable table = FieldTable::parse(kRemitTable, "fields/codes/");
    const auto file = load(remittances());
    // An index whose entry for item 2 is the first row of item 1.
    const std::vector<std::size_t> index = {file->index[0], file->index[0], file->index[2]};
    ItemLayout seeking = table.layout();
    seeking.seekItem = true;
    FieldReader plain(file->store, index, file->store.size(), file->delims, table.layout());
    FieldReader seeker(file->store, index, file->store.size(), file->delims, seeking);
    const ResolvedField ctl = table.resolve("CLAIMPATCTL");
    EXPECT_EQ(plain.value(ctl, 2, 1), "");
    EXPECT_EQ(seeker.value(ctl, 2, 1), "PAT2");
    EXPECT_EQ(seeker.value(ctl, 3, 1), "PAT3");
}

TEST(FieldReader, QualifiersCompareAsTheLayoutSays) {
    const auto file = load(remittances());
    const FieldTable exact = FieldTable::parse(kRemitTable, "fields/codes/");
    const FieldTable prefix = FieldTable::parse(std::string(kRemitTable) + "!qualifiers\tprefix\n", "fields/codes/");
    FieldReader exactReader(file->store, file->index, file->store.size(), file->delims, exact.layout());
    FieldReader prefixReader(file->store, file->index, file->store.size(), file->delims, prefix.layout());
    EXPECT_EQ(exactReader.value(exact.resolve("MEDICALRECORDIDNUMBER"), 1, 1), "MRN1");
    EXPECT_EQ(prefixReader.value(prefix.resolve("MEDICALRECORDIDNUMBER"), 1, 1), "WRONG");
    EXPECT_EQ(exactReader.value(exact.resolve("PROCALLOWEDAMT2"), 1, 1), "");
    EXPECT_EQ(prefixReader.value(prefix.resolve("PROCALLOWEDAMT2"), 1, 1), "1");
}

// A subscriber-shaped item whose follower is itself a row of the anchor's segment (the payer NM1 after the
// subscriber's NM1): with follow_stop=same_anchor only the next anchor of the same qualifier ends the walk.
TEST(FieldReader, FollowerWalkThatEndsOnlyAtTheSameAnchor) {
    constexpr const char* kTable =
        "!items\tset_item\n"
        "!qualifiers\texact\n"
        "PAYER\texact\t1\titem\t-\tNM1*IL>NM1*PR:03\t-\tfollow_stop=same_anchor\n"
        "SUBCITY\texact\t1\titem\t-\tNM1*IL>N4:01\t-\tfollow_stop=same_anchor\n"
        "ANYCITY\texact\t1\titem\t-\tNM1*IL>N4:01\t-\t-\n"
        "DOS\texact\t1\titem\t-\tDTP*472:03\tslashed_date\t-\n";
    const FieldTable table = FieldTable::parse(kTable, "fields/codes/");
    ASSERT_TRUE(tableProblems(table).empty()) << tableProblems(table).front();
    std::vector<std::string> segs = {test::isaSegment(),    "GS*HN*S*R*20261213*1200*1*X*005010X212",
                                     "ST*277*0001",         "HL*1**20*1",
                                     "NM1*PR*2*PAYER ONE",  "HL*2*1*22*0",
                                     "NM1*IL*1*DOE*JOHN",   "NM1*QC*1*DOE*JANE",
                                     "N4*ALBANY*NY*12207",  "NM1*PR*2*LATE PAYER",
                                     "DTP*472*D8*20260105", "HL*3*1*22*0",
                                     "NM1*IL*1*ROE*JIM",    "NM1*IL*1*ROE*JOAN",
                                     "NM1*PR*2*NEXT PAYER", "DTP*472*RD8*20260101-20260105",
                                     "SE*14*0001",          "GE*1*1",
                                     "IEA*1*000000001"};
    const auto file = load(test::x12File(segs, '*', ':', '~', "\n"));
    ASSERT_EQ(file->index.size(), 2u);
    FieldReader reader(file->store, file->index, file->store.size(), file->delims, table.layout());
    struct Case {
        const char* name;
        std::int64_t item;
        const char* expected;
    };
    const Case cases[] = {
        {"PAYER", 1, "LATE PAYER"},                      // past the patient's NM1 and before the next NM1*IL
        {"SUBCITY", 1, "ALBANY"},   {"ANYCITY", 1, ""},  // the default walk ends at the patient's NM1
        {"PAYER", 2, ""},                                // a second NM1*IL ends the walk
        {"DOS", 1, "01/05/2026"},   {"DOS", 2, ""},      // a range gives no date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " item " + std::to_string(c.item));
        EXPECT_EQ(reader.value(table.resolve(c.name), c.item, 1), c.expected);
    }
    // The stop rule belongs to item searches.
    const FieldTable wrong = FieldTable::parse("X\t-\t1\tfile\t-\tNM1*IL>N4:01\t-\tfollow_stop=same_anchor\n", "f/");
    ASSERT_EQ(tableProblems(wrong).size(), 1u);
    EXPECT_NE(tableProblems(wrong)[0].find("follow_stop outside an item search"), std::string::npos);
}

}  // namespace
}  // namespace edi::fields
