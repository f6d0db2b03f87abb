// The fixed code texts, the dictionary code lists of the claim field table and the revenue code descriptions.
#include "claims/translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/resources.h"
#include "claims/field_table.h"

namespace edi::claims {
namespace {

// The fixed texts ignore case and return an unknown code unchanged. The table texts differ:
// admission type, admission source and patient status give "Error = <code>" for an unknown code,
// units returns the code itself, and an empty claim type gives "Claim Type Error". The expected
// texts are the tables' own, spelling and trailing blank included, so they change with the tables.
TEST(Translations, FixedTextsIgnoreCaseAndKeepOtherCodes) {
    // The system's operations and the code-text tables the claim field table names.
    const auto codes = [](const char* table) {
        // The table name is captured by value, and claimFields() is looked up again on every
        // translation.
        return [table](std::string_view code) { return claimFields().codes(table).text(code); };
    };
    struct Case {
        // A std::function lets the free translation functions and the table lambdas share one case
        // list.
        std::function<std::string(std::string_view)> translate;
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {yesNoText, "Y", "Yes"},
        {yesNoText, "n", "No"},
        {yesNoText, "W", "W"},
        {yesNoText, "", ""},
        {benefitsAssignmentText, "P", "Patient Refuses to Assign Benefits"},
        {benefitsAssignmentText, "a", "Assigned"},
        {relatedCauseText, "EM", "Employment"},
        {relatedCauseText, "oa", "Other Accident"},
        {relatedCauseText, "XX", "XX"},
        {toothSurfaceText, "I", "Incisal"},
        {toothSurfaceText, "f", "Facial"},
        {toothSurfaceText, "Q", "Q"},
        {codes("units"), "F2", "International Unit"},
        {codes("units"), "MJ", "MJ"},
        {codes("admission_type"), "7", "Emergency Room"},
        {codes("admission_type"), "5", "Error = 5"},
        {codes("admission_type"), "", ""},
        {codes("admission_source"), "4", "Transfer form a Hospital"},
        {codes("admission_source"), "a", "Transfer form a Rural Primary Care Hospital"},
        {codes("admission_source"), "B", "Error = B"},
        {codes("patient_status"), "1", "Discharged to home or self care (routine discharge)"},
        {codes("patient_status"), "06", "Discharged/transfered to home under care of Home Health Service "},
        {codes("patient_status"), "20", "Expired (Christian Science Patient"},
        {codes("patient_status"), "51", "Hospice - medical facility"},
        {codes("patient_status"), "99", "Error = 99"},
        {codes("patient_status"), "AB", "Error = AB"},
        {codes("patient_status"), "", ""},
        {codes("claim_type"), "SV2", "Institutional"},
        {codes("claim_type"), "", "Claim Type Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.translate(c.code), c.text);
    }
}

// Each named code table parses with no problems and holds more than one code. Its resource file
// must be pure ASCII: every byte below 0x80.
TEST(Translations, CodeTextFilesAreSingleByteAndSound) {
    for (const char* table : {"tooth_surface", "yes_no", "assignment", "related_cause", "units", "admission_type",
                              "admission_source", "patient_status", "claim_type"}) {
        SCOPED_TRACE(table);
        const fields::CodeTexts& codes = claimFields().codes(table);
        // The first problem is printed only when one exists, so front() is never called on an
        // empty list.
        EXPECT_TRUE(codes.problems().empty()) << (codes.problems().empty() ? "" : codes.problems().front());
        EXPECT_GT(codes.size(), 1u);
        const std::string_view bytes = resource("claims/codes/" + std::string(table) + ".tsv");
        EXPECT_TRUE(
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }
    const fields::CodeTexts& revenue = fields::CodeTexts::resource("claims/revenue_codes.txt");
    EXPECT_TRUE(revenue.problems().empty()) << (revenue.problems().empty() ? "" : revenue.problems().front());
    // The revenue description file holds 517 entries. The exhaustive count in RevenueCodes must
    // give the same number.
    EXPECT_EQ(revenue.size(), 517u);
}

TEST(Translations, CodeListsOfTheDictionaryMatchWholeCodes) {
    // When a list is missing, the failure is reported and a static empty list is returned, so the
    // remaining checks fail instead of dereferencing null.
    const auto list = [](const char* name) -> const fields::DictionaryList& {
        const fields::DictionaryList* l = claimFields().list(name);
        EXPECT_NE(l, nullptr) << name;
        static const fields::DictionaryList none;
        return l ? *l : none;
    };
    EXPECT_EQ(list("SBR01").describe("S"), "Secondary");
    EXPECT_EQ(list("SBR02").describe("18"), "Self");
    EXPECT_EQ(list("SBR09").describe("ZZ"), "Mutually Defined");
    EXPECT_EQ(list("SBR09").describe(""), "");
    EXPECT_EQ(list("PAT01").describe("19"), "Child");
    // Codes match only as wholes: "1" is not read as the start of "19", nor "C" as the start of
    // "CI". listed returns the code when it is in the list and "" otherwise.
    EXPECT_EQ(list("PAT01").describe("1"), "");
    EXPECT_EQ(list("CLM05-1").describe("22"), "Outpatient");
    EXPECT_EQ(list("NM108").describe("34"), "Social Security");
    EXPECT_EQ(list("REF01").describe("X5"), "State Industial Accident Provider Number");
    EXPECT_EQ(list("SBR09").listed("CI"), "CI");
    EXPECT_EQ(list("SBR09").listed("C"), "");
    const std::vector<std::string> order = {"0B", "1A", "1B", "1C", "1D", "1G", "1H", "1J", "B3",
                                            "BQ", "EI", "FH", "G2", "G5", "LU", "SY", "U3", "X5"};
    // codes() must return the REF01 codes in exactly this order.
    EXPECT_EQ(list("REF01").codes(), order);
}

TEST(Translations, RevenueCodes) {
    struct Case {
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {"0100", "All Inclusive Rate"},
        {"100", "All Inclusive Rate"},
        {"0110", "Room/Board Private"},
        {"0122", " OB 2 Bed"},
        {"0250", "Pharmacy"},
        {"0300", "Lab Clinical Diagnostic"},
        {"0450", "EMERGENCY ROOM"},
        {"0636", "DRUGS REQUIRING DETAILED CODING"},
        {"0762", "OBSERVATION ROOM"},
        {"2100", "ALTERNATIVE THERAPY SERVICES, GENERAL ALTTHERAPY"},
        {"3109", "OTHER ADULT CARE"},
        {"0000450", "EMERGENCY ROOM"},  // four leading zeros at most are removed
        {"00000450", ""},
        {"0161", ""},  // not one of the table's codes
        {"0165", ""},
        {"4000", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(revenueCodeText(c.code), c.text);
    }
    // These two codes must have descriptions, but their texts are not fixed here.
    EXPECT_FALSE(revenueCodeText("0950").empty());
    EXPECT_FALSE(revenueCodeText("3102").empty());
    // Every code of the table's ranges has a description, and nothing else does.
    std::size_t described = 0;
    // Codes are tried as plain numbers, without leading zeros ("450", not "0450"), and exactly 517
    // have a description, the size of the revenue file.
    for (int code = 1; code <= 9999; ++code) described += !revenueCodeText(std::to_string(code)).empty();
    EXPECT_EQ(described, 517u);
}

}  // namespace
}  // namespace edi::claims
