#pragma once
// The screens the claim status feature offers to the set-type registry for 277 sets.
#include "x12/set_screens.h"

namespace edi::status {

// The screens of a 277 set: the claim status listing, its rows and the response lines in the utility tab.
x12::SetTypeScreens statusSetScreens();

}  // namespace edi::status
