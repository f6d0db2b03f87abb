#pragma once
// The translations and formats of the claim field model: the fixed code texts, the code lists of the 837 data
// dictionary, the revenue code descriptions, the dollars-and-cents and spaced date forms, and the claim total.
#include <string>
#include <string_view>
#include <vector>

namespace edi::claims {

// CTL39406AE: tooth surface code to text (B "Buccal" ... O "Occlusal"); other codes unchanged.
std::string CTL39406AE(std::string_view code);
// CTL39406AF: yes/no code to text (Y "Yes", N "No"); other codes unchanged.
std::string CTL39406AF(std::string_view code);
// CTL39406AG: benefits assignment code to text (A, N, P); other codes unchanged.
std::string CTL39406AG(std::string_view code);
// CTL39406AH: related cause code to text (AA, AB, EM, OA); other codes unchanged.
std::string CTL39406AH(std::string_view code);
// Units code of an institutional line to text (DA, UN, F2); other codes unchanged.
std::string unitsText(std::string_view code);
// Admission type (CL101) to text; another code gives "Error = " and the code, an empty code "".
std::string admissionTypeText(std::string_view code);
// Admission source (CL102) to text; another code gives "Error = " and the code, an empty code "".
std::string admissionSourceText(std::string_view code);
// Patient status (CL103), compared as a number, to text; another code gives "Error = " and the code, empty "".
std::string patientStatusText(std::string_view code);

// CTL39406DX: the description of a UB revenue code (up to four leading "0" removed first), or "".
std::string CTL39406DX(std::string_view code);

// The code lists of the 837 data dictionary that claim fields translate through.
enum class CodeList : unsigned char { Sbr01, Sbr02, Sbr09, Pat01, FacilityCode, IdQualifier, RefQualifier };
// The description of `code` in the list; "" for an empty or unlisted code.
std::string describe(CodeList list, std::string_view code);
// `code` itself when the list holds it, else "".
std::string listed(CodeList list, std::string_view code);
// The codes of a list in list order (the REF01 qualifier list orders the hierarchy secondary IDs).
const std::vector<std::string>& codesOf(CodeList list);

// Dollars-and-cents form: every "." replaced by a blank, or " 00" appended when there is none; "" stays "".
std::string dollarsAndCents(std::string_view amount);
// Spaced date form "MM DD YY" of the first date of a DTP03 of 17, 8 (CCYYMMDD) or 6 (YYMMDD) characters, else "".
std::string spacedFirstDate(std::string_view date);
// Spaced date form of the second date of a 17-character range, else "".
std::string spacedSecondDate(std::string_view date);
// A diagnosis code with a blank after its third character when it is longer than three characters.
std::string spacedDiagnosis(std::string_view code);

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

  private:
    // The sum as a sign and the decimal digits of its magnitude in units of 10^-scale_ (most significant first).
    bool negative_ = false;
    std::string digits_ = "0";
    std::size_t scale_ = 0;
};

}  // namespace edi::claims
