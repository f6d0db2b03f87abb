// edi-tool commands of the file tools: deid, info, hl7, csv. Each prints what its screen shows.
#include <optional>
#include <string_view>

#include "base/fileio.h"
#include "cli/commands.h"
#include "tools/csv/csv_viewer.h"
#include "tools/deidentify/deidentify.h"
#include "tools/fileinfo/file_info.h"
#include "tools/hl7/hl7_viewer.h"

namespace edi::cli {

namespace {

void printLine(std::FILE* out, std::string_view text) {
    std::string line = escapeField(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

// Each line of a text of several lines.
void printLines(std::FILE* out, std::string_view text, std::string_view lineEnd) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(lineEnd, start);
        if (end == std::string_view::npos) end = text.size();
        printLine(out, text.substr(start, end - start));
        start = end + lineEnd.size();
    }
}

bool readable(const char* command, const std::string& file) {
    if (isRegularFile(file)) return true;
    std::fprintf(stderr, "edi-tool %s: %s is not a file that can be read\n", command, file.c_str());
    return false;
}

int runDeid(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("deid", file)) return kUnreadable;
    const bool named = args.has("--out");
    tools::DeidentifyResult r =
        named ? tools::deidentifyInto(port, file, args.text("--out")) : tools::CTLD49200A(port, file);
    if (!r.written) {
        if (!named && isRegularFile(r.output))
            std::fprintf(stderr, "edi-tool deid: %s exists and was not replaced (--out names another copy)\n",
                         r.output.c_str());
        return kUnreadable;
    }
    printLine(out, r.output);
    printLine(out, r.lastSegment);
    return kOk;
}

void printTree(std::FILE* out, const TreeNode& node, std::size_t depth) {
    printLine(out, std::string(depth * 2, ' ') + node.text);
    for (const TreeNode& child : node.children) printTree(out, child, depth + 1);
}

int runInfo(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("info", file)) return kUnreadable;
    tools::FileInformation info = tools::CTLD47300A(port, file);
    printLine(out, tools::FileInfoWindow::kTitle);
    printTree(out, info.tree, 0);
    for (const std::string& label : tools::fileInfoLabels(info.totals)) printLine(out, label);
    // The report's lines end with CR LF; here each is one output line.
    printLines(out, info.report, "\r\n");
    return kOk;
}

int runHl7(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("hl7", file)) return kUnreadable;
    if (!tools::CTL48700A(port, file)) {
        port.messageBox(" MSH segment is unreadable. This may not be a standard HL7 file.", "");
        return kUnreadable;
    }
    tools::Hl7Viewer viewer(tools::CTL48700(port, file));
    const auto segment = static_cast<std::size_t>(args.has("--segment") ? args.number("--segment") : 0);
    if (segment > viewer.lineCount())
        return badArguments("hl7", "the file has " + std::to_string(viewer.lineCount()) + " segments");
    ScreenModel* shown = &viewer;
    std::optional<tools::Hl7SegmentScreen> screen;
    if (segment != 0) shown = &screen.emplace(std::string(viewer.segments().segment(segment)), viewer.fieldSeparator());
    printLine(out, shown->title());
    printLines(out, shown->caption(), "\n");
    if (!shown->heading().empty()) printLine(out, shown->heading());
    for (std::size_t i = 1; i <= shown->lineCount(); ++i) printLine(out, shown->line(i));
    return kOk;
}

int runCsv(Platform&, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("csv", file)) return kUnreadable;
    tools::CsvViewer viewer(tools::CsvTable(readWholeFile(file).bytes));
    if (args.has("--record")) viewer.goTo(args.number("--record"));
    printLine(out, viewer.title());
    for (const std::string& text : viewer.texts()) printLine(out, text);
    printLine(out, viewer.heading());
    for (std::size_t i = 1; i <= viewer.lineCount(); ++i) printLine(out, viewer.line(i));
    return kOk;
}

const CommandRegistrar kRegistrar{
    {"deid",
     "write the de-identified DI_ copy of an X12 file",
     "Writes the de-identified copy of the X12 FILE: names, identification numbers, addresses, contact numbers and "
     "claim numbers masked character by character (digits to 0, capitals to X, small letters to x), everything else "
     "as it is. The copy is \"DI_\" + the file's name in the same folder, which is not replaced when it exists; "
     "--out names another destination, which is replaced. The copy is written whole or not at all; FILE is never "
     "written. Prints the copy's path and the last segment written.",
     {{"FILE", "", ArgKind::Text, "the X12 file"}},
     {{"--out", "PATH", ArgKind::Text, "write the copy to PATH (replaced only when complete)"}},
     {},
     runDeid},
    {"info",
     "print the file information of an X12 file: tree, counts, totals, control characters",
     "Prints the file information of FILE read in one pass: the tree of interchanges, transaction sets, subscribers, "
     "claims and remittances (two blanks of indentation per level, the file's name first), the labelled counts and "
     "totals (\"Batches: \" ...), and one line per control character with its byte position. Backslash, CR, LF and "
     "tab in a line are written as \\\\, \\r, \\n and \\t.",
     {{"FILE", "", ArgKind::Text, "the X12 file"}},
     {},
     {},
     runInfo},
    {"hl7",
     "print the HL7 viewer of a file, or the fields of one segment",
     "Prints the HL7 viewer of FILE: the five delimiters of its first segment, then one line per segment (its number, "
     "\">\" and its text). With --segment N, the segment dialog of segment N instead: its type and name, then one row "
     "per field with the field's name. A file that does not begin with MSH is not shown (exit status 1).",
     {{"FILE", "", ArgKind::Text, "the HL7 file"}},
     {{"--segment", "N", ArgKind::Number, "show the fields of segment N"}},
     {},
     runHl7},
    {"csv",
     "print one record of a CSV file as the CSV viewer shows it",
     "Prints the CSV viewer of FILE on record R (1 when not given; a number beyond the records goes to the last one): "
     "the record, column and header texts, then the record's fields, one line per column. Fields are split at every "
     "comma and carriage return, as the viewer does, with no quote handling.",
     {{"FILE", "", ArgKind::Text, "the CSV file"}},
     {{"--record", "R", ArgKind::Number, "show record R"}},
     {},
     runCsv},
};

}  // namespace

}  // namespace edi::cli
