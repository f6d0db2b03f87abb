#pragma once
// The export's own reading of the settings file "vx.ini" (keyed settings and switches) and of the separator file
// "separate.dat" in the working folder.
#include <cstdint>
#include <string>
#include <string_view>

namespace edi::exports {

// The keyed settings of keyedSetting.
enum class ExportKey {
    MaxFieldCount = 1,  // "maxfieldcount=": the most fields per line of an 835 CSV export
    XmlEncoding = 2,    // "xmlencoding=": the encoding named in the XML prolog
};

// The switch lines of readSwitchLine.
inline constexpr std::string_view kDropEmptyFields = "XML=DROPEMPTYFIELDS";
inline constexpr std::string_view kDebugOn = "DEBUG=ON";

// CTL39404Q: true when a line of the settings text, upper-cased, begins with `switchLine` (lines split at CR, line
// feeds dropped, blanks trimmed; the last line counts also without a CR).
bool readSwitchLine(std::string_view settings, std::string_view switchLine);

// CTL39404R: the value of the keyed setting `key`: the text after the "=" of the first line (ended by a CR) that
// begins with the key, case ignored; `fallback` when there is none or it has nothing after the "=".
std::string keyedSetting(std::string_view settings, ExportKey key, std::string_view fallback);

// Everything the export takes from the settings file.
struct ExportSettings {
    std::int64_t maxFieldCount = 999999;
    std::string xmlEncoding = "ISO-8859-1";
    bool dropEmptyFields = false;
    bool debug = false;
};

// The export settings of the text of a settings file.
ExportSettings exportSettings(std::string_view settings);
// The export settings of "vx.ini" in `folder` (the defaults when it is missing).
ExportSettings readExportSettings(const std::string& folder);

// The CSV separator: the whole content of "separate.dat" in `folder`, byte for byte, or "," without that file.
std::string readSeparator(const std::string& folder);

}  // namespace edi::exports
