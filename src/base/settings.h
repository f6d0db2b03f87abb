#pragma once
// The settings file "vx.ini" and its readers: the viewer settings reader (CTL39400L) and the form settings reader
// (VXINI). The settings file is only ever read here; every reader reads it again on each call.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi {

// Name of the settings file in the working directory.
inline constexpr std::string_view kSettingsFile = "vx.ini";
// The widest column, or furthest position, a settings value may ask of a listing or screen line; larger numbers
// are clamped to it (a width of 999999999999999 would pad every line to that length and exhaust memory).
inline constexpr std::size_t kMaxLineWidth = 1000;
// A width or position read from settings, held to kMaxLineWidth.
inline std::size_t clampLineWidth(unsigned long long value) {
    return value > kMaxLineWidth ? kMaxLineWidth : static_cast<std::size_t>(value);
}
// Length of the claim-form flag string handled by applyFormSettings.
inline constexpr std::size_t kFormFlagLength = 64;

// A value of the viewer settings reader: a single text (selectors 1, 116, 117) or a list (selectors 100 to 111).
struct SettingValue {
    bool isList = false;
    std::string text;
    std::vector<std::string> list;
};

// CTL39400L: reads one viewer setting from the settings file; the default when the file, section or key is missing.
// Selector 1 the X12 file-dialog mask, 100-111 the field lists of the 837 screens, 116/117 BOX25EIN/BOX25SSN.
SettingValue readViewerSetting(int selector, const std::string& file = std::string(kSettingsFile));

// VXINI: applies the claim-form keys of the form sections of the settings file to `flags` (selector 6) and returns
// the updated string (padded with blanks when shorter than a position written); `flags` unchanged when the file is
// missing or the selector is not 6. Also finds the file under the upper-case name "VX.INI".
std::string applyFormSettings(int selector, std::string_view systemId, std::string flags,
                              const std::string& file = std::string(kSettingsFile));

// One key of the form settings table: the line that matches, the 1-based flag position and the letter it writes.
struct FormFlagKey {
    std::string_view line;  // the exact line, or a key ending in "=" that matches any value (anyValue)
    int position;
    char letter;
    bool anyValue;
};

// The whole table of form settings keys, in table order.
const std::vector<FormFlagKey>& formFlagKeys();

}  // namespace edi
