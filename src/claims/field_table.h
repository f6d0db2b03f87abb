#pragma once
// The claim field table: one row per field-name pattern of the 837 claim field model, in recognition order, with the
// field group, the search kind that reads it, the anchor and follower segments with their qualifiers, the element
// and sub-element returned, and the translation or format applied. A requested name is resolved once against the
// table (or the user-defined fields) into a ResolvedField, which the reader then evaluates for any claim.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "claims/translations.h"
#include "claims/user_fields.h"

namespace edi::claims {

// How a row reads its value from the segment store.
enum class SearchKind : std::uint8_t {
    Empty,           // a recognised name that always gives ""
    Header,          // header search from row 1, the anchor bounded by the number of HL rows met
    HeaderRef,       // file-level numbered REF after the first billing or pay-to provider NM1
    Item,            // item search: anchor (claim occurrence k), optional follower
    ItemChain,       // anchor, follower and second follower, from the item's first anchor
    ItemRef,         // item-level numbered REF after the anchor NM1
    LetteredHi,      // the L-th HI with the qualifier, composite m
    Line,            // line search in the claim zone: LX n, then the follower before the next LX
    ClaimType,       // line 1 followed by SV1, SV2 or SV3
    ClaimTotal,      // the anchor element added over every claim of the item
    Hierarchy,       // provider NM1 of the item's billing-provider hierarchy (and its address)
    HierarchyCoded,  // hierarchy billing-provider secondary IDs numbered in REF qualifier list order
    HierarchyRef,    // hierarchy pay-to secondary IDs: the n-th REF after its NM1
    ClaimUnit,       // provider NM1 after the item's first HL (and its address)
    ClaimUnitRef,    // the n-th REF after that NM1 before the next HL
};

// What the rest of the name after the pattern means.
enum class SuffixKind : std::uint8_t {
    None,          // ignored
    Number,        // n: line number, REF number or sub-element (an empty suffix gives "")
    TwoDigits,     // m "01" to "12": the HI composite
    LetterNumber,  // letter L and number m: the L-th HI, composite m
    K3Range,       // "_s_l": l characters from character s
    SubElement,    // n: the sub-element of the element read, on the claim's first line (TOOTHSURFACE)
};

// What must follow the pattern for the row to match the name.
enum class NameEnd : std::uint8_t { Any, Exact, Digit, Letter, NotLetter };

// The value's translation or format.
enum class Transform : std::uint8_t {
    None,
    Describe,      // description in the row's code list
    Listed,        // the code when the row's code list holds it
    YesNo,         // CTL39406AF
    Assignment,    // CTL39406AG
    RelatedCause,  // CTL39406AH
    ToothSurface,  // CTL39406AE
    Units,
    AdmissionType,
    AdmissionSource,
    PatientStatus,
    DollarsCents,
    FirstDate,
    SecondDate,
    Diagnosis,
    TypeOfBill,  // composite piece 1 followed directly by piece 3
    K3,          // the suffix's character range
};

// One place a value is read from: anchor segment and qualifier, optional follower and second follower, element
// (0 = the segment identifier, as in ILINE) and sub-element (0 = the whole element).
struct Source {
    std::string_view seg;
    std::string_view qual;
    std::string_view follower;
    std::string_view followerQual;
    std::string_view second;
    std::uint8_t element = 0;
    std::uint8_t sub = 0;
    std::string_view qual5010;  // qualifier used instead when the item's interchange has ISA12 "00501"
};

// One row of the claim field table.
struct FieldRow {
    std::string pattern;
    NameEnd end = NameEnd::Any;
    std::uint16_t group = 0;
    SearchKind search = SearchKind::Empty;
    SuffixKind suffix = SuffixKind::None;
    std::array<Source, 3> sources{};  // tried in order; the first non-empty value wins
    std::uint8_t sourceCount = 0;
    Transform transform = Transform::None;
    CodeList list = CodeList::Sbr01;  // for Describe and Listed
    std::uint8_t bound = 0;           // header search: HL rows allowed before the anchor (1 or 2)
    std::uint8_t anchorGuard = 0;     // element of the anchor that must not be empty (0: none)
    std::uint8_t valueGuard = 0;      // element of the value's row that must not be empty (0: none)
};

// The whole table in recognition order: claim groups 201 to 246, the header groups 101 to 111, then group 999.
const std::vector<FieldRow>& claimFieldTable();

// A field name resolved once: the row that serves it (or the user-defined fields it matches) and its suffix.
struct ResolvedField {
    std::string name;
    int group = 0;
    const FieldRow* row = nullptr;          // nullptr for user-defined and unknown names
    bool suffixOk = true;                   // false when the suffix leaves nothing to read
    std::int64_t number = 0;                // Number suffix
    int letter = 0;                         // LetterNumber suffix: 1 for "A"
    int composite = 0;                      // TwoDigits / LetterNumber suffix: HI composite m
    std::size_t k3Start = 0, k3Length = 0;  // K3Range suffix; 0 when absent or not positive
    std::vector<UserField> userFields;      // the matching user-defined fields (groups 0 and 300)
};

// The table row that recognises `name`, or nullptr.
const FieldRow* findFieldRow(std::string_view name);

// Resolves `name` against the table and, when no row recognises it, against `userFields`.
ResolvedField resolveField(std::string_view name, const std::vector<UserField>& userFields);
// Resolves `name`, reading the user-defined fields from the settings file only when no row recognises it.
ResolvedField resolveField(std::string_view name);
// Resolves many names with one reading of the settings file.
std::vector<ResolvedField> resolveFields(const std::vector<std::string>& names);

// CTL39406AJ: the field group of a name: its row's group, 300 or 0 for user-defined fields, 0 when unknown.
int CTL39406AJ(std::string_view name);

}  // namespace edi::claims
