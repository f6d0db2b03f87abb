// edi-tool commands of the file tools: deid, info, hl7, csv. Each prints what its screen shows.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/fileio.h"
#include "cli/commands.h"
#include "tools/csv/csv_viewer.h"
#include "tools/deidentify/deidentify.h"
#include "tools/fileinfo/file_info.h"
#include "tools/hl7/hl7_viewer.h"

namespace edi::cli {

namespace {

// Every printed line goes through escapeField, so a text holding CR, LF, tab or backslash still
// takes exactly one output line; the text and its newline go out in a single fwrite.
void printLine(std::FILE* out, std::string_view text) {
    std::string line = escapeField(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

// Each line of a text of several lines.
void printLines(std::FILE* out, std::string_view text, std::string_view lineEnd) {
    // Splits at each occurrence of lineEnd: "a\n\nb" with "\n" prints a, an empty line and b,
    // while a text ending in lineEnd gives no empty last line because start then equals the size;
    // an empty text prints nothing.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(lineEnd, start);
        if (end == std::string_view::npos) end = text.size();
        printLine(out, text.substr(start, end - start));
        start = end + lineEnd.size();
    }
}

// A path that is missing, a folder or anything else that is not a regular file is named on
// standard error, and the caller returns kUnreadable without reading it.
bool readable(const char* command, const std::string& file) {
    if (isRegularFile(file)) return true;
    std::fprintf(stderr, "edi-tool %s: %s is not a file that can be read\n", command, file.c_str());
    return false;
}

// With --out the copy goes to the named path through deidentifyInto; without it deidentifyFile
// picks the destination itself and reports it in r.output.
int runDeid(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("deid", file)) return kUnreadable;
    const bool named = args.has("--out");
    tools::DeidentifyResult r =
        named ? tools::deidentifyInto(port, file, args.text("--out")) : tools::deidentifyFile(port, file);
    if (!r.written) {
        // Only when nothing was written and the default copy already exists does this message
        // point to --out; any other failure returns kUnreadable with no message from this
        // function.
        if (!named && isRegularFile(r.output))
            std::fprintf(stderr, "edi-tool deid: %s exists and was not replaced (--out names another copy)\n",
                         r.output.c_str());
        return kUnreadable;
    }
    // On success two lines print: the destination path, then the last segment written.
    printLine(out, r.output);
    printLine(out, r.lastSegment);
    return kOk;
}

// Indents two blanks per level, so a child printed at depth 1 starts with two blanks and its
// children with four; children print depth first, in the order of node.children.
void printTree(std::FILE* out, const TreeNode& node, std::size_t depth) {
    printLine(out, std::string(depth * 2, ' ') + node.text);
    for (const TreeNode& child : node.children) printTree(out, child, depth + 1);
}

// Keeps the tree nodes and the control-character report of a pass in temporary files, so that the output of a file
// of any size needs a few megabytes. A pass usually finds each node right after the nodes above it, and then the
// nodes in the order found are the lines of the window's tree; a file whose segments stray from their places (a
// service line before any subscriber) gives nodes under a node already left, and only then is the tree built in
// memory.
class InfoSpool : public tools::FileInfoListener {
  public:
    // nodes_ is null when std::tmpfile fails; node() then keeps every node in kept_ instead, and
    // forEach reads back from whichever store was used.
    InfoSpool() : nodes_(std::tmpfile()) {}
    ~InfoSpool() override {
        if (nodes_) std::fclose(nodes_);
    }
    // Copying is deleted because the FILE* is owned and closed by the destructor; two copies would
    // close it twice.
    InfoSpool(const InfoSpool&) = delete;
    InfoSpool& operator=(const InfoSpool&) = delete;

    // Example with path_ starting at {0}: node(1,0) gets depth 1 and path {0,1}; node(2,1) gets
    // depth 2; node(3,0) pops back to {0} and gets depth 1; node(4,2) pops the whole path because
    // 2 was already left, so the pass is no longer in order.
    void node(std::size_t id, std::size_t parent, std::string_view text) override {
        // The nodes from the root to the last one found: a node under one of them keeps the order.
        while (!path_.empty() && path_.back() != parent) path_.pop_back();
        // Once a parent is not on the path, inOrder_ stays false for the rest of the pass and
        // every later depth is written as 0, since printTree then rebuilds the tree from the
        // parents.
        if (path_.empty()) inOrder_ = false;
        const std::uint32_t depth = inOrder_ ? static_cast<std::uint32_t>(path_.size()) : 0;
        path_.push_back(id);
        // Each record on the temporary file is two 64-bit words (parent, depth), a 32-bit text
        // length and the text bytes, in that order; forEach reads the same layout back.
        const std::uint64_t head[2] = {parent, depth};
        const auto size = static_cast<std::uint32_t>(text.size());
        if (nodes_) {
            std::fwrite(head, sizeof head, 1, nodes_);
            std::fwrite(&size, sizeof size, 1, nodes_);
            std::fwrite(text.data(), 1, text.size(), nodes_);
        } else {
            kept_.push_back({std::string(text), parent, depth});
        }
    }
    void controlCharacter(unsigned char code, std::uint64_t offset) override { report.add(code, offset); }
    void controlCharacters(const std::uint64_t* entries, std::size_t count) override {
        report.addEntries(entries, count);
    }

    // Prints the tree below `root`.
    void printTree(std::FILE* out, const std::string& root) {
        printLine(out, root);
        std::vector<Kept> all;
        // In order, lines print straight from the spool as they are read, so memory stays small;
        // out of order, all nodes are gathered first.
        const bool stream = inOrder_;
        forEach([&](Kept&& node) {
            if (stream)
                printLine(out, std::string(2 * node.depth, ' ').append(node.text));
            else
                all.push_back(std::move(node));
        });
        if (stream) return;
        // children[p] lists the nodes whose parent is p, counting the i-th node read as node i + 1
        // and the root as 0; parents 0, 1, 0 give children[0] = {1, 3} and children[1] = {2}. A
        // parent above the node count gets no slot, so that node is not printed.
        std::vector<std::vector<std::size_t>> children(all.size() + 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].parent <= all.size()) children[all[i].parent].push_back(i + 1);
        TreeNode tree;
        build(tree, 0, children, all);
        // The root's line was printed above, so its children start at depth 1.
        for (const TreeNode& child : tree.children) cli::printTree(out, child, 1);
    }

    // Filled by controlCharacter and controlCharacters during the pass; runInfo prints it after
    // the tree and the labels.
    tools::ControlReport report;

  private:
    // One node as spooled: its text, the number of its parent and its depth under the root.
    struct Kept {
        std::string text;
        std::uint64_t parent = 0, depth = 0;
    };
    // Hands each node to take in the order found; from kept_ the strings are moved out, so that
    // store gives its texts only once.
    template <typename Take>
    void forEach(Take take) {
        if (!nodes_) {
            for (Kept& k : kept_) take(std::move(k));
            return;
        }
        std::rewind(nodes_);
        std::uint64_t head[2];
        std::uint32_t size = 0;
        // Reading stops at the first short read, so a record cut off at the end of the temporary
        // file is dropped.
        while (std::fread(head, sizeof head, 1, nodes_) == 1 && std::fread(&size, sizeof size, 1, nodes_) == 1) {
            Kept k{std::string(size, '\0'), head[0], head[1]};
            if (size && std::fread(k.text.data(), 1, size, nodes_) != size) break;
            take(std::move(k));
        }
    }
    // Fills into from children[id], moving each text out of all; all[child - 1] is used because
    // node numbers start at 1, and the recursion is as deep as the tree.
    static void build(TreeNode& into, std::size_t id, const std::vector<std::vector<std::size_t>>& children,
                      std::vector<Kept>& all) {
        into.children.resize(children[id].size());
        for (std::size_t k = 0; k < children[id].size(); ++k) {
            const std::size_t child = children[id][k];
            into.children[k].text = std::move(all[child - 1].text);
            build(into.children[k], child, children, all);
        }
    }

    std::FILE* nodes_;
    std::vector<Kept> kept_;  // the nodes, when no temporary file could be made
    // Starts with the root 0, so the first top-level nodes find their parent on the path.
    std::vector<std::size_t> path_{0};
    bool inOrder_ = true;
};

// The single pass fills spool with nodes and control characters and returns the totals; then the
// title, the tree under the file's name, the labels of the totals and the control-character report
// print, in that order.
int runInfo(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("info", file)) return kUnreadable;
    InfoSpool spool;
    const tools::FileInfoTotals totals = tools::fileInfoPass(port, file, spool);
    printLine(out, tools::FileInfoWindow::kTitle);
    spool.printTree(out, file);
    for (const std::string& label : tools::fileInfoLabels(totals)) printLine(out, label);
    // The report's lines end with CR LF; here each is one output line.
    spool.report.forEachLine([out](std::string_view line) { printLine(out, line.substr(0, line.size() - 2)); });
    return kOk;
}

// A file that does not begin with MSH gets a message box and kUnreadable before its segments are
// loaded.
int runHl7(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("hl7", file)) return kUnreadable;
    if (!tools::beginsWithMsh(port, file)) {
        port.messageBox(" MSH segment is unreadable. This may not be a standard HL7 file.", "");
        return kUnreadable;
    }
    tools::Hl7Viewer viewer(tools::loadHl7Segments(port, file));
    // Without --segment the value is 0 and the whole viewer prints; N from 1 to lineCount prints
    // that segment's screen. With 12 segments, --segment 13 is refused with "the file has 12
    // segments".
    const auto segment = static_cast<std::size_t>(args.has("--segment") ? args.number("--segment") : 0);
    if (segment > viewer.lineCount())
        return badArguments("hl7", "the file has " + std::to_string(viewer.lineCount()) + " segments");
    ScreenModel* shown = &viewer;
    // The optional keeps the segment screen alive until return, so shown may point into it;
    // emplace builds it from a copy of segment N's text and the viewer's field separator.
    std::optional<tools::Hl7SegmentScreen> screen;
    if (segment != 0) shown = &screen.emplace(std::string(viewer.segments().segment(segment)), viewer.fieldSeparator());
    printLine(out, shown->title());
    printLines(out, shown->caption(), "\n");
    if (!shown->heading().empty()) printLine(out, shown->heading());
    for (std::size_t i = 1; i <= shown->lineCount(); ++i) printLine(out, shown->line(i));
    return kOk;
}

// The whole file is read into memory; goTo runs only when --record is given, otherwise the viewer
// stays on the record it starts on.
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

// Built during static initialization; each entry gives the name, a one-line summary, the help
// text, the positional arguments, the options, an empty list and the run function.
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
