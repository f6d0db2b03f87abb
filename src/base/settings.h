#pragma once
// The settings file "vx.ini" and its readers: the shared line loader, the viewer settings reader (CTL39400L), the
// form settings reader (VXINI), and three small tagged-text operations used for other small files. The settings
// file is only ever read here; every reader reads it again on each call.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi {

// Name of the settings file in the working directory.
inline constexpr std::string_view kSettingsFile = "vx.ini";
// Width of the scratch field the settings readers load each line into: longer lines are cut to it.
inline constexpr std::size_t kSettingsLineWidth = 80;
// Length of the claim-form flag string handled by VXINI.
inline constexpr std::size_t kFormFlagLength = 64;

// What the line loader read: the error texts joined (empty when none) and one record per line.
struct LoadedLines {
    std::string errors;
    std::vector<std::string> records;
};

// The scratch field a line-loader selector loads into ("SBS00A" for 1 ...); "" for a selector the loader does not
// know (it still loads the lines).
std::string_view lineLoaderField(int selector);

// line_loader: reads `file` into records, one per line (CR, LF and byte 26 end a line; two in a row count as one);
// other control characters are dropped and reported; selector 36 breaks lines over 72 characters at a blank.
// A missing file gives no records and no errors.
LoadedLines line_loader(const std::string& file, int selector);

// The lines of a settings file as the readers match them: cut to 80 characters, trimmed of blanks, upper-cased.
// A missing file gives no lines; read errors are not reported (the readers never show them).
std::vector<std::string> readSettingsLines(const std::string& file = std::string(kSettingsFile));

// A value of the viewer settings reader: a single text (selectors 1, 116, 117) or a list (selectors 100 to 111).
struct SettingValue {
    bool isList = false;
    std::string text;
    std::vector<std::string> list;
};

// CTL39400L: reads one viewer setting from the settings file; the default when the file, section or key is missing.
// Selector 1 the X12 file-dialog mask, 100-111 the field lists of the 837 screens, 116/117 BOX25EIN/BOX25SSN.
SettingValue CTL39400L(int selector, const std::string& file = std::string(kSettingsFile));

// VXINI: applies the claim-form keys of the form sections of the settings file to `flags` (selector 6) and returns
// the updated string (padded with blanks when shorter than a position written); `flags` unchanged when the file is
// missing or the selector is not 6. Also finds the file under the upper-case name "VX.INI".
std::string VXINI(int selector, std::string_view systemId, std::string flags,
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

// tag_value: the contents of every <TAG>...</TAG> element of `text` concatenated (tags matched ignoring case,
// the standard XML character references decoded); "" when there is none.
std::string tag_value(std::string_view text, std::string_view tag);

// tag_element: "<TAG>" + value + "</TAG>" with the tag upper-cased and the value's XML special characters escaped.
std::string tag_element(std::string_view value, std::string_view tag);

// text_file_write: mode 1 creates an empty file; 2 appends `text` (creating the file when missing); 10, 11, 12
// create an empty file marked read-only, hidden or system (hidden and system exist only on Windows). True when
// the file was written; `error` receives the errno otherwise (EINVAL for an unknown mode).
bool text_file_write(std::string_view text, const std::string& file, int mode, int* error = nullptr);

}  // namespace edi
