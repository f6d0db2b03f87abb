// Field tables read from their data: name resolution in table order with the name-end rules, the suffix kinds, and
// the checks that find rows no name reaches, rows listed twice, unreadable lines and missing code lists.
#include "fields/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace edi::fields {
namespace {

// A small table with the shapes the claim field table uses: an exact name before a longer one that begins with it,
// longer patterns before shorter, lettered and plain forms of one family, a digit-only form, and every suffix kind.
constexpr const char* kTable =
    "# pattern\tend\tgroup\tsearch\tsuffix\tsources\ttranslation\toptions\n"
    "!line\tLX\tvalue\n"
    "!list\tSBR01\t2\t25\t1\t0\n"
    "SUBMI\texact\t1\titem\t-\tNM1*IL:05\t-\t-\n"
    "SUB\t-\t2\titem\t-\tNM1*IL:03\tdescribe:SBR01\t-\n"
    "DX10\t-\t3\titem\t-\tHI:10-2\t-\t-\n"
    "DX1\t-\t4\titem\t-\tHI:01-2\t-\t-\n"
    "CODEDATE\tdigit\t5\titem\ttwo_digits\tHI*BH:nn-4\t-\t-\n"
    "CODE\tletter\t6\titem_lettered\tletter_number\tHI*BH:nn-2\t-\t-\n"
    "CODE\tnotletter\t7\titem\ttwo_digits\tHI*BH:nn-2\t-\t-\n"
    "PROC\t-\t8\tline\tnumber\tLX>SV1:01-2\t-\t-\n"
    "K3\t-\t9\titem\trange\tK3:01\trange\t-\n"
    "SURFACE\t-\t10\tline\tsub_element\tLX>TOO:03-n\t-\tline=first\n"
    "SECONDARYID\t-\t11\titem_repeat\tnumber\tNM1*82/77>REF:02\t-\toccurrence=1\n";

// Each test gets its own table, parsed from kTable with code-text files looked up under
// fields/codes/.
FieldTable smallTable() {
    return FieldTable::parse(kTable, "fields/codes/");
}

// resolve walks the rows in table order and takes the first whose pattern begins the name and
// whose end rule holds; for example, SUBMITTERNAME passes over SUBMI because its exact end rule
// fails on the letters after it, then stops at SUB (group 2).
TEST(FieldTableResolve, FirstRowInTableOrderWhoseEndRuleHolds) {
    const FieldTable table = smallTable();
    ASSERT_TRUE(table.problems().empty()) << table.problems().front();
    // One expected outcome of resolve: the matching row's group, whether the suffix parsed, and
    // the suffix parts it yields.
    struct Case {
        const char* name;
        int group;  // 0: no row
        bool suffixOk;
        std::int64_t number;
        // letter counts from A as 1 (B gives 2, D gives 4), and composite is the two-digit number
        // read after the pattern or letter.
        int letter, composite;
    };
    // Most cases pin an ordering rule: DX12 skips DX10 because that pattern does not begin it,
    // then reaches DX1; CODEDATEB02 falls through to the lettered CODE row with D as its letter,
    // and the rest of the name fails its suffix.
    const Case cases[] = {
        {"SUBMI", 1, true, 0, 0, 0},
        {"SUBMITTERNAME", 2, true, 0, 0, 0},  // SUBMI wants the name to end there
        {"SUBX", 2, true, 0, 0, 0},
        {"DX10", 3, true, 0, 0, 0},
        {"DX1", 4, true, 0, 0, 0},
        {"DX12", 4, true, 0, 0, 0},  // only DX10 is listed before DX1
        {"CODEDATE02", 5, true, 0, 0, 2},
        {"CODEDATEB02", 6, false, 0, 4, 0},  // no digit after CODEDATE: the lettered CODE row, letter D
        {"CODEB03", 6, true, 0, 2, 3},
        {"CODEB", 6, false, 0, 2, 0},
        {"CODE03", 7, true, 0, 0, 3},
        {"CODE3", 7, false, 0, 0, 0},    // the plain form reads exactly two digits
        {"CODE13", 7, false, 0, 0, 13},  // 01 to 12 only
        {"CODE00", 7, false, 0, 0, 0},
        {"CODE", 7, false, 0, 0, 0},
        {"CODE_1", 7, false, 0, 0, 0},
        {"PROC12", 8, true, 12, 0, 0},
        {"PROC", 8, false, 0, 0, 0},  // a line family names nothing without its number
        {"PROCX", 8, true, 0, 0, 0},
        {"SURFACE2", 10, true, 2, 0, 0},
        {"SURFACE", 10, false, 0, 0, 0},
        {"SECONDARYID3", 11, true, 3, 0, 0},
        {"sub", 0, true, 0, 0, 0},  // patterns compare with case
        {"NOSUCHNAME", 0, true, 0, 0, 0},
        {"", 0, true, 0, 0, 0},
    };
    // A name that matches no row still comes back with its name and a null row, so callers can
    // report it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedField f = table.resolve(c.name);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.group, c.group);
        // A row is found exactly when the group is not zero, and find must return the same row
        // pointer as resolve, so the two lookups never disagree.
        EXPECT_EQ(f.row != nullptr, c.group != 0);
        EXPECT_EQ(f.row, table.find(c.name));
        // suffixOk is separate from the match: a row can be chosen while its suffix is rejected,
        // as with CODE13 or PROC without a number.
        EXPECT_EQ(f.suffixOk, c.suffixOk);
        EXPECT_EQ(f.number, c.number);
        EXPECT_EQ(f.letter, c.letter);
        EXPECT_EQ(f.composite, c.composite);
    }
}

// A range suffix is _start_length after K3; a zero in either part, a missing length, or a
// non-underscore separator leaves both start and length at zero.
TEST(FieldTableResolve, RangeSuffix) {
    const FieldTable table = smallTable();
    struct Case {
        const char* name;
        std::size_t start, length;
    };
    const Case cases[] = {
        {"K3_3_4", 3, 4}, {"K3_12_1", 12, 1}, {"K3_0_4", 0, 0}, {"K3_3_0", 0, 0},
        {"K3_3", 0, 0},   {"K3", 0, 0},       {"K3X3_4", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedField f = table.resolve(c.name);
        // Bad range text shows as a zero start and length, not as a false suffixOk; K3_3_0, for
        // instance, still sets suffixOk.
        EXPECT_TRUE(f.suffixOk);
        EXPECT_EQ(f.rangeStart, c.start);
        EXPECT_EQ(f.rangeLength, c.length);
    }
}

// Directive lines set the item layout before the rows; row A ends in CR LF and must parse the same
// as the rows ending in LF.
TEST(FieldTableData, RowsAndLayoutAreReadAsWritten) {
    const FieldTable table = FieldTable::parse(
        "!items\tfile_item\n!start_level\t22\n!occurrence\tCLM\n!line\tSVC\tcount\n!run\tprovider_no\n"
        "!qualifiers\texact\n!list\tSBR01\t2\t25\t1\t0\n"
        "A\t-\t201\tfile\t-\tNM1*41>PER*IC:04|NM1*40:03\tpieces:1,3\tbound=2 anchor_guard=03\r\n"
        "B\t-\t202\trun_coded\tnumber\tNM1*85>REF:02\t-\torder=SBR01 value_guard=02\n"
        "C\t-\t203\titem_chain\t-\tSBR*P>NM1*IL>N4:01\tdollars_cents\t-\n"
        "D\t-\t204\tline\t-\tSVC>DTM*472:02\tcodes:claim_type\tline=1\n"
        "E\t-\t999\tempty\t-\t-\t-\t-\n",
        "claims/codes/");
    // Any parse fault stops the test here and prints the first message.
    ASSERT_TRUE(table.problems().empty()) << table.problems().front();
    const ItemLayout& l = table.layout();
    EXPECT_EQ(l.items, x12::NumField::FileItem);
    EXPECT_EQ(l.startLevel, "22");
    EXPECT_EQ(l.occurrence.text, "CLM");
    EXPECT_EQ(l.line.text, "SVC");
    EXPECT_EQ(l.lineNumbers, LineNumbers::ByCount);
    EXPECT_EQ(l.qualifiers, QualifierMatch::Exact);
    // Row E with the empty search still counts as a row, so the five rows keep their file order.
    ASSERT_EQ(table.rows().size(), 5u);
    const FieldRow& a = table.rows()[0];
    EXPECT_EQ(a.group, 201);
    ASSERT_EQ(a.sources.size(), 2u);
    // The first source, NM1*41>PER*IC:04, splits into anchor NM1 with qualifier 41, follower PER
    // with qualifier IC, and element 4; the part after | becomes the second source.
    EXPECT_EQ(a.sources[0].anchor.text, "NM1");
    EXPECT_EQ(a.sources[0].qual, "41");
    EXPECT_EQ(a.sources[0].follower.text, "PER");
    EXPECT_EQ(a.sources[0].followerQual, "IC");
    EXPECT_EQ(a.sources[0].element, 4);
    EXPECT_EQ(a.sources[1].element, 3);
    EXPECT_EQ(a.transform, Transform::Pieces);
    EXPECT_EQ(a.pieces, (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(a.bound, 2);
    EXPECT_EQ(a.anchorGuard, 3);
    const FieldRow& b = table.rows()[1];
    // order must point at the list the table declared as SBR01, not at a copy, so it is compared
    // with table.list.
    EXPECT_EQ(b.order, table.list("SBR01"));
    EXPECT_EQ(b.valueGuard, 2);
    EXPECT_EQ(table.rows()[2].sources[0].second.text, "N4");
    EXPECT_EQ(table.rows()[3].line, LineChoice::Fixed);
    EXPECT_EQ(table.rows()[3].lineNumber, 1);
    // The codes translation links the row to the table's own code-text table, checked by address.
    EXPECT_EQ(table.rows()[3].codes, &table.codes("claim_type"));
    // tableProblems runs the cross-row checks on top of the parse problems, and they must also
    // find nothing in this data.
    EXPECT_TRUE(tableProblems(table).empty()) << tableProblems(table).front();
}

// The problems of a table whose only row (after the shared header lines) is `row`.
std::vector<std::string> problemsOf(const std::string& rows) {
    return tableProblems(FieldTable::parse("!line\tLX\tvalue\n!list\tSBR01\t2\t25\t1\t0\n" + rows, "fields/codes/"));
}

// Each case breaks one rule of the table format, and the test expects that fault among the
// problems reported.
TEST(FieldTableChecks, FindTheFaultsOfATable) {
    struct Case {
        const char* label;
        std::string rows;
        const char* problem;  // a part of one of the problems reported
    };
    // Matching is by part, not by whole message: in the first case, AB can never be chosen,
    // because A has no end rule and takes every name starting with A first.
    const Case cases[] = {
        {"a row hidden behind a shorter pattern", "A\t-\t1\titem\t-\tCLM:01\t-\t-\nAB\t-\t1\titem\t-\tCLM:02\t-\t-\n",
         "line 4: AB: hidden behind an earlier row"},
        {"a row listed twice", "A\t-\t1\titem\t-\tCLM:01\t-\t-\nA\t-\t2\titem\t-\tCLM:01\t-\t-\n",
         "line 4: A: listed twice"},
        {"a lettered form after the plain form that takes every name",
         "F\t-\t1\titem\ttwo_digits\tHI:nn-2\t-\t-\nF\tletter\t1\titem_lettered\tletter_number\tHI:nn-2\t-\t-\n",
         "line 4: F: hidden behind an earlier row"},
        {"seven columns", "A\t-\t1\titem\t-\tCLM:01\t-\n", "line 3: 8 columns wanted, 7 found"},
        {"an unknown end", "A\tsome\t1\titem\t-\tCLM:01\t-\t-\n", "line 3: end some"},
        {"a group that is no number", "A\t-\tG1\titem\t-\tCLM:01\t-\t-\n", "line 3: group G1"},
        {"an unknown search", "A\t-\t1\tseek\t-\tCLM:01\t-\t-\n", "line 3: search seek"},
        {"an unknown suffix", "A\t-\t1\titem\tdigits\tCLM:01\t-\t-\n", "line 3: suffix digits"},
        {"an element of one digit", "A\t-\t1\titem\t-\tCLM:1\t-\t-\n", "line 3: source CLM:1"},
        {"no element", "A\t-\t1\titem\t-\tCLM\t-\t-\n", "line 3: source CLM"},
        {"four segments", "A\t-\t1\titem_chain\t-\tA>B>C>D:01\t-\t-\n", "line 3: source A>B>C>D:01"},
        {"sub-element 0", "A\t-\t1\titem\t-\tCLM:05-0\t-\t-\n", "line 3: source CLM:05-0"},
        {"a 5010 qualifier on a follower", "A\t-\t1\titem\t-\tNM1*A>N3*B/C:01\t-\t-\n", "line 3: source NM1*A>N3*B/C"},
        {"nn without a suffix that names the element", "A\t-\t1\titem\t-\tHI:nn-2\t-\t-\n",
         "element nn goes with two_digits and letter_number"},
        {"a suffix element read from a fixed element", "A\t-\t1\titem\ttwo_digits\tHI:01-2\t-\t-\n",
         "element nn goes with two_digits and letter_number"},
        {"n without a sub-element suffix", "A\t-\t1\tline\tnumber\tLX>TOO:03-n\t-\t-\n",
         "sub-element n goes with sub_element"},
        {"an unknown translation", "A\t-\t1\titem\t-\tCLM:01\tupper\t-\n", "line 3: translation upper"},
        {"pieces that are no numbers", "A\t-\t1\titem\t-\tCLM:05\tpieces:1,x\t-\n", "line 3: pieces 1,x"},
        {"an unknown option", "A\t-\t1\titem\t-\tCLM:01\t-\tlimit=3\n", "line 3: option limit=3"},
        {"occurrence 0", "A\t-\t1\titem\t-\tCLM:01\t-\toccurrence=0\n", "line 3: option occurrence=0"},
        {"a list not declared", "A\t-\t1\titem\t-\tCLM:01\tdescribe:CLM01\t-\n", "line 3: no list CLM01"},
        {"a code-text file that does not exist", "A\t-\t1\titem\t-\tCLM:01\tcodes:nothing\t-\n",
         "code texts: no data file fields/codes/nothing.tsv"},
        {"an unreadable table line", "!line\tLX\n", "line 3: cannot read !line\tLX"},
        {"a list declared twice", "!list\tSBR01\t2\t25\t1\t0\n", "line 3: list SBR01 declared twice"},
        {"an empty code list", "!list\tNONE\t2\t119\t1\t0\nA\t-\t1\titem\t-\tCLM:01\tdescribe:NONE\t-\n",
         "A: its dictionary code list is empty"},
        {"an empty row with a source", "A\t-\t1\tempty\t-\tCLM:01\t-\t-\n", "A: an empty row reads no source"},
        {"a search without a source", "A\t-\t1\titem\t-\t-\t-\t-\n", "A: no source"},
        {"a repeat without a follower", "A\t-\t1\titem_repeat\tnumber\tNM1*82:02\t-\t-\n", "A: no follower to count"},
        {"a repeat without a number", "A\t-\t1\tunit_repeat\t-\tNM1*85>REF:02\t-\t-\n",
         "A: repeats and suffix lines go with a number suffix"},
        {"a chain without a second follower", "A\t-\t1\titem_chain\t-\tSBR>NM1:03\t-\t-\n", "A: no second follower"},
        {"a line row anchored elsewhere", "A\t-\t1\tline\tnumber\tSV1:01\t-\t-\n",
         "A: a line row anchored elsewhere than a line"},
        {"a suffix line without its number", "A\t-\t1\tline\t-\tLX>SV1:01\t-\t-\n",
         "A: a suffix line without a number"},
        {"a lettered search read with two digits", "A\t-\t1\titem_lettered\ttwo_digits\tHI:nn-2\t-\t-\n",
         "A: lettered anchors go with a letter_number suffix"},
        {"a coded run without its order", "A\t-\t1\trun_coded\tnumber\tNM1*85>REF:02\t-\t-\n",
         "A: a coded run needs an order, and only it"},
        {"a bound outside a file search", "A\t-\t1\titem\t-\tCLM:01\t-\tbound=1\n", "A: bound outside a file search"},
        {"an anchor guard outside a file search", "A\t-\t1\titem\t-\tCLM:01\t-\tanchor_guard=03\n",
         "A: anchor_guard outside a file search"},
        {"the range form without a range suffix", "A\t-\t1\titem\t-\tK3:01\trange\t-\n",
         "A: the range form goes with a range suffix"},
        {"a numbered anchor without its number", "A\t-\t1\tfile_nth\t-\tPLB:01\t-\t-\n",
         "A: a numbered anchor goes with a number suffix"},
        {"a caller's line without a dotted suffix", "A\t-\t1\tline\t-\tLX>SV1:01\t-\tline=caller\n",
         "A: a caller's line goes with a dotted suffix, and only it"},
        {"a dotted suffix outside a caller's line", "A\t-\t1\titem\tdotted\tCLM:01\t-\t-\n",
         "A: a caller's line goes with a dotted suffix, and only it"},
        {"triples without a dotted suffix", "A\t-\t1\titem\t-\tCAS:02\t-\ttriples=on\n",
         "A: triples without a dotted suffix"},
        {"stops outside a file search", "A\t-\t1\titem\t-\tN1*PE>N3:01\t-\tstop=LX\n", "A: stop outside a file search"},
        {"a condition on a one-digit element", "A\t-\t1\titem\t-\tCLP[2=1]:01\t-\t-\n", "line 3: source CLP[2=1]:01"},
        {"a condition without values", "A\t-\t1\titem\t-\tCLP[02=]:01\t-\t-\n", "line 3: source CLP[02=]:01"},
        {"a combination other than a sum", "A\t-\t1\titem\t-\tCAS:03|CAS:06\t-\tcombine=max\n",
         "line 3: option combine=max"},
    };
    // Every case must report at least one problem, and one of them must contain the expected text;
    // on failure the first problem is printed to show what was found instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> problems = problemsOf(c.rows);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.problem) != std::string::npos;
        })) << problems.front();
    }
    // The same valid row shape on its own yields no problems, so each case's fault comes only from
    // what it changes.
    EXPECT_TRUE(problemsOf("A\t-\t1\titem\t-\tCLM:01\t-\t-\n").empty());
}

// sampleName builds a name for each row, and find must resolve it back to that very row, so no row
// of kTable is hidden behind an earlier one.
TEST(FieldTableChecks, SampleNamesReachTheirRows) {
    const FieldTable table = smallTable();
    for (const FieldRow& row : table.rows()) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(table.find(sampleName(row)), &row);
    }
    // The cross-row checks agree: the small table, with its exact, lettered, plain and digit forms
    // in this order, has no unreachable or duplicate rows.
    EXPECT_TRUE(tableProblems(table).empty()) << tableProblems(table).front();
}

// Loading a table resource that does not exist gives an empty table with exactly one problem
// naming the path, not an exception.
TEST(FieldTableData, AnAbsentFileIsAProblem) {
    const FieldTable table = FieldTable::resource("fields/no_such_table.tsv");
    EXPECT_TRUE(table.rows().empty());
    ASSERT_EQ(table.problems().size(), 1u);
    EXPECT_EQ(table.problems().front(), "no data file fields/no_such_table.tsv");
}

}  // namespace
}  // namespace edi::fields
