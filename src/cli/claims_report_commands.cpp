// edi-tool listing and claim: the claim listing and the claim view of an 837 file as the screens compute them.
#include <charconv>
#include <cstring>

#include "base/fileio.h"
#include "base/pdf_page.h"
#include "base/sink.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "cli/commands.h"
#include "cli/report_output.h"
#include "cli/x12_input.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// Mode 103 builds a PDF document and saves it to --out. Every other mode goes through emit, which
// writes to --out or to standard output through a Sink. Because --mode has the fallback "100",
// number() never returns 0 here.
int runListing(Platform& port, const Args& args, std::FILE* out) {
    const long long mode = args.number("--mode");
    const std::string& outPath = args.text("--out");
    // This is checked before FILE is loaded, so a missing --out fails without reading the file.
    if (mode == 103 && outPath.empty()) return badArguments("listing", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    x12::LoadResult load = x12::loadFile(port, file);
    if (int status = checkLoad("listing", args, file, load); status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    // The claim data spans the whole store, store.size() rows, with items located through the
    // index.
    claims::ClaimData data(store, index, store.size(), store.delims());
    claims::ListingContext context{versionOf(store), file, false};
    std::vector<claims::ListingColumn> columns = claims::listingColumns();
    if (mode == 103) {
        auto doc = pdf::openPdf();
        // The PDF overload of claimListing takes the platform port; the sink overload below does
        // not.
        claims::claimListing(port, data, 103, columns, context, doc.get());
        return savePdf(*doc, outPath, "listing");
    }
    return emit(outPath, out, "listing",
                [&](Sink& sink) { claims::claimListing(data, static_cast<int>(mode), columns, context, sink); });
}

// ITEM, mode and view are all read before loading, and the PDF-needs---out rule is enforced before
// FILE is read, as in runListing.
int runClaim(Platform& port, const Args& args, std::FILE* out) {
    const long long mode = args.number("--mode");
    const std::string& outPath = args.text("--out");
    const long long item = args.number("ITEM");
    if (mode == 103 && outPath.empty()) return badArguments("claim", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    x12::LoadResult load = x12::loadFile(port, file);
    if (int status = checkLoad("claim", args, file, load); status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    claims::ClaimData data(store, index, store.size(), store.delims());
    // The parser's minimum of 1 already holds for ITEM, so only the upper bound is checked here:
    // with 4 items, ITEM 5 exits with kBadArguments before any output.
    if (static_cast<std::size_t>(item) > index.size()) {
        std::fprintf(stderr, "edi-tool claim: ITEM must be 1 to %zu for %s\n", index.size(), file.c_str());
        return kBadArguments;
    }
    // The Choice declaration and its fallback "0" make this 0, 1 or 2.
    const int view = static_cast<int>(args.number("--view"));
    if (mode == 103) {
        auto doc = pdf::openPdf();
        // The view is passed last in both overloads; the PDF form also receives the port and the
        // file name.
        claims::claimView(port, data, item, 103, doc.get(), false, file, view);
        return savePdf(*doc, outPath, "claim");
    }
    return emit(outPath, out, "claim",
                [&](Sink& sink) { claims::claimView(data, item, static_cast<int>(mode), sink, view); });
}

// Both commands share this declaration, so their --out help reads the same.
const Arg kOut{"--out", "PATH", ArgKind::Text,
               "write to PATH (replaced only when complete) instead of standard output; needed for PDF"};

// Only listing accepts mode 200 (the listing lines); both commands default to mode 100.
const CommandRegistrar kRegistrar{
    {"listing",
     "the claim listing of an 837 file (lines or a text, HTML, RTF or PDF report)",
     "Loads the 837 FILE and writes its claim listing: 200 the listing lines (one per subscriber, with the columns "
     "of [X12837VIEWER] in vx.ini when configured), 100 the text report, 101 the HTML report, 102 the RTF body, 103 "
     "a PDF document.",
     {{"FILE", "", ArgKind::Text, "the 837 file"}},
     {{"--mode",
       "MODE",
       ArgKind::Choice,
       "the form of the listing",
       {100, 101, 102, 103, 200},
       {},
       1,
       kMaxNumber,
       "100"},
      kOut,
      forceOption()},
     {},
     runListing},
    {"claim",
     "the claim view of one 837 item (text, HTML, RTF or PDF)",
     "Loads the 837 FILE and writes the claim view of item ITEM (items numbered over the whole file): view 0 claim "
     "detail, 1 loop view, 2 form view; mode 100 text, 101 HTML, 102 RTF, 103 a PDF document. Views 1 and 2 are "
     "written as text.",
     {{"FILE", "", ArgKind::Text, "the 837 file"}, {"ITEM", "", ArgKind::Number, "the item (subscriber) number"}},
     {{"--view", "VIEW", ArgKind::Choice, "the view", {0, 1, 2}, {}, 1, kMaxNumber, "0"},
      {"--mode", "MODE", ArgKind::Choice, "the form of the view", {100, 101, 102, 103}, {}, 1, kMaxNumber, "100"},
      kOut,
      forceOption()},
     {},
     runClaim},
};

}  // namespace

}  // namespace edi::cli
