// edi-tool commands of the claims database: scan (a folder into the tables of the current directory) and tables
// (the Tables tab's item and data lines).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "base/console_platform.h"
#include "base/sink.h"
#include "base/text.h"
#include "cli/commands.h"
#include "db/claim_tables.h"
#include "db/folder_scan.h"
#include "db/tables_tab.h"

namespace edi::cli {

namespace {

// The answer decides whether ProgressLinePlatform draws anything at all.
bool isTerminal(std::FILE* f) {
#ifdef _WIN32
    return ::_isatty(::_fileno(f)) != 0;
#else
    return ::isatty(::fileno(f)) != 0;
#endif
}

// The console port with the meter as one line on a terminal: the meter's message and percentage, rewritten in
// place, and cleared when the meter closes. Nothing is written where standard error is not a terminal.
class ProgressLinePlatform : public ConsolePlatform {
  public:
    // Standard error is tested once, here; every later call uses the stored answer.
    ProgressLinePlatform() : terminal_(isTerminal(stderr)) {}
    // The second argument is ignored. Opening a meter shows its message at 0%.
    void meterOpen(std::string_view message, std::string_view) override {
        message_ = message;
        show(0);
    }
    void meterSetPercent(int percent) override { show(percent); }
    void meterClose() override {
        // There is nothing to clear off a terminal or before anything was shown. Otherwise spaces
        // as wide as the last line overwrite it, and the cursor returns to column 0 for the next
        // output.
        if (!terminal_ || shown_ == 0) return;
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(shown_), "");
        std::fflush(stderr);
        shown_ = 0;
    }
    // The progress line is erased first so the message does not print over it.
    void messageBox(std::string_view text, std::string_view title) override {
        meterClose();
        ConsolePlatform::messageBox(text, title);
    }

  private:
    // Each update goes back to column 0, writes the message and percentage, and pads with spaces
    // to cover a longer previous line: after "Scanning 100%" (13 characters), "Scanning 5%" (11)
    // is followed by 2 spaces.
    void show(int percent) {
        if (!terminal_) return;
        std::string line = std::string(trimBlanks(message_)) + " " + std::to_string(percent) + "%";
        std::fprintf(stderr, "\r%s%*s", line.c_str(), static_cast<int>(shown_ > line.size() ? shown_ - line.size() : 0),
                     "");
        std::fflush(stderr);
        shown_ = line.size();
    }
    bool terminal_;
    std::string message_;
    // This is the width of the line now on screen; 0 means none is shown.
    std::size_t shown_ = 0;
};

// The sink is committed before success is reported; on failure the error is reported against
// "standard output" with the sink's error number.
int finish(const char* command, StreamSink& sink) {
    if (!sink.commit()) return cannotWrite(command, "standard output", sink.error());
    return kOk;
}

// Escaping keeps tabs and line breaks inside a value from splitting or merging output lines.
void printLine(Sink& sink, std::string_view text) {
    sink.write(escapeField(text));
    sink.write("\n");
}

int runScan(Platform&, const Args& args, std::FILE* out) {
    const std::string& folder = args.text("FOLDER");
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path return false instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "edi-tool scan: %s is not a folder that can be read\n", folder.c_str());
        return kUnreadable;
    }
    // The port passed in is not used; the scan reports progress through this terminal-aware port
    // instead.
    ProgressLinePlatform port;
    std::unique_ptr<db::ClaimTables> tables = db::dbaseTables("");
    db::ScanOutcome outcome = db::scanFolder(port, *tables, folder);
    // The meter is closed explicitly so the progress line is erased before the summary is written,
    // because standard output may be the same terminal.
    port.meterClose();
    StreamSink sink(out);
    std::string_view summary = outcome.summary;
    // The summary is split at LF: a trailing LF ends the loop without an empty extra line, while
    // empty lines in the middle are printed as empty.
    for (std::size_t start = 0; start < summary.size();) {
        std::size_t end = summary.find('\n', start);
        if (end == std::string_view::npos) end = summary.size();
        printLine(sink, summary.substr(start, end - start));
        start = end + 1;
    }
    if (outcome.committed) {
        // The names are indexed by the same t as outcome.records and db::kTables, one per table in
        // table order.
        static const char* names[] = {"files", "997 sets", "837 service lines", "835 service lines", "277 items"};
        for (std::size_t t = 0; t < outcome.records.size(); ++t)
            printLine(sink, db::tableLayout(db::kTables[t]).name + ": " + std::to_string(outcome.records[t]) + " " +
                                names[t]);
    }
    if (int status = finish("scan", sink); status != kOk) return status;
    // A scan that stopped early has told why on standard error.
    return outcome.stopped.empty() ? kOk : kUnreadable;
}

int runTables(Platform& port, const Args& args, std::FILE* out) {
    // The Word declaration limits TYPE to 837 and 835, so anything but "835" is the 837 table.
    const int type = args.text("TYPE") == "835" ? 2 : 1;
    std::unique_ptr<db::ClaimTables> tables = db::dbaseTables("");
    db::TablesTab tab(*tables);
    if (type == 2)
        tab.show835(port);
    else
        tab.show837(port);
    // listed() is checked after showing and checked again after sorting, and the command exits
    // with status 1 when either leaves no list.
    if (!tab.listed()) return kUnreadable;
    // --order falls back to 1 and is limited by the parser to 1 to 8.
    tab.chooseSort(port, static_cast<std::size_t>(args.number("--order")));
    if (!tab.listed()) return kUnreadable;
    StreamSink sink(out);
    if (args.has("--item")) {
        const auto item = static_cast<std::size_t>(args.number("--item"));
        // The parser's minimum of 1 for --item means only the upper bound needs checking: with 10
        // items, --item 11 exits with status 1.
        if (item > tab.itemCount()) {
            std::fprintf(stderr, "edi-tool tables: the %s table holds %zu items, not %zu\n", type == 2 ? "835" : "837",
                         tab.itemCount(), item);
            return kUnreadable;
        }
        tab.chooseItem(port, item);
        for (const std::string& line : tab.dataLines()) printLine(sink, line);
        return finish("tables", sink);
    }
    // Items are numbered from 1, the same numbering --item K uses.
    for (std::size_t i = 1; i <= tab.itemCount(); ++i) printLine(sink, tab.item(i).line);
    return finish("tables", sink);
}

const CommandRegistrar kRegistrar{
    {"scan",
     "scan a folder of X12 files into the claims tables of the current directory",
     "Scans the regular files of FOLDER (not its subfolders) into the claims database of the current directory: the "
     "dBase tables sbsxt01.dbf to sbsxt05.dbf and their .ndx index files are written anew (one record per file, per "
     "997 set, per 837 service line, per 835 service line and per 277 subscriber) and replace the old ones only when "
     "complete. Prints the summary (\"Scan Complete.\", the number of files and of X12 files) and the records of "
     "each table; on a terminal a progress line is shown on standard error. A table that would pass the 2 GB a dBase "
     "table can hold stops the scan at the file it reached (exit status 1; the tables then hold the files before "
     "it).",
     {{"FOLDER", "", ArgKind::Text, "the folder to scan"}},
     {},
     {},
     runScan},
    {"tables",
     "print the item lines or the data lines of the claims tables, as the Tables tab shows them",
     "Prints the item list of the 837 or 835 table of the claims database in the current directory, as the Tables "
     "tab lists it after its sort choice N (837: 1 Subscriber Name, 2 Subscriber ID, 3 Patient Name, 4 Patient ID, "
     "5 Claim ID, 6 Provider ID, 7 Batch Number, 8 File Name; 835: 1 Patient Name, 2 Patient ID, 3 Subscriber Name, "
     "4 and 5 Subscriber ID, 6 TRACEREFID, 7 Received Date, 8 File Name), one line per service-line record. With "
     "--item K, the data lines of item K of that list instead.",
     {{"TYPE", "", ArgKind::Word, "837 or 835", {}, {"837", "835"}}},
     {{"--order", "N", ArgKind::Number, "the sort choice (1 to 8)", {}, {}, 1, 8, "1"},
      {"--item", "K", ArgKind::Number, "print the data lines of item K"}},
     {},
     runTables},
};

}  // namespace

}  // namespace edi::cli
