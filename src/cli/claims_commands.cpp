/*
 * Implements the field subcommand: it loads an 837 with items numbered over the whole file,
 * resolves the requested names once, and prints one tab-separated line per item, claim occurrence
 * and name through a ClaimFieldReader. With --list it prints the claim field table instead and
 * loads nothing. The static registrar declares the command as data, so the parser has already
 * checked every argument before runField runs.
 */
#include <charconv>

#include "claims/claim_fields.h"
#include "cli/commands.h"
#include "cli/x12_input.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// A row is skipped only when it repeats the pattern and group of the row just before it. Equal
// rows that are not next to each other still print twice.
int runList(std::FILE* out) {
    const claims::FieldRow* previous = nullptr;
    for (const claims::FieldRow& row : claims::claimFieldTable()) {
        // A family read in two forms (plain and lettered) is one pattern to the user.
        if (!previous || previous->pattern != row.pattern || previous->group != row.group)
            std::fprintf(out, "%s\t%d\n", row.pattern.c_str(), static_cast<int>(row.group));
        previous = &row;
    }
    return kOk;
}

int runField(Platform& port, const Args& args, std::FILE* out) {
    // number() returns 0 for an absent option without a fallback, and the parser's minimum of 1
    // keeps a typed 0 out, so 0 below means every item or every occurrence.
    const std::int64_t item = args.number("--item"), occurrence = args.number("--occ");
    const std::string& file = args.text("FILE");
    const std::vector<std::string>& names = args.rest();
    if (args.has("--list")) {
        // FILE is declared optional so that --list can stand alone; a FILE or either number given
        // with --list is refused here.
        if (!file.empty() || item || occurrence)
            return badArguments("field", "--list takes no FILE, NAME, --item or --occ");
        return runList(out);
    }
    if (file.empty() || names.empty()) return badArguments("field", "FILE and at least one NAME are needed");
    x12::LoadOptions options;
    options.wholeFileItems = true;
    const x12::LoadResult load = x12::loadFile(port, file, options);
    // checkLoad returns kGoOn when the run may go on; any other value is the exit status, returned
    // at once.
    if (int status = checkLoad("field", args, file, load); status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    const x12::Delims d = load.delims;
    // The index has one entry per item, so its size is the item count used when --item is absent.
    const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    // Names are resolved once, before the loops, rather than once per item and occurrence.
    const std::vector<claims::ResolvedField> fields = claims::resolveFields(names);
    claims::ClaimFieldReader reader(store, index, store.size(), d);
    const std::int64_t items = static_cast<std::int64_t>(index.size());
    std::string line;
    // With --item 3 only i = 3 runs; without it, i runs from 1 to the item count.
    for (std::int64_t i = item ? item : 1; i <= (item ? item : items); ++i) {
        // The claim count is taken per item, so without --occ the inner range changes from item to
        // item, and an item with no claims prints nothing.
        const std::int64_t claims = static_cast<std::int64_t>(reader.claimCount(i));
        for (std::int64_t k = occurrence ? occurrence : 1; k <= (occurrence ? occurrence : claims); ++k) {
            for (const claims::ResolvedField& f : fields) {
                // Only the name and the value are escaped, because the indices and the group are
                // digits; item 2, occurrence 1 gives "2\t1\tNAME\tgroup\tvalue\n".
                line = std::to_string(i) + '\t' + std::to_string(k) + '\t' + escapeField(f.name) + '\t' +
                       std::to_string(f.group) + '\t' + escapeField(reader.value(f, i, k)) + '\n';
                std::fwrite(line.data(), 1, line.size(), out);
            }
        }
    }
    return loadExit(load);
}

// The tenth field marks FILE and NAME optional and the eleventh lets NAME take every remaining
// word; runField itself requires both when --list is absent.
const CommandRegistrar registrar{
    {"field",
     "print named claim fields of an 837 file, or the claim field table",
     "Loads FILE as the X12 File Utility tab does (items numbered over the whole file) and prints, for each item I "
     "(every item when --item is absent) and each claim occurrence K (1 to the item's claim count when --occ is "
     "absent), one line per NAME: I, K, NAME, the field group and the value, separated by tabs. Names of a group "
     "above 200 are read as claim fields of occurrence K, the others as header fields. Backslash, CR, LF and tab in "
     "a value are written as \\\\, \\r, \\n and \\t. Names not in the claim field table are looked up among "
     "the user-defined fields of section [X12UDF] of vx.ini in the working folder.",
     {{"FILE", "", ArgKind::Text, "the 837 file", {}, {}, 1, kMaxNumber, "", true},
      {"NAME", "", ArgKind::Text, "field names", {}, {}, 1, kMaxNumber, "", true, true}},
     {{"--item", "I", ArgKind::Number, "only item I"},
      {"--occ", "K", ArgKind::Number, "only claim occurrence K"},
      {"--list", "", ArgKind::Flag,
       "print every name pattern of the claim field table with its group, in recognition order"},
      forceOption()},
     {},
     runField,
     {"field --list"}},
};

}  // namespace

}  // namespace edi::cli
