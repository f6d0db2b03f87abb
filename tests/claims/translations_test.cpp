// Translations, formats, revenue code descriptions and the claim total.
#include "claims/translations.h"

#include <gtest/gtest.h>

#include <fstream>

namespace edi::claims {
namespace {

TEST(Translations, FixedTextsIgnoreCaseAndKeepOtherCodes) {
    struct Case {
        std::string (*translate)(std::string_view);
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {CTL39406AF, "Y", "Yes"},
        {CTL39406AF, "n", "No"},
        {CTL39406AF, "W", "W"},
        {CTL39406AF, "", ""},
        {CTL39406AG, "P", "Patient Refuses to Assign Benefits"},
        {CTL39406AG, "a", "Assigned"},
        {CTL39406AH, "EM", "Employment"},
        {CTL39406AH, "oa", "Other Accident"},
        {CTL39406AH, "XX", "XX"},
        {CTL39406AE, "I", "Incisal"},
        {CTL39406AE, "f", "Facial"},
        {CTL39406AE, "Q", "Q"},
        {unitsText, "F2", "International Unit"},
        {unitsText, "MJ", "MJ"},
        {admissionTypeText, "7", "Emergency Room"},
        {admissionTypeText, "5", "Error = 5"},
        {admissionTypeText, "", ""},
        {admissionSourceText, "4", "Transfer form a Hospital"},
        {admissionSourceText, "a", "Transfer form a Rural Primary Care Hospital"},
        {admissionSourceText, "B", "Error = B"},
        {patientStatusText, "1", "Discharged to home or self care (routine discharge)"},
        {patientStatusText, "06", "Discharged/transfered to home under care of Home Health Service "},
        {patientStatusText, "20", "Expired (Christian Science Patient"},
        {patientStatusText, "51", "Hospice - medical facility"},
        {patientStatusText, "99", "Error = 99"},
        {patientStatusText, "AB", "Error = AB"},
        {patientStatusText, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.translate(c.code), c.text);
    }
}

TEST(Translations, CodeListsOfTheDictionaryMatchWholeCodes) {
    EXPECT_EQ(describe(CodeList::Sbr01, "S"), "Secondary");
    EXPECT_EQ(describe(CodeList::Sbr02, "18"), "Self");
    EXPECT_EQ(describe(CodeList::Sbr09, "ZZ"), "Mutually Defined");
    EXPECT_EQ(describe(CodeList::Sbr09, ""), "");
    EXPECT_EQ(describe(CodeList::Pat01, "19"), "Child");
    EXPECT_EQ(describe(CodeList::Pat01, "1"), "");
    EXPECT_EQ(describe(CodeList::FacilityCode, "22"), "Outpatient");
    EXPECT_EQ(describe(CodeList::IdQualifier, "34"), "Social Security");
    EXPECT_EQ(describe(CodeList::RefQualifier, "X5"), "State Industial Accident Provider Number");
    EXPECT_EQ(listed(CodeList::Sbr09, "CI"), "CI");
    EXPECT_EQ(listed(CodeList::Sbr09, "C"), "");
    const std::vector<std::string> order = {"0B", "1A", "1B", "1C", "1D", "1G", "1H", "1J", "B3",
                                            "BQ", "EI", "FH", "G2", "G5", "LU", "SY", "U3", "X5"};
    EXPECT_EQ(codesOf(CodeList::RefQualifier), order);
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
        EXPECT_EQ(CTL39406DX(c.code), c.text);
    }
    EXPECT_FALSE(CTL39406DX("0950").empty());
    EXPECT_FALSE(CTL39406DX("3102").empty());
    // Every code of the table's ranges has a description, and nothing else does.
    std::size_t described = 0;
    for (int code = 1; code <= 9999; ++code) described += !CTL39406DX(std::to_string(code)).empty();
    EXPECT_EQ(described, 517u);
}

TEST(Formats, DollarsCentsDatesAndDiagnoses) {
    EXPECT_EQ(dollarsAndCents("125"), "125 00");
    EXPECT_EQ(dollarsAndCents("125.50"), "125 50");
    EXPECT_EQ(dollarsAndCents("125.5"), "125 5");
    EXPECT_EQ(dollarsAndCents(".50"), " 50");
    EXPECT_EQ(dollarsAndCents(""), "");
    EXPECT_EQ(spacedFirstDate("20120315"), "03 15 12");
    EXPECT_EQ(spacedFirstDate("20120315-20120320"), "03 15 12");
    EXPECT_EQ(spacedFirstDate("120315"), "03 15 12");
    EXPECT_EQ(spacedFirstDate("2012031"), "");
    EXPECT_EQ(spacedSecondDate("20120315-20120320"), "03 20 12");
    EXPECT_EQ(spacedSecondDate("20120315"), "");
    EXPECT_EQ(spacedDiagnosis("25000"), "250 00");
    EXPECT_EQ(spacedDiagnosis("J44"), "J44");
    EXPECT_EQ(spacedDiagnosis("J449"), "J44 9");
}

TEST(Formats, ClaimTotalKeepsTheMostDecimals) {
    struct Case {
        std::vector<const char*> amounts;
        const char* sum;
    };
    const Case cases[] = {
        {{"100", "50.5"}, "150.5"}, {{"100.50", "1"}, "101.50"},
        {{"0.10", "0.20"}, "0.30"}, {{"-5", "2.25"}, "-2.75"},
        {{"-5", "5.00"}, "0.00"},   {{"99999999999999999", "1"}, "100000000000000000"},
        {{"abc", "7"}, "7"},        {{}, "0"},
    };
    for (const Case& c : cases) {
        DecimalSum sum;
        for (const char* a : c.amounts) sum.add(a);
        EXPECT_EQ(sum.text(), c.sum);
    }
}

}  // namespace
}  // namespace edi::claims
