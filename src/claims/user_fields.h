#pragma once
// User-defined claim fields: the definitions of the settings file section "[X12UDF]" (UDF=, SEGMENT=, QUALIFIER=,
// LOOP=, RETURN=), read again from the file each time they are needed.
#include <string>
#include <string_view>
#include <vector>

namespace edi::claims {

// One user-defined field: its name, the segment and qualifier that carry it, its loop and the element position to
// return (counted with 1 for the segment identifier), each taken as written in the settings file.
struct UserField {
    std::string name;
    std::string segment;
    std::string qualifier;
    std::string loop;
    std::string position;
};

// CTL39404V: the user-defined field definitions of section "[X12UDF]" of `file` in file order; one definition with
// five empty values when the file is missing, has no definition, or its first definition has an empty name.
std::vector<UserField> readUserFields(const std::string& file = "vx.ini");

// True when `name` begins with the user-defined field's name, compared without regard to case.
bool matchesUserField(std::string_view name, const UserField& field);

// True when the field's loop makes it claim-level (it begins with "23" or "24").
bool isClaimLevelLoop(const UserField& field);

}  // namespace edi::claims
