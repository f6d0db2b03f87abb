/*
 * Splits the settings text into trimmed lines at each CR, then reads switch lines from any line
 * and keyed values only from CR-ended lines. exportSettings lays these over the ExportSettings
 * defaults. The two file readers fall back to those defaults, or to a comma separator, when their
 * file cannot be read.
 */
#include "exports/export_settings.h"

#include <vector>

#include "base/text.h"
#include "exports/export_files.h"

namespace edi::exports {

namespace {

// One line of the settings text: its trimmed text and whether a CR ended it.
struct SettingsLine {
    std::string text;
    bool ended = false;
};

// Drops LF bytes and closes a line at each CR. An unterminated tail is kept only if it is
// non-empty, and it is marked as not ended.
std::vector<SettingsLine> settingsLines(std::string_view settings) {
    std::vector<SettingsLine> lines;
    std::string line;
    for (char c : settings) {
        if (c == '\n') continue;
        if (c == '\r') {
            lines.push_back({std::string(trim(line)), true});
            line.clear();
            continue;
        }
        line.push_back(c);
    }
    if (!line.empty()) lines.push_back({std::string(trim(line)), false});
    return lines;
}

std::string_view keyText(ExportKey key) {
    // Any key other than MaxFieldCount maps to the encoding key.
    return key == ExportKey::MaxFieldCount ? "maxfieldcount=" : "xmlencoding=";
}

}  // namespace

bool readSwitchLine(std::string_view settings, std::string_view switchLine) {
    for (const SettingsLine& line : settingsLines(settings)) {
        // Only the line is upper-cased, so `switchLine` must already be upper-case to match.
        if (upperAscii(line.text).starts_with(switchLine)) return true;
    }
    return false;
}

std::string keyedSetting(std::string_view settings, ExportKey key, std::string_view fallback) {
    const std::string_view k = keyText(key);
    for (const SettingsLine& line : settingsLines(settings)) {
        // An unterminated last line is skipped here. For example, "maxfieldcount=5" without a
        // trailing CR gives the fallback, while "DEBUG=ON" in the same place still counts as a
        // switch.
        if (!line.ended || !startsWithNoCase(line.text, k)) continue;
        std::string value = line.text.substr(k.size());
        return value.empty() ? std::string(fallback) : value;
    }
    return std::string(fallback);
}

ExportSettings exportSettings(std::string_view settings) {
    ExportSettings s;
    std::string count = keyedSetting(settings, ExportKey::MaxFieldCount, "");
    if (!count.empty()) {
        // Read as the system reads a number: its leading digits, 0 when there are none.
        std::int64_t n = 0;
        for (char c : count) {
            // For example, "12ab" gives 12 and "abc" gives 0. Digits stop being read once n passes
            // twelve nines, so n cannot overflow.
            if (c < '0' || c > '9' || n > 999999999999) break;
            n = n * 10 + (c - '0');
        }
        s.maxFieldCount = n;
    }
    s.xmlEncoding = keyedSetting(settings, ExportKey::XmlEncoding, s.xmlEncoding);
    s.dropEmptyFields = readSwitchLine(settings, kDropEmptyFields);
    s.debug = readSwitchLine(settings, kDebugOn);
    return s;
}

ExportSettings readExportSettings(const std::string& folder) {
    std::optional<std::string> text = readWhole(inFolder(folder, "vx.ini"));
    return text ? exportSettings(*text) : ExportSettings{};
}

std::string readSeparator(const std::string& folder) {
    std::optional<std::string> text = readWhole(inFolder(folder, "separate.dat"));
    // A file that exists but is empty gives an empty separator, not the comma.
    return text ? *text : std::string(",");
}

}  // namespace edi::exports
