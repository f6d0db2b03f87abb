#pragma once
// The value forms named fields are shown in: dollars and cents, spaced dates, spaced diagnosis codes, the reading of
// a number at the start of a text, and exact decimal sums. Shared by every field table.
#include <cstddef>
#include <string>
#include <string_view>

namespace edi::fields {

// Dollars-and-cents form: every "." replaced by a blank, or " 00" appended when there is none; "" stays "".
std::string dollarsAndCents(std::string_view amount);
// Spaced date form "MM DD YY" of the first date of a DTP03 of 17, 8 (CCYYMMDD) or 6 (YYMMDD) characters, else "".
std::string spacedFirstDate(std::string_view date);
// Spaced date form of the second date of a 17-character range, else "".
std::string spacedSecondDate(std::string_view date);
// Slashed date form "MM/DD/CCYY" of an 8-character CCYYMMDD date, else "" (a range included).
std::string slashedDate(std::string_view date);
// A diagnosis code with a blank after its third character when it is longer than three characters.
std::string spacedDiagnosis(std::string_view code);

// Money form: unchanged when the third-last character is "."; "0" appended when the second-last is; else ".00"
// appended (so "" shows as ".00").
std::string moneyForm(std::string_view amount);
// Date form: an 8-character CCYYMMDD value as MM/DD/CCYY (as slashedDate); any other length unchanged.
std::string slashDate(std::string_view date);

// The number at the start of a text as the system reads numbers (leading blanks, a sign, digits, a decimal point and
// digits); 0 when there is none.
long long leadingNumber(std::string_view text);

// Adds decimal amounts read as numbers, and writes the sum with as many decimals as the addend that has the most.
class DecimalSum {
  public:
    // Adds the number at the start of `text` (nothing there adds 0).
    void add(std::string_view text);
    // The sum as plain decimal text without leading blanks.
    std::string text() const;
    // True while the sum is zero.
    bool isZero() const { return digits_.find_first_not_of('0') == std::string::npos; }

  private:
    // The sum as a sign and the decimal digits of its magnitude in units of 10^-scale_ (most significant first).
    bool negative_ = false;
    std::string digits_ = "0";
    std::size_t scale_ = 0;
};

}  // namespace edi::fields
