// The claim field table itself: recognition order and prefix rules, field groups, and the shape of every row.
#include "claims/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/temp_dir.h"

namespace edi::claims {
namespace {

TEST(FieldTable, GroupsFollowTheRecognitionOrder) {
    struct Case {
        const char* name;
        int group;
    };
    const std::vector<UserField> none(1);
    const Case cases[] = {
        {"CLAIMAMTDDDDDD_CC", 201},
        {"CLAIMAMT", 201},
        {"CLAIMID", 201},
        {"RELATEDCAUSECODE", 201},
        {"RELATEDCAUSE", 202},
        {"RETURNTOWORKDATE", 202},
        {"RETURNTOWORK", 202},
        {"POSLINECODE3", 229},  // tried before POSCODE
        {"POSCODE", 204},
        {"POSLINEDESC3", 231},
        {"PRINCIPLEPROCDATE", 206},
        {"PRINCIPLEPROC", 206},
        {"OTHERPROCDATE01", 206},
        {"OTHERPROCDATEB03", 245},
        {"OTHERPROC01", 245},
        {"OTHERPROCB01", 245},
        {"OTHERPROCDATE", 245},
        {"OTHERDX01", 205},
        {"OTHERDXB03", 205},
        {"OCCURRENCECODE01", 208},
        {"OCCURRENCECODEB01", 208},
        {"OCCURRENCEDATE01", 209},
        {"VALUEQTY12", 212},
        {"TREATMENTCODEA01", 215},
        {"SUBMI", 216},
        {"SUBMITTERNAME", 101},  // not SUBMI: that pattern wants exactly five characters
        {"SUBMITTERZIP", 103},
        {"SUBIDCODE", 216},
        {"SUBSTATUS", 216},
        {"PAYERSTATE", 217},
        {"PAYERST", 999},
        {"PATMSTAT", 999},
        {"PATNAMEPREFIX", 999},
        {"PAYERPRIORPAYMENT", 246},
        {"REFIDTYPE", 219},
        {"ATTENDSECONDARYID2", 220},
        {"RENIDTYPECODE", 222},
        {"FACILITYNAME", 223},
        {"FACILITYCODEVALUE", 204},
        {"SERVICELOCATIONNAME", 224},
        {"ILABNAME", 225},
        {"TLABID", 226},
        {"DX1_XX", 227},
        {"DX10", 227},
        {"DX3", 227},
        {"DXLINK1", 229},
        {"CLAIMTYPE", 228},
        {"CLAIMPAIDDATE", 228},
        {"TOOTHSURFACE1", 228},
        {"DDDDDD_CC1", 229},
        {"ILINE1", 230},
        {"CLAIMBILLINGPROVIDERNAME", 232},
        {"CLAIMBILLINGPROVIDERID", 233},
        {"CLAIMPAYTOPROVIDERSECONDARYID1", 237},
        {"PRIMARYSUBADDR1", 238},
        {"TERTIARYPAYERZIP", 238},
        {"HIERARCHIALCLAIMBILLINGPROVIDERNAME", 239},
        {"HIERARCHIALCLAIMBILLINGPROVIDERSECONDARYID1", 241},
        {"HIERARCHIALCLAIMPAYTOPROVIDERSECONDARYID1", 244},
        {"TSCONTROLNUMBER", 101},
        {"RECEIVERZIP", 105},
        {"BILLINGPROVIDERNAME", 106},
        {"BILLINGPROVIDERSECONDARYID1", 108},
        {"PAYTOPROVIDERSECONDARYIDTYPE1", 111},
        {"ADJUDID1", 0},
        {"sublname", 0},  // table names are upper case
        {"NOSUCHNAME", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveField(c.name, none).group, c.group);
    }
}

TEST(FieldTable, UserDefinedFieldsDecideTheLevelOfUnknownNames) {
    const std::vector<UserField> fields = {
        {"PAYOR", "NM1", "PR", "2010BB", "4"},
        {"PAYORID", "NM1", "PR", "2330B", "10"},
        {"MYNOTE", "NTE", "ADD", "2300", "3"},
    };
    EXPECT_EQ(resolveField("PAYOR", fields).group, 0);
    EXPECT_EQ(resolveField("PAYORID", fields).group, 300);  // matches both; one loop is claim level
    EXPECT_EQ(resolveField("PAYORID", fields).userFields.size(), 2u);
    EXPECT_EQ(resolveField("mynote", fields).group, 300);  // user-defined names ignore case
    EXPECT_EQ(resolveField("MYNOTEBOOK", fields).group, 300);
    EXPECT_EQ(resolveField("NOTE", fields).group, 0);
    // A table name never goes to the user-defined fields, even when one has its name.
    EXPECT_EQ(resolveField("CLAIMID", {{"CLAIMID", "CLM", "", "2300", "2"}}).userFields.size(), 0u);
}

TEST(FieldTable, GroupOfAnUnknownNameReadsTheSettingsFileOfTheWorkingFolder) {
    test::TempDir dir;
    dir.write("vx.ini", "[X12UDF]\r\nUDF=PAYOR\r\nSEGMENT=NM1\r\nQUALIFIER=PR\r\nLOOP=2330B\r\nRETURN=4\r\n");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const int payor = fieldGroup("PAYOR");
    const int claim = fieldGroup("CLAIMID");
    std::filesystem::current_path(before);
    EXPECT_EQ(payor, 300);
    EXPECT_EQ(claim, 201);
}

TEST(FieldTable, EveryRowIsReachableAndWellFormed) {
    // The engine's checks: every line read, no row hidden behind an earlier one, none listed twice, every search
    // given what it reads, every code list present.
    const std::vector<std::string> problems = fields::tableProblems(claimFields());
    for (const std::string& p : problems) ADD_FAILURE() << p;

    const auto& table = claimFieldTable();
    std::set<std::pair<std::string, int>> seen;
    for (const FieldRow& row : table) {
        SCOPED_TRACE(row.pattern);
        // A name made of the pattern and a suffix the row accepts is recognised by this very row: no earlier
        // pattern shadows it.
        EXPECT_EQ(findFieldRow(fields::sampleName(row)), &row);
        EXPECT_TRUE(seen.insert({row.pattern, static_cast<int>(row.end)}).second) << "pattern listed twice";
        const int g = row.group;
        EXPECT_TRUE((g >= 101 && g <= 111) || (g >= 201 && g <= 246) || g == 999) << g;
        using K = fields::SearchKind;
        // Header groups read from the start of the file, the claim groups from the item.
        const bool fileSearch = row.search == K::File || row.search == K::FileRepeat;
        EXPECT_EQ(fileSearch, g <= 111) << g;
        if (row.search == K::File) {
            EXPECT_TRUE(row.bound == 1 || row.bound == 2);
        }
        if (row.search == K::Run || row.search == K::RunCoded || row.search == K::RunRepeat) {
            EXPECT_TRUE(g >= 239 && g <= 244);
        }
        if (row.search == K::Empty) {
            EXPECT_TRUE(g == 999 || row.pattern == "RETURNTOWORK");
        }
        // Subscriber and patient are the same for every claim of the item.
        EXPECT_EQ(row.occurrence == 1, g == 216 || g == 218) << g;
    }
    // The header groups come after every claim group, and group 999 last.
    auto firstHeader = std::find_if(table.begin(), table.end(), [](const FieldRow& r) { return r.group < 200; });
    EXPECT_TRUE(
        std::all_of(firstHeader, table.end(), [](const FieldRow& r) { return r.group < 200 || r.group == 999; }));
    EXPECT_EQ(table.back().group, 999);
}

TEST(FieldTable, SuffixesAreReadOnce) {
    const std::vector<UserField> none(1);
    struct Case {
        const char* name;
        bool ok;
        std::int64_t number;
        int letter, composite;
    };
    const Case cases[] = {
        {"PROC12", true, 12, 0, 0},         {"PROC", false, 0, 0, 0},      {"PROCX", true, 0, 0, 0},
        {"OTHERDXB03", true, 0, 2, 3},      {"OTHERDXB", false, 0, 2, 0},  {"OTHERDX07", true, 0, 0, 7},
        {"OTHERDX7", false, 0, 0, 0},       {"OTHERDX00", false, 0, 0, 0}, {"OTHERDX13", false, 0, 0, 13},
        {"REFSECONDARYID3", true, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolvedField f = resolveField(c.name, none);
        EXPECT_EQ(f.suffixOk, c.ok);
        EXPECT_EQ(f.number, c.number);
        EXPECT_EQ(f.letter, c.letter);
        if (c.composite) {
            EXPECT_EQ(f.composite, c.composite);
        }
    }
    ResolvedField k3 = resolveField("K3DATA_3_4", none);
    EXPECT_EQ(k3.rangeStart, 3u);
    EXPECT_EQ(k3.rangeLength, 4u);
    EXPECT_EQ(resolveField("K3DATA_0_4", none).rangeStart, 0u);
}

}  // namespace
}  // namespace edi::claims
