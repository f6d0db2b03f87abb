#pragma once
// The fixed code texts of the claim field model as the system's own operations, and the revenue code descriptions.
// The texts are data (data/claims/codes/, data/claims/revenue_codes.txt); the forms and sums every field table uses
// live in fields/value_forms.h.
#include <string>
#include <string_view>

namespace edi::claims {

// CTL39406AE: tooth surface code to text (B "Buccal" ... O "Occlusal"); other codes unchanged.
std::string toothSurfaceText(std::string_view code);
// CTL39406AF: yes/no code to text (Y "Yes", N "No"); other codes unchanged.
std::string yesNoText(std::string_view code);
// CTL39406AG: benefits assignment code to text (A, N, P); other codes unchanged.
std::string benefitsAssignmentText(std::string_view code);
// CTL39406AH: related cause code to text (AA, AB, EM, OA); other codes unchanged.
std::string relatedCauseText(std::string_view code);

// CTL39406DX: the description of a UB revenue code (up to four leading "0" removed first), or "".
std::string revenueCodeText(std::string_view code);

}  // namespace edi::claims
