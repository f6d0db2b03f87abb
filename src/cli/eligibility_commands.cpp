// edi-tool field271 and eligibility: named fields of a 270 or 271, the eligibility listing and the eligibility data
// lines of one subscriber.
#include <functional>

#include "base/pdf_page.h"
#include "base/sink.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "cli/report_output.h"
#include "cli/x12_input.h"
#include "eligibility/eligibility.h"
#include "status/line_report.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// Every row of the 270/271 field table is printed in table order, with no merging of repeated
// patterns.
int runList(std::FILE* out) {
    for (const fields::FieldRow& row : eligibility::eligibilityFields().rows())
        std::fprintf(out, "%s\t%d\n", row.pattern.c_str(), static_cast<int>(row.group));
    return kOk;
}

int runField271(Platform& port, const Args& args, std::FILE* out) {
    // An absent --item or --line reads as 0 and means every item or no line number; the parser's
    // minimum of 1 keeps a typed 0 out.
    const std::int64_t item = args.number("--item"), lineNo = args.number("--line");
    const std::string& file = args.text("FILE");
    const std::vector<std::string>& names = args.rest();
    if (args.has("--list")) {
        if (!file.empty() || item || lineNo)
            return badArguments("field271", "--list takes no FILE, NAME, --item or --line");
        return runList(out);
    }
    if (file.empty() || names.empty()) return badArguments("field271", "FILE and at least one NAME are needed");
    const x12::LoadResult load = loadInterchange(port, file, true);
    // When the status is not kGoOn, it is returned before any line is printed.
    if (int status = checkLoad("field271", args, file, load); status != kGoOn) return status;
    const std::vector<std::size_t> index = x12::buildItemIndex(load.store, 1);
    // The eligibility data spans the whole store, with subscriber items located through the index.
    eligibility::EligibilityData data(load.store, index, load.store.size(), load.delims);
    const auto items = static_cast<std::int64_t>(index.size());
    const fields::FieldTable& table = eligibility::eligibilityFields();
    std::string line;
    for (std::int64_t i = item ? item : 1; i <= (item ? item : items); ++i) {
        for (const std::string& name : names) {
            // With --line, a benefit-line name is read for that line.
            const bool numbered = lineNo && table.resolve(name + "1").group == 3 && table.resolve(name).row == nullptr;
            const std::string value = numbered ? data.benefitField(name, i, lineNo) : data.field(name, i);
            // The second column is the --line value for every name, 0 when --line is absent,
            // whether or not the name was read as a benefit line.
            line = std::to_string(i) + '\t' + std::to_string(lineNo) + '\t' + escapeField(name) + '\t' +
                   escapeField(value) + '\n';
            std::fwrite(line.data(), 1, line.size(), out);
        }
    }
    return loadExit(load);
}

int runEligibility(Platform& port, const Args& args, std::FILE* out) {
    // --mode falls back to 200, the listing rows.
    const long long mode = args.number("--mode");
    const std::int64_t item = args.number("--item");
    const std::string& outPath = args.text("--out");
    if (mode == 103 && outPath.empty()) return badArguments("eligibility", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    const x12::LoadResult load = loadInterchange(port, file, true);
    if (int status = checkLoad("eligibility", args, file, load); status != kGoOn) return status;
    const std::vector<std::size_t> index = x12::buildItemIndex(load.store, 1);
    eligibility::EligibilityData data(load.store, index, load.store.size(), load.delims);
    // The transaction type is read once and passed to every line builder below.
    const std::string type = x12::envelopeValue(load.store, 1, 1, "ST");
    const std::size_t subscribers = data.subscriberCount();
    // Using max(subscribers, 1) lets --item 1 through even when there are no subscribers; with 0
    // subscribers, --item 2 fails with "ITEM must be 1 to 0".
    if (item && static_cast<std::size_t>(item) > std::max<std::size_t>(subscribers, 1)) {
        std::fprintf(stderr, "edi-tool eligibility: ITEM must be 1 to %zu for %s\n", subscribers, file.c_str());
        return kBadArguments;
    }
    // block(n) returns the heading and lines of the n-th block of the report, and count says how
    // many blocks writeLineReport asks for.
    std::function<status::LineBlock(std::size_t)> block;
    std::size_t count = 1;
    const std::string title = "Eligibility";
    // With --item the report is a single block without a heading, whatever the mode.
    if (item) {
        block = [&](std::size_t) { return status::LineBlock{"", eligibility::eligibilityDataLines(data, item, type)}; };
    } else if (mode == 200) {
        const std::vector<std::string> rows = eligibility::listingRows(data, type);
        // The rows are built once and captured by value, so the single block returns its own copy
        // on each call.
        block = [&, rows](std::size_t) { return status::LineBlock{"", rows}; };
    } else {
        // Each subscriber gets its own block, headed for example "Subscriber # :3" for n = 3.
        count = subscribers;
        // The lambda captures data and type by reference; both outlive it, since the report is
        // written before this function returns.
        block = [&](std::size_t n) {
            return status::LineBlock{"Subscriber # :" + std::to_string(n),
                                     eligibility::eligibilityDataLines(data, static_cast<std::int64_t>(n), type)};
        };
    }
    if (mode == 103) {
        auto doc = pdf::openPdf();
        status::writeLineReport(*doc, title, count, block);
        int error = 0;
        // A non-positive error number from closePdf is passed on as 0.
        if (!pdf::closePdf(*doc, outPath, &error)) return cannotWrite("eligibility", outPath, error > 0 ? error : 0);
        return kOk;
    }
    // Modes 100, 101, 102 and 200 are written through emit to --out or to standard output.
    return emit(outPath, out, "eligibility",
                [&](Sink& sink) { status::writeLineReport(sink, static_cast<int>(mode), title, count, block); });
}

// This duplicates the --out declaration used by listing and claim, so all these commands describe
// --out the same way.
const Arg kOut{"--out", "PATH", ArgKind::Text,
               "write to PATH (replaced only when complete) instead of standard output; needed for PDF"};

// field271 takes FILE and NAME as optional so that --list can stand alone; eligibility defaults to
// mode 200, unlike listing and claim.
const CommandRegistrar registrar{
    {"field271",
     "print named fields of a 270 or 271 eligibility file, or its field table",
     "Loads FILE as the X12 File Utility tab does (items numbered over the whole file) and prints, for each "
     "subscriber item N (every item when --item is absent), one line per NAME: N, K, NAME and the value, separated by "
     "tabs. Benefit-line names carry their line number (AMOUNT2), or take it from --line K; K is the --line value "
     "(0 when absent). File-level names (INFORMATIONRECEIVERNAME ...) read the whole file. Backslash, CR, LF and tab "
     "in a value are written as \\\\, \\r, \\n and \\t.",
     {{"FILE", "", ArgKind::Text, "the 270 or 271 file", {}, {}, 1, kMaxNumber, "", true},
      {"NAME", "", ArgKind::Text, "field names", {}, {}, 1, kMaxNumber, "", true, true}},
     {{"--item", "N", ArgKind::Number, "only item N"},
      {"--line", "K", ArgKind::Number, "benefit line K for names written without a line number"},
      forceOption(),
      {"--list", "", ArgKind::Flag, "print every name pattern of the 270/271 field table with its group"}},
     {},
     runField271,
     {"field271 --list"}},
    {"eligibility",
     "the eligibility listing of a 270 or 271 file, or the eligibility data lines of one subscriber",
     "Loads the 270 or 271 FILE and writes its eligibility listing (mode 200: one row per subscriber, or the reject "
     "reason rows of a rejected 271; 100 text, 101 HTML, 102 RTF and 103 PDF: the eligibility data lines of every "
     "subscriber), or with --item N the eligibility data lines of subscriber N in the chosen form.",
     {{"FILE", "", ArgKind::Text, "the 270 or 271 file"}},
     {{"--item", "N", ArgKind::Number, "the eligibility data lines of subscriber N"},
      {"--mode",
       "MODE",
       ArgKind::Choice,
       "the form of the output",
       {100, 101, 102, 103, 200},
       {},
       1,
       kMaxNumber,
       "200"},
      kOut,
      forceOption()},
     {},
     runEligibility},
};

}  // namespace

}  // namespace edi::cli
