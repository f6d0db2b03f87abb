// edi-tool commands of the file tools: deid, info, hl7, csv. Each prints what its screen shows.
#include <algorithm>
#include <charconv>
#include <optional>

#include "base/fileio.h"
#include "cli/commands.h"
#include "tools/csv/csv_viewer.h"
#include "tools/deidentify/deidentify.h"
#include "tools/fileinfo/file_info.h"
#include "tools/hl7/hl7_viewer.h"

namespace edi::cli {

namespace {

void badArguments(const char* command, const std::string& message) {
    std::fprintf(stderr, "edi-tool %s: %s (see 'edi-tool %s --help')\n", command, message.c_str(), command);
}

void printLine(std::FILE* out, std::string_view text) {
    std::string line = escapeField(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

bool parseNumber(const std::string& text, std::size_t& value) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// The arguments of a tool command: one FILE and at most one option taking a value.
struct ToolArgs {
    std::string file;
    std::string value;
    bool hasValue = false;
};

// Reads FILE and `option VALUE`; false (with the message printed) when the arguments do not fit.
bool parseArgs(const char* command, const char* option, const std::vector<std::string>& args, ToolArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (option && args[i] == option) {
            if (i + 1 >= args.size()) {
                badArguments(command, std::string(option) + " needs a value");
                return false;
            }
            out.value = args[++i];
            out.hasValue = true;
        } else if (out.file.empty() && !args[i].empty() && args[i][0] != '-') {
            out.file = args[i];
        } else {
            badArguments(command, "unexpected argument " + args[i]);
            return false;
        }
    }
    if (out.file.empty()) {
        badArguments(command, "FILE is missing");
        return false;
    }
    return true;
}

bool readable(const char* command, const std::string& file) {
    if (isRegularFile(file)) return true;
    std::fprintf(stderr, "edi-tool %s: %s is not a file that can be read\n", command, file.c_str());
    return false;
}

const char* kDeidHelp =
    "Usage: edi-tool deid FILE [--out PATH]\n"
    "\n"
    "Writes the de-identified copy of the X12 FILE: names, identification numbers, addresses, contact numbers and\n"
    "claim numbers masked character by character (digits to 0, capitals to X, small letters to x), everything else\n"
    "as it is. The copy is \"DI_\" + the file's name in the same folder, which is not replaced when it exists; --out\n"
    "names another destination, which is replaced. The copy is written whole or not at all; FILE is never written.\n"
    "Prints the copy's path and the last segment written.\n";

int runDeid(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    ToolArgs a;
    if (!parseArgs("deid", "--out", args, a)) return kBadArguments;
    if (!readable("deid", a.file)) return kUnreadable;
    tools::DeidentifyResult r =
        a.hasValue ? tools::deidentifyInto(port, a.file, a.value) : tools::CTLD49200A(port, a.file);
    if (!r.written) {
        if (!a.hasValue && isRegularFile(r.output))
            std::fprintf(stderr, "edi-tool deid: %s exists and was not replaced (--out names another copy)\n",
                         r.output.c_str());
        return kUnreadable;
    }
    printLine(out, r.output);
    printLine(out, r.lastSegment);
    return kOk;
}

const char* kInfoHelp =
    "Usage: edi-tool info FILE\n"
    "\n"
    "Prints the file information of FILE read in one pass: the tree of interchanges, transaction sets, subscribers,\n"
    "claims and remittances (two blanks of indentation per level, the file's name first), the labelled counts and\n"
    "totals (\"Batches: \" ...), and one line per control character with its byte position. Backslash, CR, LF and\n"
    "tab in a line are written as \\\\, \\r, \\n and \\t.\n";

void printTree(std::FILE* out, const TreeNode& node, std::size_t depth) {
    printLine(out, std::string(depth * 2, ' ') + node.text);
    for (const TreeNode& child : node.children) printTree(out, child, depth + 1);
}

int runInfo(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    ToolArgs a;
    if (!parseArgs("info", nullptr, args, a)) return kBadArguments;
    if (!readable("info", a.file)) return kUnreadable;
    tools::FileInformation info = tools::CTLD47300A(port, a.file);
    printLine(out, tools::FileInfoWindow::kTitle);
    printTree(out, info.tree, 0);
    for (const std::string& label : tools::fileInfoLabels(info.totals)) printLine(out, label);
    // The report's lines end with CR LF; here each is one output line.
    std::string_view report = info.report;
    for (std::size_t start = 0; start < report.size();) {
        std::size_t end = report.find("\r\n", start);
        if (end == std::string_view::npos) end = report.size();
        printLine(out, report.substr(start, end - start));
        start = end + 2;
    }
    return kOk;
}

const char* kHl7Help =
    "Usage: edi-tool hl7 FILE [--segment N]\n"
    "\n"
    "Prints the HL7 viewer of FILE: the five delimiters of its first segment, then one line per segment (its number,\n"
    "\">\" and its text). With --segment N, the segment dialog of segment N instead: its type and name, then one row\n"
    "per field with the field's name. A file that does not begin with MSH is not shown (exit status 1).\n";

int runHl7(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    ToolArgs a;
    if (!parseArgs("hl7", "--segment", args, a)) return kBadArguments;
    std::size_t segment = 0;
    if (a.hasValue && (!parseNumber(a.value, segment) || segment == 0)) {
        badArguments("hl7", "--segment takes a segment number from 1");
        return kBadArguments;
    }
    if (!readable("hl7", a.file)) return kUnreadable;
    if (!tools::CTL48700A(port, a.file)) {
        port.messageBox(" MSH segment is unreadable. This may not be a standard HL7 file.", "");
        return kUnreadable;
    }
    tools::Hl7Viewer viewer(tools::CTL48700(port, a.file));
    if (segment > viewer.lineCount()) {
        badArguments("hl7", "the file has " + std::to_string(viewer.lineCount()) + " segments");
        return kBadArguments;
    }
    ScreenModel* shown = &viewer;
    std::optional<tools::Hl7SegmentScreen> screen;
    if (segment != 0) shown = &screen.emplace(std::string(viewer.segments().segment(segment)), viewer.fieldSeparator());
    printLine(out, shown->title());
    const std::string text = shown->caption();
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        printLine(out, std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    if (!shown->heading().empty()) printLine(out, shown->heading());
    for (std::size_t i = 1; i <= shown->lineCount(); ++i) printLine(out, shown->line(i));
    return kOk;
}

const char* kCsvHelp =
    "Usage: edi-tool csv FILE [--record R]\n"
    "\n"
    "Prints the CSV viewer of FILE on record R (1 by default; a number beyond the records goes to the last one): the\n"
    "record, column and header texts, then the record's fields, one line per column. Fields are split at every comma\n"
    "and carriage return, as the viewer does, with no quote handling.\n";

int runCsv(Platform&, const std::vector<std::string>& args, std::FILE* out) {
    ToolArgs a;
    if (!parseArgs("csv", "--record", args, a)) return kBadArguments;
    std::size_t record = 1;
    if (a.hasValue && !parseNumber(a.value, record)) {
        badArguments("csv", "--record takes a record number");
        return kBadArguments;
    }
    if (!readable("csv", a.file)) return kUnreadable;
    tools::CsvViewer viewer(tools::CsvTable(readWholeFile(a.file).bytes));
    if (a.hasValue) viewer.goTo(static_cast<long long>(std::min<std::size_t>(record, 1ULL << 62)));
    printLine(out, viewer.title());
    for (const std::string& text : viewer.texts()) printLine(out, text);
    printLine(out, viewer.heading());
    for (std::size_t i = 1; i <= viewer.lineCount(); ++i) printLine(out, viewer.line(i));
    return kOk;
}

const CommandRegistrar kRegistrar{
    {"deid", "write the de-identified DI_ copy of an X12 file", kDeidHelp, runDeid},
    {"info", "print the file information of an X12 file: tree, counts, totals, control characters", kInfoHelp, runInfo},
    {"hl7", "print the HL7 viewer of a file, or the fields of one segment", kHl7Help, runHl7},
    {"csv", "print one record of a CSV file as the CSV viewer shows it", kCsvHelp, runCsv},
};

}  // namespace

}  // namespace edi::cli
