// The user-defined fields of section [X12UDF] and how the model reads them at claim and header level.
#include "claims/user_fields.h"

#include <gtest/gtest.h>

#include "claim_fixtures.h"
#include "support/temp_dir.h"

namespace edi::claims {
namespace {

// Keys and the section name ignore case. Values are trimmed. A UDF= line starts a new definition,
// and values before the first one, or in other sections, are ignored. A last line with no line end
// is lost, and a trailing byte 26 is dropped. With no section, a nameless first definition or a
// missing file, the result is one empty field rather than an empty list.
TEST(UserFields, SectionSyntax) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<UserField> expected;
    };
    // A default-constructed field, the single entry expected when nothing usable is read.
    const UserField empty{};
    const Case cases[] = {
        {"two definitions",
         "[X12UDF]\r\nUDF=Payor\r\nSEGMENT=NM1\r\nQUALIFIER=PR\r\nLOOP=2010BB\r\nRETURN=4\r\n"
         "udf=MYNOTE\r\nsegment=NTE\r\nRETURN=3\r\n",
         {{"Payor", "NM1", "PR", "2010BB", "4"}, {"MYNOTE", "NTE", "", "", "3"}}},
        {"values before the first UDF= and other sections",
         "[OTHER]\nUDF=NOT\n[x12udf]\nSEGMENT=XX\n  UDF=A  \nLOOP=2300\n[OTHER]\nRETURN=2\n",
         {{"A", "", "", "2300", "2"}}},
        {"the last line needs a line end", "[X12UDF]\nUDF=A\nSEGMENT=NM1", {{"A", "", "", "", ""}}},
        {"a trailing byte 26 is dropped", "[X12UDF]\nUDF=A\nRETURN=5\n\x1a", {{"A", "", "", "", "5"}}},
        {"no section", "UDF=A\n", {empty}},
        {"first definition without a name", "[X12UDF]\nUDF=\nUDF=B\n", {empty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        edi::test::TempDir dir;
        // write creates the file in the temporary folder and returns its path.
        const auto got = readUserFields(dir.write("vx.ini", c.text));
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.expected[i].name);
            EXPECT_EQ(got[i].segment, c.expected[i].segment);
            EXPECT_EQ(got[i].qualifier, c.expected[i].qualifier);
            EXPECT_EQ(got[i].loop, c.expected[i].loop);
            EXPECT_EQ(got[i].position, c.expected[i].position);
        }
    }
    edi::test::TempDir dir;
    EXPECT_EQ(readUserFields(dir.file("vx.ini")).size(), 1u);  // missing file
}

// RETURN counts the segment ID as position 1, so on CLM*CLAIM-A, RETURN=2 gives the claim ID and
// RETURN=1 gives "CLM". k picks the occurrence: CLAIM-B is item 1's second CLM. Loop 2300 fields
// are searched inside the item. ISA06 comes back with its padding.
TEST(UserFields, ClaimLevelFromTheItemHeaderLevelFromTheStore) {
    auto f = test::loadSegments(test::professional837());
    edi::test::TempDir dir;
    const auto fields =
        readUserFields(dir.write("vx.ini",
                                 "[X12UDF]\r\n"
                                 "UDF=MYNOTE\r\nSEGMENT=NTE\r\nQUALIFIER=ADD\r\nLOOP=2300\r\nRETURN=3\r\n"
                                 "UDF=PAYOR\r\nSEGMENT=NM1\r\nQUALIFIER=PR\r\nLOOP=1000A\r\nRETURN=4\r\n"
                                 "UDF=SECONDCLAIM\r\nSEGMENT=CLM\r\nLOOP=2300\r\nRETURN=2\r\n"
                                 "UDF=SENDER\r\nSEGMENT=ISA\r\nRETURN=7\r\n"
                                 "UDF=NOSUCH\r\nSEGMENT=ZZZ\r\nLOOP=2400\r\nRETURN=2\r\n"
                                 "UDF=HIERARCHY\r\nSEGMENT=HL\r\nRETURN=4\r\n"
                                 "UDF=IDENT\r\nSEGMENT=CLM\r\nLOOP=2300\r\nRETURN=1\r\n"));
    struct Case {
        const char* name;
        std::int64_t item, k;
        const char* expected;
    };
    const Case cases[] = {
        {"MYNOTE", 1, 1, "NOTE A"},
        {"MYNOTE", 2, 1, ""},               // item 1's note is outside item 2
        {"PAYOR", 2, 1, "ACME INSURANCE"},  // loop 1000A: the first NM1*PR of the store, whatever the item
        {"SECONDCLAIM", 1, 2, "CLAIM-B"},
        {"SENDER", 2, 1, "SENDER         "},
        {"NOSUCH", 1, 1, ""},
        {"HIERARCHY", 1, 1, ""},
        {"IDENT", 1, 1, "CLM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::fieldValue(*f, c.name, c.item, c.k, &fields), c.expected);
    }
}

}  // namespace
}  // namespace edi::claims
