#pragma once
// The 837 claim field table and the resolution of claim field names. The table is data (data/claims/field_table.tsv,
// read once through the field-table engine of src/fields): one row per field-name pattern in recognition order,
// with its field group, search kind, sources, translation and options. A requested name is resolved once against the
// table or, when no row recognises it, against the user-defined fields; the reader then evaluates it for any claim.
#include <string>
#include <string_view>
#include <vector>

#include "claims/user_fields.h"
#include "fields/field_table.h"

namespace edi::claims {

// One row of the claim field table.
using FieldRow = fields::FieldRow;

// A claim field name resolved once: the row that serves it (or the user-defined fields it matches) and its suffix.
struct ResolvedField : fields::ResolvedField {
    std::vector<UserField> userFields;  // the matching user-defined fields (groups 0 and 300)
};

// The claim field table with the layout of 837 items and its code lists.
const fields::FieldTable& claimFields();
// The rows of the claim field table in recognition order: claim groups 201 to 246, the header groups 101 to 111, then
// group 999.
const std::vector<FieldRow>& claimFieldTable();

// The table row that recognises `name`, or nullptr.
const FieldRow* findFieldRow(std::string_view name);

// Resolves `name` against the table and, when no row recognises it, against `userFields`.
ResolvedField resolveField(std::string_view name, const std::vector<UserField>& userFields);
// Resolves `name`, reading the user-defined fields from the settings file only when no row recognises it.
ResolvedField resolveField(std::string_view name);
// Resolves many names with one reading of the settings file.
std::vector<ResolvedField> resolveFields(const std::vector<std::string>& names);

// CTL39406AJ: the field group of a name: its row's group, 300 or 0 for user-defined fields, 0 when unknown.
int fieldGroup(std::string_view name);

}  // namespace edi::claims
