#pragma once
// The line loader: a small text file read as records, one per line, with the system's error texts for files that
// cannot be read and for control characters. The settings readers read "vx.ini" through it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi {

// Width of the scratch field the settings readers load each line into: longer lines are cut to it.
inline constexpr std::size_t kSettingsLineWidth = 80;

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
LoadedLines loadLines(const std::string& file, int selector);

// The lines of a settings file as the readers match them: cut to 80 characters, trimmed of blanks, upper-cased.
// A missing file gives no lines; read errors are not reported (the readers never show them).
std::vector<std::string> readSettingsLines(const std::string& file);

}  // namespace edi
