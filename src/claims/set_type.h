#pragma once
// The 837 claim screens as the viewer run and the X12 File Utility tab reach them through the set-type registry.
#include "x12/set_screens.h"

namespace edi::claims {

// The claim listing (viewer run), its list-mode lines, the claim view's text and its dialog, for set type "837".
x12::SetTypeScreens claimSetScreens();

}  // namespace edi::claims
