// Code-text tables: how codes are matched, what an unlisted or empty code gives, and the faults a data file can hold.
#include "fields/code_lists.h"

#include <gtest/gtest.h>

namespace edi::fields {
namespace {

TEST(CodeTexts, MatchingElseAndEmptyRules) {
    // Files as they are written: comments, CR LF line ends, a text that ends with a blank.
    const CodeTexts exact = CodeTexts::parse("# exact codes\r\nA1\tFirst\r\nA\tShort\r\n");
    const CodeTexts noCase = CodeTexts::parse("!match\tnocase\n!else\t{}\nY\tYes\nN\tNo \n");
    const CodeTexts numbers = CodeTexts::parse("!match\tnumber\n!else\tError = {}\n1\tOne\n20\tTwenty\n");
    const CodeTexts suffix = CodeTexts::parse("!else\t{} Industry Code Not Found\n!empty\tNothing\nF3\tRevised\n");
    const CodeTexts fixed = CodeTexts::parse("!else\tUnknown\nX\tKnown\n");
    struct Case {
        const CodeTexts* table;
        const char* code;
        const char* text;
        bool holds;
    };
    const Case cases[] = {
        {&exact, "A1", "First", true},
        {&exact, "A", "Short", true},  // whole codes, not prefixes
        {&exact, "a1", "", false},
        {&exact, "A12", "", false},
        {&exact, "", "", false},
        {&noCase, "y", "Yes", true},
        {&noCase, "N", "No ", true},
        {&noCase, "Q", "Q", false},
        {&noCase, "", "", false},
        {&numbers, "01", "One", true},
        {&numbers, "1", "One", true},
        {&numbers, "020", "Twenty", true},
        {&numbers, "2", "Error = 2", false},
        {&numbers, "AB", "Error = AB", false},  // reads as 0, which is no code
        {&numbers, "", "", false},
        {&suffix, "F3", "Revised", true},
        {&suffix, "F3F", "F3F Industry Code Not Found", false},
        {&suffix, "", "Nothing", false},
        {&fixed, "Y", "Unknown", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.table->text(c.code), c.text);
        EXPECT_EQ(c.table->holds(c.code), c.holds);
    }
    for (const CodeTexts* t : {&exact, &noCase, &numbers, &suffix, &fixed}) EXPECT_TRUE(t->problems().empty());
}

TEST(CodeTexts, FaultsOfADataFile) {
    struct Case {
        const char* label;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"a line without TAB", "A\tOne\nB Two\n", "line 2: no TAB"},
        {"an unknown rule", "!matches\tnocase\nA\tOne\n", "line 1: unknown rule !matches"},
        {"an empty code", "\tNothing\n", "line 1: empty code (use !empty)"},
        {"a code listed twice", "A\tOne\nA\tAgain\n", "code A listed twice"},
        {"codes equal ignoring case", "!match\tnocase\nab\tOne\nAB\tAgain\n", "code AB listed twice"},
        {"numbers equal as numbers", "!match\tnumber\n1\tOne\n01\tAgain\n", "code 01 listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CodeTexts t = CodeTexts::parse(c.text);
        ASSERT_EQ(t.problems().size(), 1u);
        EXPECT_EQ(t.problems().front(), c.problem);
    }
    // The first entry of a code is the one that answers.
    EXPECT_EQ(CodeTexts::parse("A\tOne\nA\tAgain\n").text("A"), "One");
    const CodeTexts& absent = CodeTexts::resource("fields/no_such_table.tsv");
    EXPECT_EQ(absent.size(), 0u);
    ASSERT_EQ(absent.problems().size(), 1u);
    EXPECT_EQ(absent.problems().front(), "no data file fields/no_such_table.tsv");
}

TEST(DictionaryList, DescribesListsAndOrdersCodes) {
    // SBR01 payer responsibility of the 837 dictionary.
    const DictionaryList sbr01(2, 25, 1, 0);
    EXPECT_EQ(sbr01.describe("P"), "Primary");
    EXPECT_EQ(sbr01.describe("PX"), "");
    EXPECT_EQ(sbr01.describe(""), "");
    EXPECT_EQ(sbr01.listed("T"), "T");
    EXPECT_EQ(sbr01.listed("X"), "");
    ASSERT_GE(sbr01.codes().size(), 3u);
    EXPECT_EQ(sbr01.codes()[0], "P");
    EXPECT_TRUE(DictionaryList(2, 119, 1, 0).codes().empty());  // an empty slot of the table
}

}  // namespace
}  // namespace edi::fields
