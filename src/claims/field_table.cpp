/*
 * Serves the claim field table, loaded on first use and kept for the run, and resolves claim field
 * names. A table row wins; otherwise the matching user-defined fields are gathered, and the
 * settings file is read only when some name has no row.
 */
#include "claims/field_table.h"

namespace edi::claims {

const fields::FieldTable& claimFields() {
    static const fields::FieldTable table = fields::FieldTable::resource("claims/field_table.tsv");
    return table;
}

const std::vector<FieldRow>& claimFieldTable() {
    return claimFields().rows();
}

const FieldRow* findFieldRow(std::string_view name) {
    return claimFields().find(name);
}

ResolvedField resolveField(std::string_view name, const std::vector<UserField>& userFields) {
    ResolvedField f;
    // Only the base part is assigned from the table's resolution, so userFields stays empty for a
    // name that a row serves.
    static_cast<fields::ResolvedField&>(f) = claimFields().resolve(name);
    if (f.row) return f;
    for (const UserField& u : userFields) {
        if (!matchesUserField(name, u)) continue;
        f.userFields.push_back(u);
        // A claim-level loop among the matches sets group 300; otherwise the group stays as the
        // table's resolution left it.
        if (isClaimLevelLoop(u)) f.group = 300;
    }
    return f;
}

ResolvedField resolveField(std::string_view name) {
    if (findFieldRow(name)) return resolveField(name, {});
    return resolveField(name, readUserFields());
}

std::vector<ResolvedField> resolveFields(const std::vector<std::string>& names) {
    std::vector<ResolvedField> out;
    out.reserve(names.size());
    std::vector<UserField> userFields;
    bool read = false;
    for (const std::string& name : names) {
        // The user fields are read at most once, at the first name that no row serves; names
        // before it have rows and need none.
        if (!read && !findFieldRow(name)) {
            userFields = readUserFields();
            read = true;
        }
        out.push_back(resolveField(name, userFields));
    }
    return out;
}

int fieldGroup(std::string_view name) {
    return resolveField(name).group;
}

}  // namespace edi::claims
