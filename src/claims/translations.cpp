/*
 * Looks up code descriptions. The four fixed lists come from named code lists of the claim field
 * table, and revenue codes come from a text resource table.
 */
#include "claims/translations.h"

#include "claims/field_table.h"
#include "fields/code_lists.h"

namespace edi::claims {

std::string toothSurfaceText(std::string_view code) {
    return claimFields().codes("tooth_surface").text(code);
}

std::string yesNoText(std::string_view code) {
    return claimFields().codes("yes_no").text(code);
}

std::string benefitsAssignmentText(std::string_view code) {
    return claimFields().codes("assignment").text(code);
}

std::string relatedCauseText(std::string_view code) {
    return claimFields().codes("related_cause").text(code);
}

std::string revenueCodeText(std::string_view code) {
    const fields::CodeTexts& table = fields::CodeTexts::resource("claims/revenue_codes.txt");
    // Removes at most four leading zeros before the lookup. "0450" becomes "450", "00000" becomes
    // "0", and "0000" becomes "".
    for (int i = 0; i < 4 && !code.empty() && code.front() == '0'; ++i) code.remove_prefix(1);
    return table.text(code);
}

}  // namespace edi::claims
