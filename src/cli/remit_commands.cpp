// edi-tool field835, remit and payment: the remittance field model, the remittance listing and one claim payment's
// views of an 835 file, as the screens compute them.
#include <cstring>

#include "base/pdf_page.h"
#include "base/sink.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "cli/report_output.h"
#include "cli/x12_input.h"
#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "remit/views.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// An 835 loaded as the X12 File Utility tab loads it (every counter numbers the claims over the whole file), read
// from its first interchange header, with its item index over file_item.
struct Loaded {
    // The store, delimiters and load status here feed RemitData, versionOf and the final exit
    // status.
    x12::LoadResult load;
    // The item index is built with 1, and its size bounds the claim numbers that field835 and
    // payment accept.
    std::vector<std::size_t> index;
};

// The file loaded, or the exit status after the message when it is not X12 (and --force was not given) or cannot
// be read.
int loadAsTab(Platform& port, const std::string& command, const Args& args, const std::string& file, Loaded& l) {
    // Passing true numbers the items over the whole file rather than per interchange.
    l.load = loadInterchange(port, file, true);
    // Any status other than kGoOn is already final, with its message printed, so it is returned
    // unchanged and nothing is indexed.
    if (int status = checkLoad(command, args, file, l.load); status != kGoOn) return status;
    // The index is built from l.load.store, so it must follow the load and must not be built when
    // the load was refused.
    l.index = x12::buildItemIndex(l.load.store, 1);
    return kGoOn;
}

// The exit status of a command that went on: a failed write, else a file that could not be read (--force).
int finish(int written, const x12::LoadResult& load) {
    // A write failure takes precedence: when written is not kOk it is returned even if loadExit
    // would report the load. Only a clean write lets loadExit decide.
    return written != kOk ? written : loadExit(load);
}

// Maps a field table group to the level printed by --list: 1 is trans, 2 is claim, and any other
// value is line.
const char* levelName(int group) {
    switch (group) {
        case 1:
            return "trans";
        case 2:
            return "claim";
        default:
            return "line";
    }
}

// Prints one tab-separated line per claim and name. With --list it prints the name patterns of the
// remittance field table instead and reads no file.
int runField835(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    const std::vector<std::string>& names = args.rest();
    // Each value is 0 when the option is absent. A claim of 0 selects every claim below, and
    // --line takes its declared default of 1.
    const long long claim = args.number("--claim"), line = args.number("--line");
    if (args.has("--list")) {
        // --list stands alone, so a FILE, --claim or --line given with it is refused as bad
        // arguments.
        if (!file.empty() || args.has("--claim") || args.has("--line"))
            return badArguments("field835", "--list takes no FILE, NAME, --claim or --line");
        // The empty path sends the table to the output stream, since field835 declares no --out
        // option.
        return emit({}, out, "field835", [](Sink& sink) {
            // A pattern is printed only when its pattern or group differs from the row just before
            // it, so adjacent rows of one family print one line.
            const fields::FieldRow* previous = nullptr;
            for (const fields::FieldRow& row : remit::remitFields().rows()) {
                // A family read in two forms (plain and numbered) is one pattern to the user.
                if (!previous || previous->pattern != row.pattern || previous->group != row.group)
                    sink.write(row.pattern + "\t" + levelName(row.group) + "\n");
                previous = &row;
            }
        });
    }
    // Outside --list, both a file and at least one name are required before anything is loaded.
    if (file.empty() || names.empty()) return badArguments("field835", "FILE and at least one NAME are needed");
    Loaded l;
    if (int status = loadAsTab(port, "field835", args, file, l); status != kGoOn) return status;
    // The third argument is the store's segment count, so the data covers the whole store.
    remit::RemitData data(l.load.store, l.index, l.load.store.size(), l.load.delims);
    // This is the upper bound of the every-claim loop: with an index of 3 items, claims 1 to 3 are
    // printed.
    const auto claims = static_cast<long long>(l.index.size());
    // Each name is resolved once for all claims.
    std::vector<fields::ResolvedField> resolved;
    // The resolved fields keep the order of the NAME arguments, which is the order in which they
    // are printed for each claim.
    for (const std::string& name : names) resolved.push_back(remit::remitFields().resolve(name));
    const int written = emit({}, out, "field835", [&](Sink& sink) {
        // With --claim 2 only n = 2 runs; without it n runs from 1 to claims. The loop stops as
        // soon as the sink fails, so a broken write does no further work.
        for (long long n = claim ? claim : 1; n <= (claim ? claim : claims) && !sink.failed(); ++n) {
            // Each line holds the claim, the --line value, the escaped name and the escaped value.
            // The --line value is printed even for names that read no service line.
            for (const fields::ResolvedField& f : resolved)
                sink.write(std::to_string(n) + '\t' + std::to_string(line) + '\t' + escapeField(f.name) + '\t' +
                           escapeField(data.field(n, f, line, remit::kFileItem)) + '\n');
        }
    });
    // A failed write wins over the load's own status.
    return finish(written, l.load);
}

// Writes the remittance listing, its two summary lines, or a PDF of the listing.
int runRemit(Platform& port, const Args& args, std::FILE* out) {
    const long long mode = args.number("--mode");
    const std::string& outPath = args.text("--out");
    // This is checked before loading, so a PDF request without a path fails as bad arguments
    // without reading the file.
    if (mode == 103 && outPath.empty()) return badArguments("remit", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    Loaded l;
    if (int status = loadAsTab(port, "remit", args, file, l); status != kGoOn) return status;
    remit::RemitData data(l.load.store, l.index, l.load.store.size(), l.load.delims);
    // --summary writes one output line for each string that summaryLines returns from a freshly
    // built listing. --mode plays no part in this path.
    if (args.has("--summary")) {
        return finish(emit(outPath, out, "remit",
                           [&](Sink& sink) {
                               for (const std::string& s : remit::summaryLines(remit::buildRemitListing(data)))
                                   sink.write(s + "\n");
                           }),
                      l.load);
    }
    // The context carries the transaction type "835", the title version taken from the first ISA,
    // and the file path for the report headings.
    const remit::RemitContext context{"835", versionOf(l.load.store), file, false};
    // A PDF is drawn into a document and then saved, instead of being streamed through emit.
    if (mode == 103) {
        auto doc = pdf::openPdf();
        // The listing call still takes a text sink; what it writes here is not used.
        StringSink none;
        remit::remittanceListing(port, data, 103, context, none, doc.get());
        // The document reaches disk only at this point, and a failed save gives savePdf's message
        // and exit status.
        return finish(savePdf(*doc, outPath, "remit"), l.load);
    }
    // Modes 100, 101, 102 and 200 stream to --out or to standard output. The parser allows only
    // the declared choices.
    return finish(
        emit(outPath, out, "remit",
             [&](Sink& sink) { remit::remittanceListing(port, data, static_cast<int>(mode), context, sink); }),
        l.load);
}

int runPayment(Platform& port, const Args& args, std::FILE* out) {
    // N is the claim number within the whole-file index.
    const long long mode = args.number("--mode"), n = args.number("N");
    const std::string& outPath = args.text("--out");
    const std::string& viewName = args.text("--view");
    // --view is declared with the words 1, 2 and eob, which map to views 1, 2 and 3. Any other
    // text falls back to view 1.
    const int view = viewName == "2" ? 2 : viewName == "eob" ? 3 : 1;
    if (mode == 103 && outPath.empty()) return badArguments("payment", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    Loaded l;
    if (int status = loadAsTab(port, "payment", args, file, l); status != kGoOn) return status;
    remit::RemitData data(l.load.store, l.index, l.load.store.size(), l.load.delims);
    // Only the upper bound is checked here, after the load: with 4 indexed claims, N = 5 is
    // refused with kBadArguments.
    if (static_cast<std::size_t>(n) > l.index.size()) {
        std::fprintf(stderr, "edi-tool payment: N must be 1 to %zu for %s\n", l.index.size(), file.c_str());
        return kBadArguments;
    }
    // In the PDF path the view draws into the document, and the string it returns is discarded.
    if (mode == 103) {
        auto doc = pdf::openPdf();
        remit::claimPaymentView(port, data, n, 103, doc.get(), view);
        return finish(savePdf(*doc, outPath, "payment"), l.load);
    }
    // Mode 100 prints one line per entry; the others as the reports write them.
    const std::string text =
        remit::claimPaymentView(port, data, n, mode == 100 ? 104 : static_cast<int>(mode), nullptr, view);
    // The view is built whole as one string before writing, whereas remit streams into the sink as
    // it builds.
    return finish(emit(outPath, out, "payment", [&](Sink& sink) { sink.write(text); }), l.load);
}

// This is the --out option shared by remit and payment; field835 does not take it.
const Arg kOut{"--out", "PATH", ArgKind::Text,
               "write to PATH (replaced only when complete) instead of standard output; needed for PDF"};

// Constructing this object during static initialisation appends field835, remit and payment, in
// this order, to the list that main searches and that usage prints.
const CommandRegistrar kRegistrar{
    {"field835",
     "print named remittance fields of an 835 file, or the remittance field table",
     "Loads the 835 FILE as the X12 File Utility tab does (claims numbered over the whole file) and prints, for each "
     "claim N (every claim when --claim is absent) and each NAME, one line: N, K, NAME and the value, separated by "
     "tabs. Transaction-level names are read from the first matching segment of the file, claim-level names from "
     "claim N, service-line names from line K of claim N (a number after the name overrides K). Backslash, CR, LF "
     "and tab in a value are written as \\\\, \\r, \\n and \\t.",
     {{"FILE", "", ArgKind::Text, "the 835 file", {}, {}, 1, kMaxNumber, "", true},
      {"NAME", "", ArgKind::Text, "field names", {}, {}, 1, kMaxNumber, "", true, true}},
     {{"--claim", "N", ArgKind::Number, "only claim N"},
      {"--line", "K", ArgKind::Number, "the service line read by service-line names", {}, {}, 1, kMaxNumber, "1"},
      {"--list", "", ArgKind::Flag,
       "print every name pattern of the remittance field table with its level (trans, claim or line), in "
       "recognition order"},
      forceOption()},
     {},
     runField835,
     {"field835 --list"}},
    {"remit",
     "the remittance listing of an 835 file (rows, summary, or a text, HTML, RTF or PDF report)",
     "Loads the 835 FILE as the X12 File Utility tab does and writes its remittance listing: 200 the listing rows, "
     "one per claim; 100 the text report, 101 the HTML body, 102 the RTF body, 103 a PDF document. --summary writes "
     "the two summary lines (claim count and totals) instead.",
     {{"FILE", "", ArgKind::Text, "the 835 file"}},
     {{"--mode",
       "MODE",
       ArgKind::Choice,
       "the form of the listing",
       {100, 101, 102, 103, 200},
       {},
       1,
       kMaxNumber,
       "200"},
      {"--summary", "", ArgKind::Flag, "write the two summary lines"},
      kOut,
      forceOption()},
     {{"--mode", "--summary"}},
     runRemit},
    {"payment",
     "one claim payment of an 835: detail view, loop summary view or EOB lines",
     "Loads the 835 FILE as the X12 File Utility tab does and writes claim N's detail view (view 1), loop summary "
     "view (2) or explanation-of-benefits lines (eob): mode 100 one line per entry, 101 the lines joined with <BR>, "
     "102 each line followed by \\par, 103 a PDF document.",
     {{"FILE", "", ArgKind::Text, "the 835 file"}, {"N", "", ArgKind::Number, "the claim number"}},
     {{"--view", "VIEW", ArgKind::Word, "the view", {}, {"1", "2", "eob"}, 1, kMaxNumber, "1"},
      {"--mode", "MODE", ArgKind::Choice, "the form of the view", {100, 101, 102, 103}, {}, 1, kMaxNumber, "100"},
      kOut,
      forceOption()},
     {},
     runPayment},
};

}  // namespace

}  // namespace edi::cli
