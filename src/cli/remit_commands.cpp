// edi-tool field835, remit and payment: the remittance field model, the remittance listing and one claim payment's
// views of an 835 file, as the screens compute them.
#include <charconv>
#include <cstring>

#include "base/fileio.h"
#include "base/pdf_page.h"
#include "base/sink.h"
#include "cli/commands.h"
#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "remit/views.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

bool parseNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size();
}

// An 835 loaded as the X12 File Utility tab loads it: every counter numbers the claims over the whole file.
struct Loaded {
    x12::Delims delims;
    x12::SegmentStore store;
    std::vector<std::size_t> index;
};

std::unique_ptr<Loaded> loadAsTab(Platform& port, const std::string& file) {
    auto l = std::make_unique<Loaded>();
    // The delimiters are read at the ISA wherever it begins (after a byte-order mark or blank lines).
    l->delims = x12::readDelims(port, file, x12::CTL39400AJ(port, file));
    l->store = x12::CTL49700C(port, file, l->delims.term, l->delims.elem, l->delims.sub, x12::CTL39400AC());
    l->index = x12::CTL39400C(l->store, 1);
    return l;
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

// Options of the three commands: the numbered ones and --out; anything else not starting with '-' is positional.
struct Args {
    std::vector<std::string> positional;
    std::string out;
    long claim = 0, line = 1, mode = 0;
    std::string view = "1";
    bool list = false, summary = false;
};

bool parseArgs(const char* command, const std::vector<std::string>& args, std::initializer_list<const char*> allowed,
               Args& r) {
    auto allows = [&](const std::string& a) {
        for (const char* o : allowed)
            if (a == o) return true;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!a.empty() && a[0] == '-' && a != "-") {
            if (!allows(a)) {
                std::fprintf(stderr, "edi-tool %s: unknown option %s\n", command, a.c_str());
                return false;
            }
            if (a == "--list" || a == "--summary") {
                (a == "--list" ? r.list : r.summary) = true;
                continue;
            }
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "edi-tool %s: %s needs a value\n", command, a.c_str());
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--out") {
                r.out = v;
            } else if (a == "--view") {
                r.view = v;
            } else {
                long& target = a == "--claim" ? r.claim : a == "--line" ? r.line : r.mode;
                if (!parseNumber(v, target) || target < 1) {
                    std::fprintf(stderr, "edi-tool %s: %s takes a positive number\n", command, a.c_str());
                    return false;
                }
            }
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
    auto failed = [&](const std::string& where, int error) {
        std::fprintf(stderr, "edi-tool %s: cannot write %s: %s\n", command, where.c_str(), std::strerror(error));
        return kUnreadable;
    };
    if (out.empty()) {
        StreamSink sink(stream);
        write(static_cast<Sink&>(sink));
        return sink.commit() ? kOk : failed("standard output", sink.error());
    }
    AtomicFileSink sink(out);
    if (!sink.failed()) write(static_cast<Sink&>(sink));
    return sink.commit() ? kOk : failed(out, sink.error());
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

const char* kField835Help =
    "Usage: edi-tool field835 [--claim N] [--line K] FILE NAME...\n"
    "       edi-tool field835 --list\n"
    "\n"
    "Loads the 835 FILE as the X12 File Utility tab does (claims numbered over the whole file) and prints, for each\n"
    "claim N (every claim when --claim is absent) and each NAME, one line: N, K, NAME and the value, separated by\n"
    "tabs. Transaction-level names are read from the first matching segment of the file, claim-level names from\n"
    "claim N, service-line names from line K of claim N (K is --line, 1 when absent; a number after the name\n"
    "overrides it). Backslash, CR, LF and tab in a value are written as \\\\, \\r, \\n and \\t.\n"
    "\n"
    "  --list   print every name pattern of the remittance field table with its level (trans, claim or line), in\n"
    "           recognition order\n";

int runField835(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    Args r;
    if (!parseArgs("field835", args, {"--claim", "--line", "--list"}, r)) return kBadArguments;
    if (r.list) {
        if (!r.positional.empty() || r.claim) {
            std::fprintf(stderr, "edi-tool field835: --list takes no FILE, NAME or --claim\n");
            return kBadArguments;
        }
        return emit({}, out, "field835", [](Sink& sink) {
            const fields::FieldRow* previous = nullptr;
            for (const fields::FieldRow& row : remit::remitFields().rows()) {
                // A family read in two forms (plain and numbered) is one pattern to the user.
                if (!previous || previous->pattern != row.pattern || previous->group != row.group)
                    sink.write(row.pattern + "\t" + levelName(row.group) + "\n");
                previous = &row;
            }
        });
    }
    if (r.positional.size() < 2) {
        std::fprintf(stderr, "edi-tool field835: FILE and at least one NAME are needed\n");
        return kBadArguments;
    }
    const std::string& file = r.positional[0];
    if (!isRegularFile(file)) {
        std::fprintf(stderr, "edi-tool field835: cannot read %s\n", file.c_str());
        return kUnreadable;
    }
    const auto l = loadAsTab(port, file);
    remit::RemitData data(l->store, l->index, l->store.size(), l->delims);
    const auto claims = static_cast<long>(l->index.size());
    return emit({}, out, "field835", [&](Sink& sink) {
        for (long n = r.claim ? r.claim : 1; n <= (r.claim ? r.claim : claims) && !sink.failed(); ++n) {
            for (std::size_t i = 1; i < r.positional.size(); ++i) {
                const std::string& name = r.positional[i];
                sink.write(std::to_string(n) + '\t' + std::to_string(r.line) + '\t' + escapeField(name) + '\t' +
                           escapeField(data.field(n, name, r.line, remit::kFileItem)) + '\n');
            }
        }
    });
}

const char* kRemitHelp =
    "Usage: edi-tool remit FILE [--mode 100|101|102|103|200] [--summary] [--out PATH]\n"
    "\n"
    "Loads the 835 FILE as the X12 File Utility tab does and writes its remittance listing: 200 (the default) the\n"
    "listing rows, one per claim; 100 the text report, 101 the HTML body, 102 the RTF body, 103 a PDF document\n"
    "(needs --out). --summary prints the two summary lines (claim count and totals) instead.\n";

int runRemit(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    Args r;
    r.mode = 200;
    if (!parseArgs("remit", args, {"--mode", "--summary", "--out"}, r)) return kBadArguments;
    if (r.positional.size() != 1 || !((r.mode >= 100 && r.mode <= 103) || r.mode == 200) ||
        (r.mode == 103 && r.out.empty())) {
        std::fprintf(stderr, "edi-tool remit: see 'edi-tool remit --help'\n");
        return kBadArguments;
    }
    const std::string& file = r.positional[0];
    if (!isRegularFile(file)) {
        std::fprintf(stderr, "edi-tool remit: cannot read %s\n", file.c_str());
        return kUnreadable;
    }
    const auto l = loadAsTab(port, file);
    remit::RemitData data(l->store, l->index, l->store.size(), l->delims);
    if (r.summary) {
        return emit(r.out, out, "remit", [&](Sink& sink) {
            for (const std::string& s : remit::summaryLines(remit::buildRemitListing(data))) sink.write(s + "\n");
        });
    }
    const remit::RemitContext context{"835", versionOf(l->store), file, false};
    if (r.mode == 103) {
        auto doc = pdf::PDFOPEN();
        StringSink none;
        remit::CTLD39407(port, data, 103, context, none, doc.get());
        return savePdf(*doc, r.out, "remit");
    }
    return emit(r.out, out, "remit",
                [&](Sink& sink) { remit::CTLD39407(port, data, static_cast<int>(r.mode), context, sink); });
}

const char* kPaymentHelp =
    "Usage: edi-tool payment FILE N [--view 1|2|eob] [--mode 100|101|102|103] [--out PATH]\n"
    "\n"
    "Loads the 835 FILE as the X12 File Utility tab does and writes claim N's detail view (view 1, the default),\n"
    "loop summary view (2) or explanation-of-benefits lines (eob): mode 100 (the default) one line per entry, 101\n"
    "the lines joined with <BR>, 102 each line followed by \\par, 103 a PDF document (needs --out).\n";

int runPayment(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    Args r;
    r.mode = 100;
    if (!parseArgs("payment", args, {"--view", "--mode", "--out"}, r)) return kBadArguments;
    long n = 0;
    const int view = r.view == "1" ? 1 : r.view == "2" ? 2 : r.view == "eob" ? 3 : 0;
    if (r.positional.size() != 2 || !parseNumber(r.positional[1], n) || n < 1 || view == 0 || r.mode < 100 ||
        r.mode > 103 || (r.mode == 103 && r.out.empty())) {
        std::fprintf(stderr, "edi-tool payment: see 'edi-tool payment --help'\n");
        return kBadArguments;
    }
    const std::string& file = r.positional[0];
    if (!isRegularFile(file)) {
        std::fprintf(stderr, "edi-tool payment: cannot read %s\n", file.c_str());
        return kUnreadable;
    }
    const auto l = loadAsTab(port, file);
    remit::RemitData data(l->store, l->index, l->store.size(), l->delims);
    if (static_cast<std::size_t>(n) > l->index.size()) {
        std::fprintf(stderr, "edi-tool payment: N must be 1 to %zu for %s\n", l->index.size(), file.c_str());
        return kBadArguments;
    }
    if (r.mode == 103) {
        auto doc = pdf::PDFOPEN();
        remit::CTLD39413(port, data, n, 103, doc.get(), view);
        return savePdf(*doc, r.out, "payment");
    }
    // Mode 100 prints one line per entry; the others as the reports write them.
    const std::string text =
        remit::CTLD39413(port, data, n, r.mode == 100 ? 104 : static_cast<int>(r.mode), nullptr, view);
    return emit(r.out, out, "payment", [&](Sink& sink) { sink.write(text); });
}

const CommandRegistrar kRegistrar{
    {"field835", "print named remittance fields of an 835 file, or the remittance field table", kField835Help,
     runField835},
    {"remit", "the remittance listing of an 835 file (rows, summary, or a text, HTML, RTF or PDF report)", kRemitHelp,
     runRemit},
    {"payment", "one claim payment of an 835: detail view, loop summary view or EOB lines", kPaymentHelp, runPayment},
};

}  // namespace

}  // namespace edi::cli
