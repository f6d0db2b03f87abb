/*
 * Reads the settings file line by line for two readers, and neither keeps state between calls.
 * readViewerSetting finds its selector in kViewerSettings and takes a key's value only while the
 * latest section line is one of that selector's sections. A single text comes from the first
 * matching line; a list takes one comma-separated field from every match. applyFormSettings tracks
 * the open form section with classifySection and, for each line of an applying section, writes the
 * letter of the first matching key of formFlagKeys into the flag string.
 */
#include "base/settings.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "base/fileio.h"
#include "base/line_loader.h"
#include "base/text.h"

namespace edi {

namespace {

// How one selector of the viewer settings reader finds its value.
struct ViewerSetting {
    int selector;
    std::array<std::string_view, 2> sections;  // unused entries are empty
    std::array<std::string_view, 2> keys;
    int valueIndex;  // 0: the whole value; n: the n-th comma-separated value
    // True for list selectors: every matching line adds one entry, instead of the first line
    // giving the whole text.
    bool list;
    // Text returned when no line gives a value; for a single text it is also kept when the line's
    // value is empty.
    std::string_view fallback;
};

// Looked up by selector only. Selectors 104 to 107 accept FIELD= or TITLE=, and 116 and 117 either
// section name.
constexpr ViewerSetting kViewerSettings[] = {
    {1, {"[X12VIEWER]", ""}, {"SETEXTENSION=", ""}, 0, false, "*.*"},
    {100, {"[X12837VIEWER]", ""}, {"FIELD=", ""}, 1, true, ""},
    {101, {"[X12837VIEWER]", ""}, {"FIELD=", ""}, 2, true, ""},
    {102, {"[X12837LISTING]", ""}, {"FIELD=", ""}, 1, true, ""},
    {103, {"[X12837LISTING]", ""}, {"FIELD=", ""}, 2, true, ""},
    {104, {"[X12837SCREEN]", ""}, {"FIELD=", "TITLE="}, 1, true, ""},
    {105, {"[X12837SCREEN]", ""}, {"FIELD=", "TITLE="}, 2, true, ""},
    {106, {"[X12837SCREEN]", ""}, {"FIELD=", "TITLE="}, 3, true, ""},
    {107, {"[X12837SCREEN]", ""}, {"FIELD=", "TITLE="}, 4, true, ""},
    {108, {"[X12837FORM]", ""}, {"FIELD=", ""}, 1, true, ""},
    {109, {"[X12837FORM]", ""}, {"FIELD=", ""}, 2, true, ""},
    {110, {"[X12837FORM]", ""}, {"FIELD=", ""}, 3, true, ""},
    {111, {"[X12837FORM]", ""}, {"FIELD=", ""}, 4, true, ""},
    {116, {"[CMS1500]", "[CMS-1500]"}, {"BOX25EIN=", ""}, 0, false, ""},
    {117, {"[CMS1500]", "[CMS-1500]"}, {"BOX25SSN=", ""}, 0, false, ""},
};

// Linear search; nullptr for an unknown selector, which makes readViewerSetting return a default
// SettingValue (not a list, empty text).
const ViewerSetting* findViewerSetting(int selector) {
    for (const auto& setting : kViewerSettings) {
        if (setting.selector == selector) return &setting;
    }
    return nullptr;
}

bool isOneOf(std::string_view line, const std::array<std::string_view, 2>& names) {
    for (auto name : names) {
        if (!name.empty() && line == name) return true;
    }
    return false;
}

// The value after the first key of `keys` that starts the line; false when none does.
bool keyValue(std::string_view line, const std::array<std::string_view, 2>& keys, std::string_view& value) {
    for (auto key : keys) {
        // Keys are tried in array order, so a line is checked against FIELD= before TITLE=.
        if (!key.empty() && line.starts_with(key)) {
            value = line.substr(key.size());
            return true;
        }
    }
    return false;
}

// The index-th comma-separated field counting from 1, or empty when there are fewer fields. For
// "A,B,C", index 2 starts after the comma at 1 and ends at the comma at 3, giving "B"; index 3
// gives "C"; index 4 gives empty. Index 0 gives the first field, like 1.
std::string_view commaValue(std::string_view value, int index) {
    std::size_t start = 0;
    for (int i = 1; i < index; ++i) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    std::size_t end = value.find(',', start);
    return value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The form sections and the sections that end them. Section lines of other readers are not listed: they leave the
// form section open, so keys placed after them still count.
constexpr std::string_view kFormSectionEnders[] = {
    "[SYSTEM]",     "[CLAIM SCREEN]", "[PROCESSING]", "[ENROLLMENT SCREEN]",
    "[TRANSLATOR]", "[X12]",          "[STATEMENT]",  "[REPORT]"};
constexpr std::size_t kSystemIdWidth = 8;

// Unknown leaves the current state, FormSelected opens a section whose keys apply, FormOther opens
// one whose keys are ignored, and Ender closes the form section.
enum class SectionKind { Unknown, FormSelected, FormOther, Ender };

// Lines are compared exactly, so section names must be upper case in the file. "[CMS1500-ABC]"
// applies when systemId is "ABC" or empty and is FormOther for "XYZ"; without a closing bracket
// the whole rest of the line is the identifier.
SectionKind classifySection(std::string_view line, std::string_view systemId) {
    if (line == "[HCFA1500]" || line == "[CMS1500]") return SectionKind::FormSelected;
    for (std::string_view prefix : {std::string_view("[HCFA1500-"), std::string_view("[CMS1500-")}) {
        if (!line.starts_with(prefix)) continue;
        std::string_view id = line.substr(prefix.size());
        id = id.substr(0, id.find(']'));
        // An identifier longer than a system identifier can be names no system: the section is a form section
        // (it ends the one before) that never applies.
        if (id.size() > kSystemIdWidth) return SectionKind::FormOther;
        return systemId.empty() || id == systemId ? SectionKind::FormSelected : SectionKind::FormOther;
    }
    for (auto ender : kFormSectionEnders) {
        if (line == ender) return SectionKind::Ender;
    }
    return SectionKind::Unknown;
}

// The given name when it exists, else the name upper-cased in the same folder when that exists,
// else an empty string; errors of exists, held in ec, count as not found.
std::string findSettingsFileVariant(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(file, ec)) return file;
    // Files copied from a system whose names ignore case may arrive as "VX.INI".
    fs::path path(file);
    fs::path upper = path.parent_path() / upperAscii(path.filename().string());
    if (upper != path && fs::exists(upper, ec)) return upper.string();
    return {};
}

}  // namespace

// Starts from the table's fallback, then scans the lines readSettingsLines gives.
SettingValue readViewerSetting(int selector, const std::string& file) {
    SettingValue result;
    const ViewerSetting* setting = findViewerSetting(selector);
    if (!setting) return result;
    result.isList = setting->list;
    result.text = std::string(setting->fallback);
    bool inSection = false;
    for (const auto& line : readSettingsLines(file)) {
        if (line.starts_with('[')) {
            // Any section line not listed for the setting closes its section, so keys count only
            // under the latest section line.
            inSection = isOneOf(line, setting->sections);
            continue;
        }
        // This exact line also closes the section, though it is not a section line.
        if (line == "COMMAND=0") {
            inSection = false;
            continue;
        }
        std::string_view value;
        if (!inSection || !keyValue(line, setting->keys, value)) continue;
        if (!setting->list) {
            // An empty mask would leave the file dialog showing nothing; it counts as not set.
            if (!value.empty() || setting->fallback.empty()) result.text = std::string(value);
            return result;
        }
        // For "FIELD=NAME, DOB", selector 101 takes field 2 and adds "DOB" once blanks are
        // trimmed; an empty field adds nothing.
        std::string_view entry = trimBlanks(commaValue(value, setting->valueIndex));
        if (!entry.empty()) result.list.emplace_back(entry);
    }
    // A list result always holds at least one entry, an empty one when nothing was found.
    if (result.isList && result.list.empty()) result.list.emplace_back();
    return result;
}

// Built on the first call and kept for the program's lifetime. Several keys share a position; only
// SETPOS= and SETTOS= match any value.
const std::vector<FormFlagKey>& formFlagKeys() {
    static const std::vector<FormFlagKey> keys = {
        {"BOX26=ALTID", 1, 'B', false},
        {"BOX26=SSN", 1, 'C', false},
        {"BOX26=LOCALUSE", 1, 'D', false},
        {"BOX27=YESALWAYS", 2, 'B', false},
        {"BOX27=OFF", 2, 'C', false},
        {"BOX12=ONFILE", 3, 'B', false},
        {"BOX13=ONFILE", 4, 'B', false},
        {"BOX25=OFF", 5, 'B', false},
        {"BOX33=OFF", 6, 'B', false},
        {"BOX9=ON", 7, 'A', false},
        {"BOX9=OFF", 7, 'B', false},
        {"BOX9=YESALWAYS", 7, 'C', false},
        {"BOX12=DATEOFF", 8, 'A', false},
        {"BOX12=TODAY", 8, 'B', false},
        {"BOX24=DOUBLE", 9, 'B', false},
        {"BOX31=PROVIDERIDON", 10, 'B', false},
        {"BOX31=DATEONLY", 10, 'C', false},
        {"BOX31=OFF", 10, 'D', false},
        {"BOX31=PROVIDERIDOFF", 10, 'E', false},
        {"BOX31=LOCALUSE", 10, 'F', false},
        {"TOP=OFF", 11, 'A', false},
        {"TOP=SYSTEMIDON", 11, 'B', false},
        {"TOP=SUBMITTERIDON", 11, 'C', false},
        {"TOP=INSURANCEIDON", 11, 'D', false},
        {"TOP=IDOFF", 11, 'E', false},
        {"BOX21=DECIMALON", 12, 'B', false},
        {"DATECTL=MMDDYY", 13, 'A', false},
        {"DATECTL=MMDDCCYY", 13, 'B', false},
        {"BOX24K=PROVINSID", 14, 'B', false},
        {"BOX24K=REFSINSID", 14, 'C', false},
        {"BOX24K=INSTINSID", 14, 'D', false},
        {"BOX24J=OFF", 14, 'E', false},
        {"FORM=PREPRINTEDNOCHOICE", 15, 'A', false},
        {"FORM=PREPRINTED", 15, 'B', false},
        {"FORM=ARTWORK", 15, 'C', false},
        {"PROCLINE=DESC10", 16, 'B', false},
        {"PROCLINE=DESC16", 16, 'C', false},
        {"FORM=NORMALELITE", 17, 'A', false},
        {"FORM=UPPERELITE", 17, 'B', false},
        {"BOX20=NO", 18, 'B', false},
        {"BOX20=YES", 18, 'C', false},
        {"BOX20=BOX28", 19, 'B', false},
        {"BOX23=SITEID", 20, 'B', false},
        {"BOX24E=DX", 21, 'B', false},
        {"BOX24E=OFF", 21, 'C', false},
        {"BOX21=OFF", 22, 'B', false},
        {"BOX32=ONALWAYS", 23, 'B', false},
        {"BOX24B=1992", 24, 'A', false},
        {"BOX24B=1984", 24, 'B', false},
        {"BOX24B=OFF", 24, 'C', false},
        {"SETPOS=", 24, 'D', true},
        {"BOX33=PHONEOFF", 25, 'A', false},
        {"BOX33=PHONEON", 25, 'B', false},
        {"BOX24G=NORMAL", 26, 'A', false},
        {"BOX24G=MAX", 26, 'B', false},
        {"BOX24G=TWOPOS", 26, 'C', false},
        {"BOX24G=THREEPOS", 26, 'D', false},
        {"BOX24C=OFF", 27, 'B', false},
        {"SETTOS=", 27, 'C', true},
        {"BOX14=OFF", 28, 'B', false},
        {"FONT=ARIAL8", 29, 'A', false},
        {"FONT=COURRIERNEW8", 29, 'B', false},
        {"FONT=TIMESNEWROMAN8", 29, 'C', false},
        {"FONT=SANSERIF8", 29, 'D', false},
        {"FONT=ARIAL10", 29, 'E', false},
        {"FONT=COURRIERNEW10", 29, 'F', false},
        {"FONT=TIMESNEWROMAN10", 29, 'G', false},
        {"FONT=SANSERIF10", 29, 'H', false},
        {"FONT=ARIAL12", 29, 'I', false},
        {"FONT=COURRIERNEW12", 29, 'J', false},
        {"FONT=TIMESNEWROMAN12", 29, 'K', false},
        {"FONT=SANSERIF12", 29, 'L', false},
        {"TOPOFFSET=0", 30, 'Z', false},
        {"TOPOFFSET=5", 30, 'B', false},
        {"TOPOFFSET=10", 30, 'C', false},
        {"TOPOFFSET=15", 30, 'D', false},
        {"TOPOFFSET=20", 30, 'E', false},
        {"TOPOFFSET=25", 30, 'F', false},
        {"TOPOFFSET=30", 30, 'G', false},
        {"TOPOFFSET=35", 30, 'H', false},
        {"TOPOFFSET=40", 30, 'I', false},
        {"TOPOFFSET=45", 30, 'J', false},
        {"TOPOFFSET=50", 30, 'K', false},
        {"TOPOFFSET=55", 30, 'L', false},
        {"TOPOFFSET=60", 30, 'M', false},
        {"BOX4=OFF", 31, 'B', false},
        {"BOX4=YESALWAYS", 31, 'C', false},
        {"BOX6=OFF", 32, 'B', false},
        {"BOX8=OFF", 33, 'B', false},
        {"BOX10=OFF", 34, 'B', false},
        {"BOX11=OFF", 35, 'B', false},
        {"BOX29=OFF", 36, 'B', false},
        {"BOX30=OFF", 37, 'B', false},
        {"BOX30=BOX28", 37, 'C', false},
        {"BOX24D=DESCRIPTION", 38, 'B', false},
        {"FORMREVISION=0805", 39, 'A', false},
        {"FORMREVISION=1290", 39, 'B', false},
        {"FORMREVISION=0212", 39, 'C', false},
        {"TEXTFORMCONTROL=FLAT", 40, 'A', false},
        {"TEXTFORMCONTROL=FORMFEED", 40, 'B', false},
        {"BOX1=OFF", 41, 'B', false},
        {"ICDTYPE=ICD10", 42, 'A', false},
        {"ICDTYPE=ICD9", 42, 'B', false},
    };
    return keys;
}

// Only selector 6 reads the file; other selectors and a missing file return flags as given. Unlike
// readViewerSetting, section lines that classifySection does not know leave the form state
// unchanged.
std::string applyFormSettings(int selector, std::string_view systemId, std::string flags, const std::string& file) {
    if (selector != 6) return flags;
    std::string path = findSettingsFileVariant(file);
    if (path.empty()) return flags;
    // Trimmed and upper-cased to compare with the identifier of a section line, which is not
    // case-folded.
    std::string id = upperAscii(trimBlanks(systemId));
    const auto& keys = formFlagKeys();
    bool inForm = false;
    for (const auto& line : readSettingsLines(path)) {
        if (line.starts_with('[')) {
            SectionKind kind = classifySection(line, id);
            if (kind != SectionKind::Unknown) inForm = kind == SectionKind::FormSelected;
            continue;
        }
        if (!inForm) continue;
        for (const auto& key : keys) {
            if (key.anyValue ? line.starts_with(key.line) : line == key.line) {
                // Positions are 1-based: BOX9=ON, position 7, writes index 6.
                auto at = static_cast<std::size_t>(key.position - 1);
                // "AB" with position 5 becomes "AB   ", then index 4 takes the letter; a later
                // line for the same position overwrites an earlier letter.
                if (flags.size() <= at) flags.resize(at + 1, ' ');
                flags[at] = key.letter;
                // Only the first matching key in table order is applied to a line.
                break;
            }
        }
    }
    return flags;
}

}  // namespace edi
