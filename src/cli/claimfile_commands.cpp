// edi-tool extract and status-request: one item of an 837 or 835 written as an X12 file of its own, and the 276 claim
// status request of an 837 item, as the claim view's "Create 837" and "Create 276" and the remittance claim dialog's
// "Create 835" write them. The working folder is the current directory: its vx.ini applies, and the proposed names
// are made there.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "base/console_platform.h"
#include "claimfiles/claim_extract.h"
#include "claimfiles/create_files.h"
#include "claims/claim_fields.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "cli/x12_input.h"
#include "x12/envelope.h"

namespace edi::cli {

namespace {

// The console port of a create operation: the file dialog gives the destination of the command line, or the proposed
// name in the current directory; a destination named by --out is replaced, the proposed name is not.
class CreateConsole : public ConsolePlatform {
  public:
    CreateConsole(std::optional<std::string> destination, std::optional<DateTime> at)
        : destination_(std::move(destination)), at_(at) {}
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view, std::string_view proposed) override {
        if (destination_) return destination_;
        return std::filesystem::path(std::string(proposed)).filename().string();
    }
    bool askYesNo(std::string_view, std::string_view, bool) override { return destination_.has_value(); }
    DateTime now() override { return at_ ? *at_ : ConsolePlatform::now(); }

  private:
    std::optional<std::string> destination_;
    std::optional<DateTime> at_;
};

// CCYYMMDDHHMM as a moment; nullopt when the text is not twelve digits of a possible date and time.
std::optional<DateTime> parseMoment(const std::string& text) {
    if (text.size() != 12 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    auto part = [&](std::size_t at, std::size_t len) { return std::stoi(text.substr(at, len)); };
    DateTime t{part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), 0};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59) return std::nullopt;
    return t;
}

// Loads FILE as the X12 File Utility does and checks that ITEM is an item of a set of `type`; kGoOn, or the exit
// status after the message.
int loadItem(Platform& port, const std::string& command, const Args& args, std::string_view type, x12::LoadResult& load,
             std::vector<std::size_t>& index) {
    const std::string& file = args.text("FILE");
    load = loadInterchange(port, file, true);
    if (int status = checkLoad(command, args, file, load); status != kGoOn) return status;
    index = x12::buildItemIndex(load.store, 1);
    const long long item = args.number("ITEM");
    const std::size_t first = static_cast<std::size_t>(item) <= index.size() ? index[item - 1] : 0;
    const claimfiles::ExtractPlan plan = claimfiles::extractPlan(load.store, load.store.size(), item, first);
    if (!plan.found) {
        std::fprintf(stderr, "edi-tool %s: %s holds no item %lld\n", command.c_str(), file.c_str(), item);
        return kUnreadable;
    }
    if (plan.setType != type) {
        const std::string where =
            plan.setType.empty() ? "no transaction set" : "a transaction set of type " + plan.setType;
        std::fprintf(stderr, "edi-tool %s: item %lld of %s is in %s, not %s\n", command.c_str(), item, file.c_str(),
                     where.c_str(), std::string(type).c_str());
        return kUnreadable;
    }
    return kGoOn;
}

// The exit status of a create operation, with its result on standard output or its problem on standard error.
int report(const std::string& command, const claimfiles::CreateResult& result, const x12::LoadResult& load,
           std::FILE* out) {
    if (!result.written) {
        // The console port has already named a problem it was shown; a destination kept is said here.
        if (result.declined)
            std::fprintf(stderr, "edi-tool %s: %s already exists: it is not replaced (--out PATH replaces a file)\n",
                         command.c_str(), result.path.c_str());
        return kUnreadable;
    }
    std::fprintf(out, "%s: %zu segments\n", result.path.c_str(), result.segments);
    return loadExit(load);
}

int runExtract(Platform& port, const Args& args, std::FILE* out) {
    const bool remit = args.has("--835");
    if (!remit && !args.has("--837")) return badArguments("extract", "one of --837 and --835 is needed");
    const std::string_view type = remit ? "835" : "837";
    x12::LoadResult load;
    std::vector<std::size_t> index;
    if (int status = loadItem(port, "extract", args, type, load, index); status != kGoOn) return status;
    CreateConsole console(args.has("--out") ? std::optional<std::string>(args.text("--out")) : std::nullopt,
                          std::nullopt);
    const claimfiles::ItemSource source{load.store, load.store.size(), index, load.delims, args.text("FILE"), {}};
    const std::int64_t item = args.number("ITEM");
    claimfiles::CreateResult result;
    if (remit) {
        result = claimfiles::createRemitExtract(console, source, item);
    } else {
        // As the claim view asks: the proposed name comes from the item's last claim.
        claims::ClaimFieldReader reader(load.store, index, load.store.size(), load.delims,
                                        claims::ClaimFieldReader::Lookup::Walk);
        result =
            claimfiles::createClaimExtract(console, source, item, static_cast<std::int64_t>(reader.claimCount(item)));
    }
    return report("extract", result, load, out);
}

int runStatusRequest(Platform& port, const Args& args, std::FILE* out) {
    std::optional<DateTime> at;
    if (args.has("--at")) {
        at = parseMoment(args.text("--at"));
        if (!at) return badArguments("status-request", "--at takes CCYYMMDDHHMM, for example 202601021530");
    }
    x12::LoadResult load;
    std::vector<std::size_t> index;
    if (int status = loadItem(port, "status-request", args, "837", load, index); status != kGoOn) return status;
    CreateConsole console(args.has("--out") ? std::optional<std::string>(args.text("--out")) : std::nullopt, at);
    const claimfiles::ItemSource source{load.store, load.store.size(), index, load.delims, args.text("FILE"), {}};
    const std::int64_t item = args.number("ITEM");
    claims::ClaimFieldReader reader(load.store, index, load.store.size(), load.delims,
                                    claims::ClaimFieldReader::Lookup::Walk);
    const claimfiles::CreateResult result =
        claimfiles::createStatusRequest(console, source, item, static_cast<std::int64_t>(reader.claimCount(item)));
    return report("status-request", result, load, out);
}

const Arg kOutArg{"--out", "PATH", ArgKind::Text,
                  "the file to write (replaced when it exists); without it the proposed name in the current "
                  "directory, which is not replaced"};

const CommandRegistrar kRegistrar{
    {"extract",
     "writes one claim of an 837 or 835 file as an X12 file of its own",
     "Loads FILE as the X12 File Utility does (items numbered over the whole file) and writes item ITEM, an 837 claim "
     "item with --837 (as the claim view's Create 837) or an 835 claim payment with --835 (as the remittance claim "
     "dialog's Create 835), with the envelope and header segments of its transaction set and the hierarchy level or "
     "header number loop it stands in, closed by an SE, GE and IEA that count what the file holds, and one byte 26. "
     "Without --out the file is the proposed name in the current directory: the CLAIMID of the item's last claim "
     "followed by .837 (claims.837 when blank), or remittance.835. Prints the path and the number of segments.",
     {{"FILE", "", ArgKind::Text, "the 837 or 835 file"}, {"ITEM", "", ArgKind::Number, "the item (claim) number"}},
     {{"--837", "", ArgKind::Flag, "ITEM is an 837 claim item"},
      {"--835", "", ArgKind::Flag, "ITEM is an 835 claim payment"},
      kOutArg,
      forceOption()},
     {{"--837", "--835"}},
     runExtract},
    {"status-request",
     "writes the 276 claim status request of one 837 claim item",
     "Loads the 837 FILE as the X12 File Utility does and writes the 5010 276 claim status request of item ITEM (its "
     "first claim), as the claim view's Create 276 does: the envelope from section [X12] of vx.ini in the current "
     "directory (ISA06=, ISA08=, ISA13=, ISA15=, GS2=, GS3=, GS6=, ST2=), empty values taken from the file's "
     "interchange and group header or the defaults, the date and time of now or of --at. Without --out the file is "
     "the proposed name in the current directory: the CLAIMID of the item's last claim followed by .276 "
     "(claimstatus.276 when blank). Prints the path and the number of segments.",
     {{"FILE", "", ArgKind::Text, "the 837 file"}, {"ITEM", "", ArgKind::Number, "the item (subscriber) number"}},
     {kOutArg,
      {"--at", "CCYYMMDDHHMM", ArgKind::Text, "the moment the request is dated (default: now)"},
      forceOption()},
     {},
     runStatusRequest},
};

}  // namespace

}  // namespace edi::cli
