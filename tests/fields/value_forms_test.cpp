// The value forms every field table shows values in: dollars and cents, spaced dates and diagnoses, numbers read at
// the start of a text, and exact decimal sums.
#include "fields/value_forms.h"

#include <gtest/gtest.h>

#include <vector>

namespace edi::fields {
namespace {

// dollarsAndCents replaces the point with a space and fills in "00" only when there is no point,
// so "125.5" keeps its single cent digit as "125 5" and ".50" keeps an empty dollar part as " 50".
// The spaced dates take month, day and two-digit year from either eight or six digits, and a
// seven-digit text gives an empty result.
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
    EXPECT_EQ(slashedDate("20120315"), "03/15/2012");
    EXPECT_EQ(slashedDate("20120315-20120320"), "");  // a range is no single date
    EXPECT_EQ(slashedDate("120315"), "");
    EXPECT_EQ(slashedDate(""), "");
    // A diagnosis gets a space after its third character only when more characters follow, so
    // "J44" stays whole while "J449" becomes "J44 9".
    EXPECT_EQ(spacedDiagnosis("25000"), "250 00");
    EXPECT_EQ(spacedDiagnosis("J44"), "J44");
    EXPECT_EQ(spacedDiagnosis("J449"), "J44 9");
}

TEST(Formats, MoneyAndSlashedDates) {
    struct Case {
        const char* amount;
        const char* money;
    };
    // moneyForm pads the amount to two decimals: "100.5" gains a trailing 0, ".5" becomes ".50",
    // and an empty amount becomes ".00".
    const Case cases[] = {{"100", "100.00"}, {"100.5", "100.50"}, {"100.25", "100.25"},  {"", ".00"},
                          {"5", "5.00"},     {".5", ".50"},       {"1.234", "1.234.00"}, {"-3", "-3.00"}};
    for (const Case& c : cases) EXPECT_EQ(moneyForm(c.amount), c.money) << c.amount;
    EXPECT_EQ(slashDate("20260115"), "01/15/2026");
    // Unlike slashedDate, which returns empty text for anything but eight digits, slashDate hands
    // back text it cannot read as eight digits unchanged.
    EXPECT_EQ(slashDate("2026"), "2026");
    EXPECT_EQ(slashDate("260115"), "260115");
    EXPECT_EQ(slashDate(""), "");
}

TEST(Formats, DecimalSumKeepsTheMostDecimals) {
    struct Case {
        std::vector<const char*> amounts;
        const char* sum;
    };
    // The sum keeps as many decimals as its longest addend: "100" plus "50.5" gives "150.5" and
    // "100.50" plus "1" gives "101.50". An unreadable addend such as "abc" adds nothing, and an
    // empty sum reads "0".
    const Case cases[] = {
        {{"100", "50.5"}, "150.5"},
        {{"100.50", "1"}, "101.50"},
        {{"0.10", "0.20"}, "0.30"},
        {{"-5", "2.25"}, "-2.75"},
        {{"-5", "5.00"}, "0.00"},
        {{"99999999999999999", "1"}, "100000000000000000"},
        {{"abc", "7"}, "7"},
        {{}, "0"},
        // Absent and zero addends: only their decimals count.
        {{"", "1.5", "", "0.00", "-0"}, "1.50"},
        {{"-3", "", "-0.0"}, "-3.0"},
        {{"", " ", "0"}, "0"},
    };
    for (const Case& c : cases) {
        DecimalSum sum;
        for (const char* a : c.amounts) sum.add(a);
        EXPECT_EQ(sum.text(), c.sum);
        // Zero is told apart from every other sum, whatever its decimals and sign.
        EXPECT_EQ(sum.isZero(), std::string(c.sum).find_first_not_of("0.-") == std::string::npos) << c.sum;
    }
}

TEST(Formats, LeadingNumber) {
    struct Case {
        const char* text;
        long long number;
    };
    // Leading spaces and one sign are skipped and digits are read up to the first non-digit,
    // giving 0 when no digit follows the sign. The expected values match reading at most 18
    // digits: the 22-digit run that starts with 19 zeros gives 0, and the 19-digit run drops its
    // last digit.
    const Case cases[] = {
        {"42", 42},
        {"  42", 42},
        {"-7", -7},
        {"+7", 7},
        {"12.9", 12},
        {"06", 6},
        {"3A", 3},
        {"A3", 0},
        {"", 0},
        {" ", 0},
        {"- 5", 0},
        {"0000000000000000000123", 0},
        {"1234567890123456789", 123456789012345678},
    };
    for (const Case& c : cases) {
        // Labels any failure with the text being read, so the failing case can be found among the
        // table's rows.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadingNumber(c.text), c.number);
    }
}

}  // namespace
}  // namespace edi::fields
