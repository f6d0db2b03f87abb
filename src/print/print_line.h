#pragma once
// Printing helpers over the printer of the platform port.
#include <string_view>

#include "base/platform.h"

namespace edi::print {

// VXPRNTLINE: prints `text` one character at a time on `row`, character i (from 0) at column firstCol + i * step.
void printSpacedLine(Platform& port, double firstCol, double row, double step, std::string_view text,
                     const PrinterFont& font);

}  // namespace edi::print
