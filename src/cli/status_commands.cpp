// edi-tool field277 and status: named fields of a 277 claim status response, its listing and the response lines of
// one subscriber.
#include <cstring>

#include "base/pdf_page.h"
#include "base/settings.h"
#include "base/sink.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "cli/report_output.h"
#include "cli/x12_input.h"
#include "status/claim_status.h"
#include "status/line_report.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// Writes straight to the stream rather than through emit, so a failed write shows only in main's
// final flush check. The group is printed as a number, not as a level name.
int runList(std::FILE* out) {
    for (const fields::FieldRow& row : status::statusFields().rows())
        std::fprintf(out, "%s\t%d\n", row.pattern.c_str(), static_cast<int>(row.group));
    return kOk;
}

// Prints one tab-separated line per subscriber item and name. With --list it prints the 277 field
// table instead.
int runField277(Platform& port, const Args& args, std::FILE* out) {
    // Each value is 0 when the option is absent: every item is read, and names are read without a
    // service line number.
    const std::int64_t item = args.number("--item"), lineNo = args.number("--line");
    const std::string& file = args.text("FILE");
    const std::vector<std::string>& names = args.rest();
    if (args.has("--list")) {
        // With --list, a FILE, a nonzero --item or a nonzero --line is refused as bad arguments.
        if (!file.empty() || item || lineNo)
            return badArguments("field277", "--list takes no FILE, NAME, --item or --line");
        return runList(out);
    }
    if (file.empty() || names.empty()) return badArguments("field277", "FILE and at least one NAME are needed");
    // Passing true numbers the items over the whole file, as the remittance commands also do.
    const x12::LoadResult load = loadInterchange(port, file, true);
    if (int status = checkLoad("field277", args, file, load); status != kGoOn) return status;
    // Item numbers count over this index, and its size is the upper bound of the every-item loop.
    const std::vector<std::size_t> index = x12::buildItemIndex(load.store, 1);
    status::StatusData data(load.store, index, load.store.size(), load.delims);
    const auto items = static_cast<std::int64_t>(index.size());
    std::string line;
    // With --item 3 only i = 3 runs; otherwise i runs from 1 to items.
    for (std::int64_t i = item ? item : 1; i <= (item ? item : items); ++i) {
        for (const std::string& name : names) {
            // With --line, a service-line name is read for that line.
            const bool numbered = lineNo && status::statusFields().resolve(name + "1").group == 2 &&
                                  status::statusFields().resolve(name).row == nullptr;
            const std::string value =
                numbered ? data.lineField(name, i, static_cast<std::size_t>(lineNo)) : data.field(name, i);
            // One buffer is reused for every line, which holds the item, the --line value, the
            // escaped name and the escaped value.
            line = std::to_string(i) + '\t' + std::to_string(lineNo) + '\t' + escapeField(name) + '\t' +
                   escapeField(value) + '\n';
            // The result of fwrite is not checked here; a short write on standard output is caught
            // by main's flush and ferror check.
            std::fwrite(line.data(), 1, line.size(), out);
        }
    }
    // After the lines are written, the exit status comes from the load alone, through loadExit.
    return loadExit(load);
}

// Writes the 277 listing or the response lines in one of five forms. Every form goes through
// writeLineReport with a title, a block count and a producer of blocks.
int runStatus(Platform& port, const Args& args, std::FILE* out) {
    const long long mode = args.number("--mode");
    const std::int64_t item = args.number("--item");
    const std::string& outPath = args.text("--out");
    // This is checked before loading, so a PDF request without a path fails without reading the
    // file.
    if (mode == 103 && outPath.empty()) return badArguments("status", "--mode 103 (PDF) needs --out");
    const std::string& file = args.text("FILE");
    const x12::LoadResult load = loadInterchange(port, file, true);
    if (int status = checkLoad("status", args, file, load); status != kGoOn) return status;
    const std::vector<std::size_t> index = x12::buildItemIndex(load.store, 1);
    status::StatusData data(load.store, index, load.store.size(), load.delims);
    // The range is checked only with --item: --item 4 on a file with 3 subscribers stops here, and
    // the message names the bound.
    if (item && static_cast<std::size_t>(item) > data.subscriberCount()) {
        std::fprintf(stderr, "edi-tool status: ITEM must be 1 to %zu for %s\n", data.subscriberCount(), file.c_str());
        return kBadArguments;
    }
    // The columns of the mode 200 rows come from viewer settings 100 and 101.
    const std::vector<status::Column> columns =
        status::listingColumns(readViewerSetting(100).list, readViewerSetting(101).list);
    std::vector<std::vector<std::string>> layoutLists;
    // Settings 104 to 107, in that order, are the four lists from which screenLayout builds the
    // response-line layout.
    for (int selector = 104; selector <= 107; ++selector) layoutLists.push_back(readViewerSetting(selector).list);
    const std::vector<status::LayoutEntry> layout = status::screenLayout(layoutLists);
    // This is the one producer that writeLineReport calls for each block; the branches below
    // choose what a block holds.
    std::function<status::LineBlock(std::size_t)> block;
    // The count stays 1 for the single-subscriber case.
    std::size_t count = 1;
    std::string title;
    // With --item, the report is one untitled block holding that subscriber's response lines in
    // any mode, and the block number passed in is ignored.
    if (item) {
        title = "X12 277 Response Data";
        // The lambda captures by reference, so data, item and layout must outlive the
        // writeLineReport call below, which they do as locals of this function.
        block = [&](std::size_t) { return status::LineBlock{"", status::responseLines(data, item, layout)}; };
    } else if (mode == 200) {
        // The listing lines stream one subscriber at a time.
        title = "X12 277 Batch Listing";
        // With no subscribers, one block is still written and it holds "No Response Detected", so
        // the listing always has at least one line.
        count = data.subscriberCount() ? data.subscriberCount() : 1;
        block = [&](std::size_t n) {
            return status::LineBlock{
                "",
                {data.subscriberCount() ? status::listingRow(data, static_cast<std::int64_t>(n), columns)
                                        : std::string("No Response Detected")}};
        };
    } else {
        title = "X12 277 Batch Listing";
        // Unlike mode 200, there is no placeholder here: the count is the subscriber count even
        // when it is 0.
        count = data.subscriberCount();
        block = [&](std::size_t n) {
            // Each block is headed with the number passed in; block 2, for example, is headed
            // "Response # :2".
            return status::LineBlock{"Response # :" + std::to_string(n),
                                     status::responseLines(data, static_cast<std::int64_t>(n), layout)};
        };
    }
    // The PDF is drawn by the document overload of writeLineReport and then closed to outPath.
    if (mode == 103) {
        auto doc = pdf::openPdf();
        status::writeLineReport(*doc, title, count, block);
        int error = 0;
        // Passing 0 for a library failure makes cannotWrite print "write error" in place of a
        // system reason.
        if (!pdf::closePdf(*doc, outPath, &error)) return cannotWrite("status", outPath, error > 0 ? error : 0);
        return kOk;
    }
    // Modes 100, 101, 102 and 200 go through emit, and writeLineReport receives the mode to choose
    // its text form.
    return emit(outPath, out, "status",
                [&](Sink& sink) { status::writeLineReport(sink, static_cast<int>(mode), title, count, block); });
}

// This has the same text as the remittance commands' --out option, declared again because each
// file's constant sits in an unnamed namespace.
const Arg kOut{"--out", "PATH", ArgKind::Text,
               "write to PATH (replaced only when complete) instead of standard output; needed for PDF"};

// Constructing this object during static initialisation appends field277 and status to the list
// that main searches by name.
const CommandRegistrar registrar{
    {"field277",
     "print named fields of a 277 claim status response, or its field table",
     "Loads FILE as the X12 File Utility tab does (items numbered over the whole file) and prints, for each "
     "subscriber item N (every item when --item is absent), one line per NAME: N, K, NAME and the value, separated by "
     "tabs. Service-line names carry their line number (SERVICELINEAMT2), or take it from --line K; K is the --line "
     "value (0 when absent). Backslash, CR, LF and tab in a value are written as \\\\, \\r, \\n and \\t.",
     {{"FILE", "", ArgKind::Text, "the 277 file", {}, {}, 1, kMaxNumber, "", true},
      {"NAME", "", ArgKind::Text, "field names", {}, {}, 1, kMaxNumber, "", true, true}},
     {{"--item", "N", ArgKind::Number, "only item N"},
      {"--line", "K", ArgKind::Number, "service line K for names written without a line number"},
      forceOption(),
      {"--list", "", ArgKind::Flag, "print every name pattern of the 277 field table with its group"}},
     {},
     runField277,
     {"field277 --list"}},
    {"status",
     "the claim status listing of a 277 file, or the response lines of one subscriber",
     "Loads the 277 FILE and writes its claim status listing (mode 200: one line per subscriber, with the columns of "
     "[X12837VIEWER] in vx.ini when configured; 100 text, 101 HTML, 102 RTF and 103 PDF: the response lines of every "
     "subscriber), or with --item N the response lines of subscriber N in the chosen form.",
     {{"FILE", "", ArgKind::Text, "the 277 file"}},
     {{"--item", "N", ArgKind::Number, "the response lines of subscriber N"},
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
     runStatus},
};

}  // namespace

}  // namespace edi::cli
