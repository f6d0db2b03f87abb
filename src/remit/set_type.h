#pragma once
// The 835 remittance screens as the viewer run and the X12 File Utility tab reach them through the set-type registry.
#include "x12/set_screens.h"

namespace edi::remit {

// The remittance listing (viewer run), its list-mode rows, the claim payment view's text and its dialog, for set
// type "835".
x12::SetTypeScreens remitSetScreens();

}  // namespace edi::remit
