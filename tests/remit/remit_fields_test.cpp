// The remittance field model over a small 835 of two interchanges: transaction-level, claim-level and service-line
// names, the numbered and lettered PLB families, the claim-level CAS block, the counter selectors, the code texts
// and the wrapping of their description lines.
#include "remit/remit_fields.h"

#include <gtest/gtest.h>

#include "remit/remit_fixtures.h"

namespace edi::remit {
namespace {

TEST(RemitFieldTable, IsSoundAndEveryRowIsReachable) {
    const std::vector<std::string> problems = fields::tableProblems(remitFields());
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_GT(remitFields().rows().size(), 200u);
}

struct Case {
    const char* name;
    std::int64_t claim;
    std::int64_t line;
    const char* expected;
};

void expectCases(RemitData& d, const Case* begin, const Case* end, int selector = kFileItem) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->name) + " claim " + std::to_string(c->claim) + " line " + std::to_string(c->line));
        EXPECT_EQ(d.field(c->claim, c->name, c->line, selector), c->expected);
    }
}

TEST(RemitFields, TransactionLevelFieldsComeFromTheFirstMatchingSegment) {
    const auto f = test::loadRemit(test::remitFile());
    RemitData d(f->store, f->index, f->store.size(), f->delims);
    const Case cases[] = {
        {"SETCONTROLNUMBER", 0, 0, "0001"},
        {"TRANSHANDCODE", 0, 0, "Remittance Information Only"},
        {"TRANSTOTALPAYAMT", 0, 0, "1250"},
        {"TRANSDC", 0, 0, "Debit"},  // the last entry of its code list
        {"TRANSPAYMETHOD", 0, 0, "Check"},
        {"TRANSDATE", 0, 0, "20260115"},
        {"TRACEREFID", 0, 0, "TRACE1"},
        {"TRACEORGID", 0, 0, "1512345678"},
        {"TRACEREFRENCEID", 0, 0, "SUPP1"},
        {"RECEIVERID", 0, 0, "RECEIVER1"},
        {"PRODDATE", 0, 0, "20260110"},
        {"PAYERNAME", 0, 0, "ACME PAYER"},
        {"PAYERADDRESS1", 0, 0, "PO BOX 1"},
        {"PAYERADDRESS2", 0, 0, "SUITE 2"},
        {"PAYERZIPCODE", 0, 0, "06101"},
        {"PAYEENAME", 0, 0, "CLINIC"},
        {"PAYEEIDQUAL", 0, 0, "Health Care Financing Administration National"},
        {"PAYEEID", 0, 0, "1234567893"},
        {"PAYEECITY", 0, 0, "ALBANY"},
        // The payee has no N3 and no REF before its first claim: the claim's REF*EA is not the payee's.
        {"PAYEEADDRESS1", 0, 0, ""},
        {"PAYEEADID", 0, 0, ""},
        {"PAYEEADIDQUAL", 0, 0, ""},
        // The first PLB of the data, then PLB s by number or by letter.
        {"PROVADJREFID", 0, 0, "1234567893"},
        {"PROVADJREASONCODE1", 0, 0, "WO"},
        {"PROVADJREASONID1", 0, 0, "ADJ1"},
        {"PROVADJAMT2", 0, 0, "5"},
        {"PROVADJREASONCODE3", 0, 0, ""},
        {"PROVADJREASONCODEB1", 0, 0, "FB"},
        {"PROVADJREASONCODEB2", 0, 0, ""},
        {"PROVADJREASONCODEB", 0, 0, ""},  // the letter needs its number
        {"PROVADJREASONCODEA2", 0, 0, "L6"},
        {"PROVADJAMTA3", 0, 0, "3"},
        {"PROVADJREFID3", 0, 0, "1234567893"},
        {"PROVADJPERIOD2", 0, 0, "20261231"},
        {"PROVADJAMTA4", 0, 0, ""},
        {"CLAIMPATCTL", 0, 0, ""},  // a claim name without a claim
    };
    expectCases(d, std::begin(cases), std::end(cases));
}

TEST(RemitFields, ClaimLevelFieldsReadTheClaimRun) {
    const auto f = test::loadRemit(test::remitFile());
    RemitData d(f->store, f->index, f->store.size(), f->delims);
    const Case cases[] = {
        {"CLAIMPATCTL", 1, 0, "PAT1"},
        {"CLAIMPATCTL", 4, 0, "PAT4"},
        {"CLAIMPATCTL", 5, 0, ""},
        {"CLAIMSTATUSCODE", 1, 0, "19"},
        {"CLAIMSTATUS", 1, 0, "Processed as Primary, Forwarded to Additional Payer(s)"},
        {"CLAIMSTATUSDESC", 2, 0, "Denied"},
        {"CLAIMTOTALCHARGE", 3, 0, "1 250.00"},  // the loader makes commas blanks
        {"FILINDDESC", 1, 0, "Automobile Medical"},
        {"FILINDDESC", 2, 0, "Medicaid"},
        {"FILINDDESC", 3, 0, "Preferred Provider Organization (PPO)"},
        {"PAYERCLAIMCODE", 1, 0, "CLAIM1"},
        {"FACILITYTYPECODE", 1, 0, "11"},
        // CLP02 19 is primary, 2 secondary, 21 tertiary, 4 none of them.
        {"PRIMARYCLAIMTOTALPAID", 1, 0, "950"},
        {"SECONDARYCLAIMTOTALPAID", 1, 0, ""},
        {"SECONDARYCLAIMPATCTL", 3, 0, "PAT3"},
        {"TERTIARYCLAIMTOTALPAID", 4, 0, "10.5"},
        {"SECONDARYCLAIMTOTALPAID", 4, 0, ""},
        {"PRIMARYCLAIMTOTALPAID", 2, 0, ""},
        {"TERTIARYCLAIMTOTALPAID", 2, 0, ""},
        {"PRIMARYFILINDDESC", 1, 0, "Automobile Medical"},
        // The plain names take the first CAS; numbered ones the block of CAS after the CLP.
        {"CLMADJGRPCODE", 1, 0, "CO"},
        {"CLMADJCODE", 1, 0, "45"},
        {"CLMADJAMT", 1, 0, "30"},
        {"CLMADJGRPDESC", 1, 0, "Contractual Obligations"},
        {"CLMADJGRPCODE2", 1, 0, "OA"},
        {"CLMADJGRPDESC2", 1, 0, "Other adjustments"},
        {"CLMADJCODE3", 1, 0, ""},
        {"XCLMADJAMT1", 1, 0, "50"},
        {"XCLMADJAMT2", 1, 0, ""},   // adds up to zero
        {"CLMADJCODE", 2, 0, "50"},  // no claim-level CAS: the first service-line CAS
        {"CLMADJCODE1", 2, 0, ""},
        {"CLMADJAMT1", 4, 0, ""},
        {"CLMREMARKCODE", 1, 0, "N130"},
        {"CLMCODELISTQUALIFIER", 1, 0, "HE"},
        {"CLAIMMSTATEMENTPERIODSTART", 1, 0, "20260101"},
        {"CLAIMMSTATEMENTPERIODEND", 1, 0, "20260102"},
        {"CLAIMDATEREC", 1, 0, "20260105"},
        {"CLAIMDATEEXP", 1, 0, ""},
        {"PATLNAME", 1, 0, "DOE"},
        {"PATFNAME", 1, 0, "JANE"},
        {"PATMI", 1, 0, "Q"},
        {"PATID", 1, 0, "MEMBER1"},
        {"PATIDQUALCODE", 1, 0, "MI"},
        {"PATIDQUAL", 1, 0, "Member Identification Number"},
        {"PATLNAME", 2, 0, ""},
        {"SUBFNAME", 1, 0, "JOHN"},
        {"SUBID", 1, 0, "SUB1"},
        {"SERVICEPROVIDER", 1, 0, "SMITH"},
        {"SERVICEPROVIDERIDQUAL", 1, 0, "Health Care Financing Administration National"},
        {"MOAMIATYPE", 1, 0, "O"},
        {"MOAMIATYPE", 4, 0, "I"},
        {"MOAMIATYPE", 2, 0, "N"},
        {"MOAREMARK1", 1, 0, "MA01"},
        {"MOAREMARK2", 1, 0, "MA02"},
        {"MOAPERCENT", 1, 0, ""},
        {"MIACOVDVC", 4, 0, "0"},
        {"MIALIFPSYDAYS", 4, 0, "2"},
        {"MEDICALRECORDIDNUMBER", 1, 0, "MRN1"},
        {"GROUPPOLICYNUMBER", 1, 0, "GRP1"},
        {"RENPROVTAXID", 1, 0, ""},
        {"CLAIMSUPPLEMENTALAMTAU", 1, 0, "1250"},
        {"CLAIMSUPPLEMENTALQTYCA", 1, 0, "2"},
        {"CLAIMSUPPLEMENTALAMTZZ", 1, 0, ""},
        {"PROCEDURE", 1, 1, ""},  // a line name is not a claim name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " claim " + std::to_string(c.claim));
        EXPECT_EQ(d.claimField(c.claim, c.name, kFileItem), c.expected);
    }
}

TEST(RemitFields, ServiceLineFieldsReadOneSvcAndTheRowsAfterIt) {
    const auto f = test::loadRemit(test::remitFile());
    RemitData d(f->store, f->index, f->store.size(), f->delims);
    const Case cases[] = {
        {"PROCEDURE", 1, 1, "99213"},      {"PROCEDURECODE", 1, 2, "85025"},
        {"PROCEDUREMODA", 1, 1, "25"},     {"PROCEDUREMODB", 1, 1, "59"},
        {"PROCEDUREMODC", 1, 1, ""},       {"PROCEDURE", 1, 3, ""},
        {"PROCBILLEDAMT", 1, 1, "1000"},   {"PROCPAYAMT", 1, 2, "200"},
        {"PROCPAYAMT2", 1, 1, "200"},  // a number after the name overrides the caller's line
        {"PROCUNITSPAID", 1, 1, "1"},      {"PROCALLOWEDAMT", 1, 1, "900"},
        {"PROCALLOWEDAMT", 1, 2, "240"},   {"DATEOFSERVICE", 1, 1, "20260101"},
        {"DATEOFSERVICE", 1, 2, ""},       {"PROCCTLNUMBER", 1, 1, "LINE1"},
        {"PROCCOADJAMT", 1, 1, "100"},     {"PROCCOADJAMT", 1, 2, "0"},
        {"PROCDEDUCTAMT", 1, 1, "50"},     {"PROCCOINSAMT", 1, 1, "30"},
        {"PROCCOPAYAMT", 1, 1, "20"},  // the third triple
        {"PROCCOINSAMT", 1, 2, "40"},      {"PROCDEDUCTAMT", 1, 2, ""},
        {"PROCCOPAYAMT", 3, 1, "250"},     {"PROCPROTHERAMT", 1, 2, "10"},
        {"PROCADJGRPCODE", 1, 1, "PR"},    {"PROCADJGRPCODE1.2", 1, 0, "CO"},
        {"PROCADJCODE", 1, 1, "1"},        {"PROCADJCODE1.1.3", 1, 0, "3"},
        {"PROCADJAMT1.1.2", 1, 0, "30"},   {"PROCADJAMT2.1.2", 1, 0, "40"},
        {"PROCADJCODE1.2", 1, 0, "45"},  // k.c reads triple 1 of CAS c
        {"PROCADJAMT1.3", 1, 0, ""},       {"XPROCADJAMT1.1", 1, 0, "100"},
        {"XPROCADJAMT2.2", 1, 0, ""},  // adds up to zero
        {"XPROCADJAMT", 1, 2, "50"},       {"PROCCODELISTQUALIFIER1", 1, 0, "HE"},
        {"PROCREMARKCODE1", 1, 0, "N130"}, {"PROCREMARKCODE", 1, 1, ""},  // needs its number
        {"PROCEDURE", 2, 1, "99214"},      {"PROCEDURE", 4, 1, "99215"},
        {"PROCEDURE", 5, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " claim " + std::to_string(c.claim) + " line " + std::to_string(c.line));
        EXPECT_EQ(d.lineField(c.claim, c.name, c.line, kFileItem), c.expected);
    }
}

TEST(RemitFields, CountsModifiersAndMatches) {
    const auto f = test::loadRemit(test::remitFile());
    RemitData d(f->store, f->index, f->store.size(), f->delims);
    EXPECT_EQ(d.segmentCount("CLP"), 4u);
    EXPECT_EQ(d.segmentCount("PLB"), 3u);
    EXPECT_EQ(d.nthRow("CLP", 2), f->index[1]);
    EXPECT_EQ(d.nthRow("CLP", 5), 0u);
    EXPECT_EQ(d.lineCount(1, kFileItem), 2u);
    EXPECT_EQ(d.lineCount(2, kFileItem), 1u);
    // PLB rows after a set's last claim carry that claim's number.
    EXPECT_EQ(d.plbCount(1, kFileItem), 0u);
    EXPECT_EQ(d.plbCount(2, kFileItem), 2u);
    EXPECT_EQ(d.plbCount(4, kFileItem), 1u);
    EXPECT_EQ(d.modifiers(1, 1, 0, kFileItem), "2");
    EXPECT_EQ(d.modifiers(1, 1, 2, kFileItem), "59");
    EXPECT_EQ(d.modifiers(1, 2, 0, kFileItem), "0");
    EXPECT_EQ(d.svcComponent(1, 1, 1, kFileItem), "HC");
    EXPECT_EQ(d.svcComponent(1, 2, 2, kFileItem), "85025");
    EXPECT_EQ(d.lineMatch(1, "PROCEDURE", " 85025 ", kFileItem), " 85025 ");
    EXPECT_EQ(d.lineMatch(1, "PROCEDUREMODB", "59", kFileItem), "59");
    EXPECT_EQ(d.lineMatch(1, "CLMADJCODE", "1", kFileItem), "1");
    EXPECT_EQ(d.lineMatch(1, "CLMADJCODE", "45", kFileItem), "45");  // line 2's first CAS
    EXPECT_EQ(d.lineMatch(1, "CLMADJCODE", "253", kFileItem), "");   // a claim-level reason only
    EXPECT_EQ(d.lineMatch(1, "PROCPAYAMT", "800", kFileItem), "");   // not a name lines are matched on
    EXPECT_EQ(d.lineMatch(2, "PROCEDURE", "99213", kFileItem), "");
}

TEST(RemitFields, CounterSelectorsAgreeOnATabLoadAndFollowTheirNumberingOtherwise) {
    const auto tab = test::loadRemit(test::remitFile());
    RemitData t(tab->store, tab->index, tab->store.size(), tab->delims);
    for (std::int64_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        for (int selector : {kFileItem, kSetItem, kIchgItem}) {
            EXPECT_EQ(t.claimField(n, "CLAIMPATCTL", selector), "PAT" + std::to_string(n));
            EXPECT_EQ(t.lineField(n, "PROCEDURE", 1, selector), t.lineField(n, "PROCEDURE", 1, kFileItem));
            EXPECT_EQ(t.lineCount(n, selector), t.lineCount(n, kFileItem));
        }
    }
    // Loaded for viewing, set_item restarts at each ST and ichg_item at each ISA.
    const auto view = test::loadRemit(test::remitFile(), false);
    RemitData v(view->store, view->index, view->store.size(), view->delims);
    EXPECT_EQ(v.claimField(3, "CLAIMPATCTL", kFileItem), "PAT3");
    EXPECT_EQ(v.claimField(3, "CLAIMPATCTL", kIchgItem), "PAT3");
    EXPECT_EQ(v.claimField(4, "CLAIMPATCTL", kIchgItem), "");
    EXPECT_EQ(v.lineField(3, "PROCEDURE", 1, kSetItem), "");  // the index row carries set_item 1
    // The viewer hands one set over with its index built on set_item.
    const x12::SegmentStore set2 = x12::cutTransactionSet(view->store, 2);
    const std::vector<std::size_t> index2 = x12::buildItemIndex(set2, 2);
    RemitData s(set2, index2, set2.size(), view->delims);
    EXPECT_EQ(s.claimField(1, "CLAIMPATCTL", kSetItem), "PAT3");
    EXPECT_EQ(s.lineField(1, "PROCCOPAYAMT", 1, kSetItem), "250");
    EXPECT_EQ(s.transField("PAYERNAME"), "SECOND PAYER");
}

TEST(RemitFields, NamesResolvedOnceReadWhatTheNamesRead) {
    // A caller of many claims resolves its names once; every level, and a transaction name asked for before and
    // after its name was read, gives what the name itself gives, on a fresh reader and on a used one.
    const auto f = test::loadRemit(test::remitFile(), false);
    RemitData byName(f->store, f->index, f->store.size(), f->delims);
    RemitData resolved(f->store, f->index, f->store.size(), f->delims);
    const char* names[] = {"PROVADJAMT1",   "PAYERNAME",  "CLAIMPATCTL",     "XCLMADJAMT1",
                           "CLMADJCODE",    "PROCEDURE",  "PROCCOPAYAMT",    "PROCADJAMT1.1.2",
                           "PROVADJREFID2", "NOSUCHNAME", "PROCREMARKCODE1", "PRIMARYCLAIMTOTALPAID"};
    for (int selector : {kFileItem, kSetItem, kIchgItem})
        for (std::int64_t n = 0; n <= 5; ++n)
            for (std::int64_t k = 1; k <= 2; ++k)
                for (const char* name : names) {
                    SCOPED_TRACE(std::string(name) + " claim " + std::to_string(n) + " line " + std::to_string(k) +
                                 " selector " + std::to_string(selector));
                    const fields::ResolvedField r = remitFields().resolve(name);
                    EXPECT_EQ(resolved.field(n, r, k, selector), byName.field(n, name, k, selector));
                }
}

TEST(RemitCodeTexts, LookupIsByTheWholeCode) {
    EXPECT_EQ(reasonCodeText("1"), "Deductible Amount");
    EXPECT_NE(reasonCodeText("10"), reasonCodeText("1"));
    EXPECT_TRUE(reasonCodeText("10").starts_with("The diagnosis is inconsistent with the patient's gender."));
    EXPECT_FALSE(reasonCodeText("W1").empty());
    EXPECT_EQ(reasonCodeText("ZZ9"), "ZZ9");
    EXPECT_EQ(remarkCodeText("M28"),
              "This does not qualify for payment under Part B when Part A coverage is exhausted or not otherwise "
              "available.");
    EXPECT_EQ(remarkCodeText("N367"), "N367");  // not in the published list the program holds
    EXPECT_NE(remarkCodeText("N504"), "N504");
    EXPECT_NE(remarkCodeText("MA134"), "MA134");
}

TEST(RemitCodeTexts, DescriptionLinesWrapAtBlanksAfterTheTwentyEighthCharacter) {
    std::vector<std::string> lines;
    appendReasonDescription("1", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Reason Description = Deductible Amount");
    lines.clear();
    appendRemarkDescription("M28", lines);
    const std::vector<std::string> expected = {
        "Remark Description = This does not qualify for payment",
        "                     under Part B when Part A coverage",
        "                     is exhausted or not otherwise",
        "                     available.",
    };
    EXPECT_EQ(lines, expected);
    // A code without a text is described by itself; appended lines keep what the list held.
    lines = {"before"};
    appendReasonDescription("Q999", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"before", "Reason Description = Q999"}));
    // Every wrapped line but the last ends where a blank followed more than 28 characters.
    for (std::string_view code : {"4", "16", "45", "B7", "A1"}) {
        SCOPED_TRACE(std::string(code));
        lines.clear();
        appendReasonDescription(code, lines);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string_view text = std::string_view(lines[i]).substr(21);
            if (i + 1 < lines.size()) {
                EXPECT_GT(text.size(), 28u);
            }
            joined += (i ? " " : "") + std::string(text);
        }
        EXPECT_EQ(joined, reasonCodeText(code));
    }
}

}  // namespace
}  // namespace edi::remit
