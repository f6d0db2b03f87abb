#pragma once
// The screens the acknowledgement feature offers to the set-type registry: the acknowledgement view for 997 and 999,
// the text message view for 864.
#include "x12/set_screens.h"

namespace edi::ack {

// The screens of a 997 or 999 set.
x12::SetTypeScreens acknowledgementSetScreens();
// The screens of an 864 set.
x12::SetTypeScreens messageSetScreens();

}  // namespace edi::ack
