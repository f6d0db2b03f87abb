#pragma once
// The screens the eligibility feature offers to the set-type registry for 270 and 271 sets.
#include <string>

#include "x12/set_screens.h"

namespace edi::eligibility {

// The screens of a 270 or 271 set (`type`): the eligibility listing, its rows and the data lines in the utility tab.
x12::SetTypeScreens eligibilitySetScreens(const std::string& type);

}  // namespace edi::eligibility
