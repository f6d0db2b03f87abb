/*
 * Reads user-defined field definitions from the "[X12UDF]" section of a settings file and offers
 * two tests on them. readUserFields skips lines until the section header. It then starts a
 * definition at each UDF= line and fills that definition's other values from the keys that follow.
 */
#include "claims/user_fields.h"

#include "base/fileio.h"
#include "base/text.h"

namespace edi::claims {

std::vector<UserField> readUserFields(const std::string& file) {
    // This single all-empty definition is the fallback, so every call returns at least one
    // element.
    const std::vector<UserField> none(1);
    FileBytes read = readWholeFile(file);
    if (!read.found) return none;
    std::string_view text = read.bytes;
    if (!text.empty() && text.back() == '\x1a') text.remove_suffix(1);
    std::vector<UserField> fields;
    bool open = false;
    // A line counts only when a CR or LF ends it; the text after the last line end is never read.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        std::string_view line = trim(text.substr(start, i - start), kBlankTab);
        start = i + 1;
        if (!open) {
            // The trimmed header must be exactly eight characters, so "[X12UDF] x" does not open
            // the section. Once open, the section is never closed, so keys after a later header
            // still count.
            open = line.size() == 8 && startsWithNoCase(line, "[X12UDF]");
            continue;
        }
        if (startsWithNoCase(line, "UDF=")) {
            // Keys are matched without regard to case, and a value keeps everything after the '='.
            // A key repeated within one definition overwrites its earlier value.
            fields.push_back(UserField{std::string(line.substr(4)), {}, {}, {}, {}});
        } else if (fields.empty()) {
            continue;  // values before the first UDF= line belong to no definition
        } else if (startsWithNoCase(line, "SEGMENT=")) {
            fields.back().segment = line.substr(8);
        } else if (startsWithNoCase(line, "QUALIFIER=")) {
            fields.back().qualifier = line.substr(10);
        } else if (startsWithNoCase(line, "LOOP=")) {
            fields.back().loop = line.substr(5);
        } else if (startsWithNoCase(line, "RETURN=")) {
            fields.back().position = line.substr(7);
        }
    }
    // An empty first name, as from a bare "UDF=" line, falls back to the single empty definition
    // even when later definitions exist.
    if (fields.empty() || fields.front().name.empty()) return none;
    return fields;
}

bool matchesUserField(std::string_view name, const UserField& field) {
    return startsWithNoCase(name, field.name);
}

bool isClaimLevelLoop(const UserField& field) {
    // A loop of "2300" or "2400A" counts as claim-level; "2010" does not.
    return field.loop.starts_with("23") || field.loop.starts_with("24");
}

}  // namespace edi::claims
