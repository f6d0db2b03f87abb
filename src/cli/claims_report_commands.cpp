// edi-tool listing and claim: the claim listing and the claim view of an 837 file as the screens compute them.
#include <charconv>
#include <cstring>

#include "base/fileio.h"
#include "base/pdf_page.h"
#include "base/sink.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "cli/commands.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

bool parseNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size();
}

struct ReportArgs {
    std::string file, out;
    long item = 0, view = 0, mode = 100;
    std::vector<std::string> positional;
};

// Parses FILE [ITEM] and the options; false (after the message) when they are not usable.
bool parseArgs(const char* command, const std::vector<std::string>& args, bool allowView, ReportArgs& r) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool option = a == "--mode" || a == "--out" || (allowView && a == "--view");
        if (option) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "edi-tool %s: %s needs a value\n", command, a.c_str());
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--out") {
                r.out = v;
            } else if (!parseNumber(v, a == "--mode" ? r.mode : r.view)) {
                std::fprintf(stderr, "edi-tool %s: %s takes a number\n", command, a.c_str());
                return false;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "edi-tool %s: unknown option %s\n", command, a.c_str());
            return false;
        } else {
            r.positional.push_back(a);
        }
    }
    return true;
}

// Writes a report through a sink into --out (complete or not at all) or onto the output stream; the exit status
// of edi-tool, with the message of a failed write.
template <typename Write>
int emit(const std::string& out, std::FILE* stream, const char* command, Write&& write) {
    if (out.empty()) {
        StreamSink sink(stream);
        write(static_cast<Sink&>(sink));
        return sink.commit() ? kOk : cannotWrite(command, "standard output", sink.error());
    }
    AtomicFileSink sink(out);
    if (!sink.failed()) write(static_cast<Sink&>(sink));
    return sink.commit() ? kOk : cannotWrite(command, out, sink.error());
}

int savePdf(pdf::PdfDocument& doc, const std::string& out, const char* command) {
    int error = 0;
    if (!pdf::PDFCLOSE(doc, out, &error)) {
        std::fprintf(stderr, "edi-tool %s: cannot write %s: %s\n", command, out.c_str(),
                     error > 0 ? std::strerror(error) : "PDF library failure");
        return kUnreadable;
    }
    return kOk;
}

// The version shown in titles: "4010" or "5010" from ISA12, else ISA12 itself.
std::string versionOf(const x12::SegmentStore& store) {
    for (std::size_t r = 1; r <= store.size(); ++r) {
        if (store.kind(r) != x12::SegKind::ISA) continue;
        std::string v(store.element(r, 12));
        return v == "00401" ? "4010" : v == "00501" ? "5010" : v;
    }
    return {};
}

const char* kListingHelp =
    "Usage: edi-tool listing FILE [--mode 100|101|102|103|200] [--out PATH]\n"
    "\n"
    "Loads the 837 FILE and writes its claim listing: 200 the listing lines (one per subscriber, with the columns\n"
    "of [X12837VIEWER] in vx.ini when configured), 100 the text report, 101 the HTML report, 102 the RTF body,\n"
    "103 a PDF document (needs --out). Without --out the text goes to standard output.\n";

const char* kClaimHelp =
    "Usage: edi-tool claim FILE ITEM [--view 0|1|2] [--mode 100|101|102|103] [--out PATH]\n"
    "\n"
    "Loads the 837 FILE and writes the claim view of item ITEM (items numbered over the whole file): view 0 claim\n"
    "detail, 1 loop view, 2 form view; mode 100 text, 101 HTML, 102 RTF, 103 a PDF document (needs --out).\n"
    "Views 1 and 2 are written as text.\n";

int runListing(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    ReportArgs r;
    if (!parseArgs("listing", args, false, r)) return kBadArguments;
    if (r.positional.size() != 1 ||
        (r.mode != 100 && r.mode != 101 && r.mode != 102 && r.mode != 103 && r.mode != 200) ||
        (r.mode == 103 && r.out.empty())) {
        std::fprintf(stderr, "edi-tool listing: see 'edi-tool listing --help'\n");
        return kBadArguments;
    }
    const std::string& file = r.positional[0];
    FileText text = readFileText(file);
    if (!text.found()) {
        std::fprintf(stderr, "edi-tool listing: cannot read %s\n", file.c_str());
        return kUnreadable;
    }
    x12::SegmentStore store = x12::loadFile(port, file, std::move(text)).store;
    std::vector<std::size_t> index = x12::CTL39400C(store, 1);
    claims::ClaimData data(store, index, store.size(), store.delims());
    claims::ListingContext context{versionOf(store), file, false};
    std::vector<claims::ListingColumn> columns = claims::listingColumns();
    if (r.mode == 103) {
        auto doc = pdf::PDFOPEN();
        claims::CTLD39406(port, data, 103, columns, context, doc.get());
        return savePdf(*doc, r.out, "listing");
    }
    return emit(r.out, out, "listing",
                [&](Sink& sink) { claims::CTLD39406(data, static_cast<int>(r.mode), columns, context, sink); });
}

int runClaim(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    ReportArgs r;
    if (!parseArgs("claim", args, true, r)) return kBadArguments;
    long item = 0;
    if (r.positional.size() != 2 || !parseNumber(r.positional[1], item) || item < 1 || r.view < 0 || r.view > 2 ||
        r.mode < 100 || r.mode > 103 || (r.mode == 103 && r.out.empty())) {
        std::fprintf(stderr, "edi-tool claim: see 'edi-tool claim --help'\n");
        return kBadArguments;
    }
    const std::string& file = r.positional[0];
    FileText text = readFileText(file);
    if (!text.found()) {
        std::fprintf(stderr, "edi-tool claim: cannot read %s\n", file.c_str());
        return kUnreadable;
    }
    x12::SegmentStore store = x12::loadFile(port, file, std::move(text)).store;
    std::vector<std::size_t> index = x12::CTL39400C(store, 1);
    claims::ClaimData data(store, index, store.size(), store.delims());
    if (static_cast<std::size_t>(item) > index.size()) {
        std::fprintf(stderr, "edi-tool claim: ITEM must be 1 to %zu for %s\n", index.size(), file.c_str());
        return kBadArguments;
    }
    const int view = static_cast<int>(r.view);
    if (r.mode == 103) {
        auto doc = pdf::PDFOPEN();
        claims::CTLD39403(port, data, item, 103, doc.get(), false, file, view);
        return savePdf(*doc, r.out, "claim");
    }
    return emit(r.out, out, "claim",
                [&](Sink& sink) { claims::CTLD39403(data, item, static_cast<int>(r.mode), sink, view); });
}

const CommandRegistrar kRegistrar{
    {"listing", "the claim listing of an 837 file (lines or a text, HTML, RTF or PDF report)", kListingHelp,
     runListing},
    {"claim", "the claim view of one 837 item (text, HTML, RTF or PDF)", kClaimHelp, runClaim},
};

}  // namespace

}  // namespace edi::cli
