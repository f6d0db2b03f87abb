#include <charconv>

#include "claims/claim_fields.h"
#include "cli/commands.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

bool parsePositive(const std::string& text, std::int64_t& value) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && value > 0;
}

void fieldUsage(const char* message) {
    std::fprintf(stderr, "edi-tool field: %s (see 'edi-tool field --help')\n", message);
}

const char* kFieldHelp =
    "Usage: edi-tool field [--item I] [--occ K] FILE NAME...\n"
    "       edi-tool field --list\n"
    "\n"
    "Loads FILE as the X12 File Utility tab does (items numbered over the whole file) and prints, for each item I\n"
    "(every item when --item is absent) and each claim occurrence K (1 to the item's claim count when --occ is\n"
    "absent), one line per NAME: I, K, NAME, the field group and the value, separated by tabs. Names of a group\n"
    "above 200 are read as claim fields of occurrence K, the others as header fields. Backslash, CR, LF and tab in\n"
    "a value are written as \\\\, \\r, \\n and \\t. Names not in the claim field table are looked up among the\n"
    "user-defined fields of section [X12UDF] of vx.ini in the working folder.\n"
    "\n"
    "  --list   print every name pattern of the claim field table with its group, in recognition order\n";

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

int runField(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    std::int64_t item = 0, occurrence = 0;
    std::string file;
    std::vector<std::string> names;
    bool list = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list") {
            list = true;
        } else if (a == "--item" || a == "--occ") {
            std::int64_t value = 0;
            if (i + 1 >= args.size() || !parsePositive(args[i + 1], value)) {
                fieldUsage("a positive number must follow --item and --occ");
                return kBadArguments;
            }
            (a == "--item" ? item : occurrence) = value;
            ++i;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            fieldUsage(("unknown option " + a).c_str());
            return kBadArguments;
        } else if (file.empty()) {
            file = a;
        } else {
            names.push_back(a);
        }
    }
    if (list) {
        if (!file.empty() || item || occurrence) {
            fieldUsage("--list takes no FILE, NAME, --item or --occ");
            return kBadArguments;
        }
        return runList(out);
    }
    if (file.empty() || names.empty()) {
        fieldUsage("FILE and at least one NAME are needed");
        return kBadArguments;
    }
    x12::LoadOptions options;
    options.wholeFileItems = true;
    const x12::LoadResult load = x12::loadFile(port, file, options);
    const x12::SegmentStore& store = load.store;
    const x12::Delims d = load.delims;
    const std::vector<std::size_t> index = x12::CTL39400C(store, 1);
    const std::vector<claims::ResolvedField> fields = claims::resolveFields(names);
    claims::ClaimFieldReader reader(store, index, store.size(), d);
    const std::int64_t items = static_cast<std::int64_t>(index.size());
    std::string line;
    for (std::int64_t i = item ? item : 1; i <= (item ? item : items); ++i) {
        const std::int64_t claims = static_cast<std::int64_t>(reader.claimCount(i));
        for (std::int64_t k = occurrence ? occurrence : 1; k <= (occurrence ? occurrence : claims); ++k) {
            for (const claims::ResolvedField& f : fields) {
                line = std::to_string(i) + '\t' + std::to_string(k) + '\t' + escapeField(f.name) + '\t' +
                       std::to_string(f.group) + '\t' + escapeField(reader.value(f, i, k)) + '\n';
                std::fwrite(line.data(), 1, line.size(), out);
            }
        }
    }
    return load.notFound() ? kUnreadable : kOk;
}

const CommandRegistrar registrar{
    {"field", "print named claim fields of an 837 file, or the claim field table", kFieldHelp, runField},
};

}  // namespace

}  // namespace edi::cli
