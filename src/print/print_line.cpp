#include "print/print_line.h"

namespace edi::print {

void printSpacedLine(Platform& port, double firstCol, double row, double step, std::string_view text,
                     const PrinterFont& font) {
    // Each character is placed on the form's column grid by itself, so proportional fonts still line up with
    // the boxes of a preprinted form.
    for (std::size_t i = 0; i < text.size(); ++i) {
        port.printerText(row, firstCol + static_cast<double>(i) * step, text.substr(i, 1), font);
    }
}

}  // namespace edi::print
