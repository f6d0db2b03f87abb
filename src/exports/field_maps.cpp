/*
 * Decides which field names an export uses and logs how they were chosen. fieldCatalogue returns a
 * type's built-in catalogue and starts the map log. exportFieldList then looks for a CSV or XML
 * map file in the working folder, parses it or falls back to a default list, and appends its notes
 * to that log. The parsers keep empty names, because a name's position in the list matters.
 * fieldListLine maps a 1-based list position back to a catalogue description.
 */
#include "exports/field_maps.h"

#include "base/meter.h"
#include "base/resources.h"
#include "base/text.h"
#include "exports/export_files.h"

namespace edi::exports {

// Gives one built-in row for 837, 271, 277 and 835, and an empty catalogue for any other type.
Catalogue catalogueOf(std::string_view type) {
    if (type == "837" || type == "271" || type == "277") return {{"SUBFNAME", "Subscriber First Name", "35", "H", "C"}};
    if (type == "835") return {{"CLAIMPATCTL", "Claim Patient Control Number", "20", "H", "C"}};
    return {};
}

// Overwrites the map log, so exportFieldList's notes are appended to a log begun here.
Catalogue fieldCatalogue(std::string_view type, const std::string& folder) {
    Catalogue rows = catalogueOf(type);
    std::string log;
    // An 837 gets no Maptype line.
    if (type == "835") log += "Maptype = 835\r\n";
    if (type == "277") log += "Maptype = 277 \r\n";
    if (type == "271") log += "Maptype = 271\r\n";
    std::size_t named = 0;
    for (const CatalogueRow& row : rows) named += row.name.empty() ? 0 : 1;
    // XOA counts every row and TXOA only the named ones. The 835 catalogue, for example, logs XOA
    // = 1 and TXOA = 1.
    log += "XOA = " + std::to_string(rows.size()) + "\r\n";
    log += "TXOA = " + std::to_string(named) + "\r\n";
    // The map log is a note for the user; an export does not depend on it being written.
    writeWhole(inFolder(folder, kMapLog), log);
    return rows;
}

// Every comma ends a name, so "A,,B," gives "A", "", "B": the empty middle name is kept, and the
// trailing comma adds nothing after it.
std::vector<std::string> parseCsvMap(std::string_view text) {
    std::vector<std::string> names;
    std::string name;
    for (char c : text) {
        if (c == '\r' || c == '\v') continue;
        if (c == ',') {
            names.push_back(std::move(name));
            name.clear();
            continue;
        }
        name.push_back(c);
    }
    if (!name.empty()) names.push_back(std::move(name));
    return names;
}

// Tags are matched case-insensitively, and text outside a FIELD element is ignored. A second open
// tag restarts the name, and an open tag never closed at the end is dropped.
std::vector<std::string> parseXmlMap(std::string_view text) {
    static constexpr std::string_view kOpen = "<FIELD>";
    static constexpr std::string_view kClose = "</FIELD>";
    std::vector<std::string> names;
    std::string collected;
    bool collecting = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (startsWithNoCase(rest, kOpen)) {
                collecting = true;
                collected.clear();
                i += kOpen.size();
                continue;
            }
            if (startsWithNoCase(rest, kClose)) {
                // A close tag with no open tag still adds an empty name. For example,
                // "<field>A</FIELD></FIELD>" gives "A" and "".
                names.push_back(collecting ? collected : std::string());
                collecting = false;
                collected.clear();
                i += kClose.size();
                continue;
            }
        }
        if (collecting) collected.push_back(text[i]);
        ++i;
    }
    // Callers always get at least one entry, even from a text with no fields.
    if (names.empty()) names.emplace_back();
    return names;
}

const std::vector<std::string>& professionalFields() {
    // Built once, on the first call; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::string_view text = resource("exports/professional_fields.txt");
        while (!text.empty()) {
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            line = trim(line, kWhiteSpace);
            // Blank lines and lines starting with '#' are left out.
            if (!line.empty() && line.front() != '#') out.emplace_back(line);
        }
        return out;
    }();
    return names;
}

// Returns the CSV name first and the XML name second. An 837 is chosen by the prefix of the claim
// type, and 277 and 271 have no CSV map.
MapFiles mapFilesOf(std::string_view type, std::string_view claimType) {
    if (type == "837") {
        if (claimType.starts_with("INSTITUTIONAL")) return {"VX837i.csv", "vx837i.xml"};
        if (claimType.starts_with("PROFESSIONAL")) return {"VX837p.csv", "vx837p.xml"};
        if (claimType.starts_with("DENTAL")) return {"VX837d.csv", "vx837d.xml"};
        return {};
    }
    if (type == "835") return {"VX835.csv", "vx835.xml"};
    if (type == "277") return {"", "vx277.xml"};
    if (type == "271") return {"", "vx271.xml"};
    return {};
}

namespace {

// Empty catalogue names are kept, so positions still match the catalogue rows.
std::vector<std::string> catalogueNames(const Catalogue& catalogue) {
    std::vector<std::string> names;
    for (const CatalogueRow& row : catalogue) names.push_back(row.name);
    return names;
}

// The notes of the map search, each ended by CR LF.
struct MapNotes {
    std::string text;
    void add(std::string_view note) {
        text.append(note);
        text.append("\r\n");
    }
};

// The notes of a map that was found: its kind, the file, the folder, for an 835 every name, and the count.
void noteFoundMap(MapNotes& notes, std::string_view first, std::string_view file, const std::string& folder,
                  const std::vector<std::string>& names, bool listNames) {
    notes.add(first);
    notes.add("Map File : " + std::string(file));
    notes.add("Current Directory =" + logFolder(folder));
    if (listNames) {
        for (std::size_t n = 0; n < names.size(); ++n) notes.add(std::to_string(n + 1) + " Field = " + names[n]);
    }
    notes.add(" Field Count " + tenWide(static_cast<long long>(names.size())));
}

}  // namespace

std::vector<std::string> exportFieldList(Platform& port, std::string_view type, std::string_view claimType,
                                         const Catalogue& catalogue, const std::string& folder) {
    openMeter(port, "Loading Configuration ", "Please Wait..");
    const DateTime now = port.now();
    MapNotes notes;
    notes.add(logDate(now) + logTime(now) + " - Loading Configuration ");
    const MapFiles files = mapFilesOf(type, claimType);
    std::vector<std::string> names;
    bool found = false;
    // The CSV map is tried first. The first map file that is found and readable decides the names,
    // and the XML map is not read after it.
    for (int form = 0; form < 2 && !found; ++form) {
        std::string_view file = form == 0 ? files.csv : files.xml;
        if (file.empty()) continue;
        std::optional<std::string> path = findInFolder(folder, file);
        if (!path) continue;
        std::optional<std::string> text = readWhole(*path);
        if (!text) continue;
        found = true;
        names = form == 0 ? parseCsvMap(*text) : parseXmlMap(*text);
        // Only 837 and 835 maps add notes, and only the 835 notes list each name.
        if (type == "837")
            noteFoundMap(notes, form == 0 ? " CSV 837 Map File Present " : "XML 837 Map File Present ", file, folder,
                         names, false);
        if (type == "835")
            noteFoundMap(notes, form == 0 ? "835 CSV Map file " : "835 XML Map file ", file, folder, names, true);
    }
    if (!found) {
        if (type == "837") {
            // This compares the claim type exactly, while mapFilesOf matches it by prefix.
            names = claimType == "PROFESSIONAL" ? professionalFields() : catalogueNames(catalogue);
            notes.add("Mapping File Not Found. Using Default System Map " + std::string(claimType));
        } else if (type == "835") {
            names = catalogueNames(catalogue);
            notes.add("No Map Found, Using Default 835 Mapping. ");
            notes.add(" Field Count " + tenWide(static_cast<long long>(names.size())));
        } else if (type == "277" || type == "271") {
            names = catalogueNames(catalogue);
        } else {
            // An unknown type gets a single empty name.
            names = {std::string()};
        }
    }
    // Only a map log that the catalogue has just begun is added to (the 277 and 271 searches add only the time).
    const std::string log = inFolder(folder, kMapLog);
    if (std::optional<std::string> text = readWhole(log)) writeWhole(log, *text + notes.text);
    // Every path reaches this call, so the meter opened at the start is always closed.
    closeMeter(port);
    return names;
}

std::string fieldListLine(const Catalogue& catalogue, const std::vector<std::string>& fields, std::size_t line) {
    // Lines are 1-based; 0 or a line past the end gives an empty text.
    if (line < 1 || line > fields.size()) return {};
    const std::string& entry = fields[line - 1];
    std::string_view wanted = trim(entry);
    for (const CatalogueRow& row : catalogue) {
        if (trim(row.name) == wanted) return row.description;
    }
    return entry;
}

}  // namespace edi::exports
