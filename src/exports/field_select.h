#pragma once
// The field-select printouts (CTL39404H): the fields of an export field list printed instead of written to a file, as
// three lists of text lines: the field layout and descriptions ("Fields"), one line of values per claim ("Listing")
// and one total per described field ("Totals"). Only 835 data fills them.
#include <string>
#include <vector>

#include "base/platform.h"
#include "exports/export_request.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"

namespace edi::exports {

// The buttons of the field-select dialog, by the codes the printout takes.
enum class FieldSelectButton { Fields = 1, Totals = 2, Print = 3 };

// The three lists of the field-select printouts.
struct FieldSelectLines {
    std::vector<std::string> fields;
    std::vector<std::string> listing;
    std::vector<std::string> totals;
};

// A text placed in a column of width `width`: cut to it and followed by one blank, or padded with blanks to width + 1;
// nothing for a width of 0.
std::string placeInColumn(std::string_view text, std::size_t width);

// Builds the three lists for the store of `request` (its item index on the request's counter selector), the values
// read from `values` (the 835 values of the store when null); moves the meter per claim when `meterPort` is given.
// Types other than "835" give one empty line in each list.
FieldSelectLines fieldSelectLines(const ExportRequest& request, const Catalogue& catalogue,
                                  const std::vector<std::string>& fields, RemitValues* values = nullptr,
                                  Platform* meterPort = nullptr);

// CTL39404H: builds the lists and prints the one of `button` ("Print" the listing, "Fields", "Totals"); returns them.
FieldSelectLines fieldSelectPrintout(Platform& port, const ExportRequest& request, const Catalogue& catalogue,
                                     const std::vector<std::string>& fields, FieldSelectButton button);

}  // namespace edi::exports
