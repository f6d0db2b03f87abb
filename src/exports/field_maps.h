#pragma once
// The field lists of the export and the field-select printouts: the dialog catalogue of a transaction type, the field
// maps of the working folder (a CSV file of names or an XML file of <FIELD> elements) with the defaults used without
// them, and the map log "vxmap.log" that notes what was found.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace edi::exports {

// One row of the dialog catalogue: field name, description, width (decimal text), class and kind.
struct CatalogueRow {
    std::string name;
    std::string description;
    std::string width;
    std::string fieldClass;
    std::string kind;
    bool operator==(const CatalogueRow&) const = default;
};

// The rows of the dialog catalogue.
using Catalogue = std::vector<CatalogueRow>;

// The name of the map log in the working folder.
inline constexpr std::string_view kMapLog = "vxmap.log";

// The catalogue rows of a transaction type ("837", "271", "277": SUBFNAME; "835": CLAIMPATCTL; other types none).
Catalogue catalogueOf(std::string_view type);

// CTL39404AC: the catalogue of `type`; replaces the map log of `folder` with the map type and the row counts.
Catalogue fieldCatalogue(std::string_view type, const std::string& folder);

// The names of a CSV field map: separated by commas, CR and vertical tab dropped, every other byte (line feeds too)
// part of a name; a last name without a comma after it counts when it is not empty.
std::vector<std::string> parseCsvMap(std::string_view text);
// The names of an XML field map: the text between each opening <FIELD> and the next </FIELD> (tags in any case); each
// closing tag adds the text collected since the last opening tag. A map without any gives one empty entry.
std::vector<std::string> parseXmlMap(std::string_view text);

// The 164 names of the built-in professional list, in export order.
const std::vector<std::string>& professionalFields();

// The field map file names of a transaction type (and, for 837, of a claim type that begins with INSTITUTIONAL,
// PROFESSIONAL or DENTAL): the CSV form and the XML form, "" where the type has none.
struct MapFiles {
    std::string_view csv;
    std::string_view xml;
};
// The map files of `type` and `claimType`.
MapFiles mapFilesOf(std::string_view type, std::string_view claimType);

// CTL39404J: the export field list of `type`: the first map of the type found in `folder`, else the default (the
// built-in list for a professional 837, the catalogue's names, or one empty entry for a type without a catalogue).
// Shows the meter while it reads and adds its notes to the map log when there is one.
std::vector<std::string> exportFieldList(Platform& port, std::string_view type, std::string_view claimType,
                                         const Catalogue& catalogue, const std::string& folder);

// CTL39404B: the browse text of line `line` (1-based) of the field list: the description of the catalogue row whose
// name equals the entry (both trimmed), else the entry itself.
std::string fieldListLine(const Catalogue& catalogue, const std::vector<std::string>& fields, std::size_t line);

}  // namespace edi::exports
