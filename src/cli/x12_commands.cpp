/*
 * Five edi-tool commands load an X12 file through x12::loadFile and print part of its segment
 * store: the store itself, one envelope value, an item index, counts of kinds of rows, or the
 * segment data view. Each run function loads, passes the result to checkLoad, which either lets it
 * go on or gives the exit status, prints, and returns loadExit, so a forced load of an unreadable
 * file still ends with status 1. A static CommandRegistrar registers the commands with their help
 * texts. escapeField, used by the tools commands too, keeps every printed field on one line and in
 * one tab column.
 */
#include <charconv>
#include <cstring>
#include <memory>

#include "base/sink.h"
#include "cli/commands.h"
#include "cli/x12_input.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

using x12::NumField;
using x12::SegmentStore;

// Rows are numbered from 1 to s.size(); the fields of each line follow the header's order, and the
// three text fields are escaped so that a tab inside them cannot shift the columns. One buffer is
// reused for every row.
void printStore(const SegmentStore& s, std::FILE* out) {
    std::string line = "row\tseg_id\tlevel\tloop_id\tset_item\tseg_pos\tfile_item\tichg_item\tprovider_no\tseg_text\n";
    std::fwrite(line.data(), 1, line.size(), out);
    for (std::size_t r = 1; r <= s.size(); ++r) {
        line.clear();
        line += std::to_string(r);
        line += '\t';
        line += escapeField(s.segId(r));
        line += '\t';
        line += s.numText(r, NumField::Level);
        line += '\t';
        line += escapeField(s.loopId(r));
        for (NumField f :
             {NumField::SetItem, NumField::SegPos, NumField::FileItem, NumField::IchgItem, NumField::ProviderNo}) {
            line += '\t';
            line += s.numText(r, f);
        }
        line += '\t';
        line += escapeField(s.segText(r));
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
}

int runStore(Platform& port, const Args& args, std::FILE* out) {
    // --main loads with items numbered over the whole file and prints the store uncut; otherwise
    // at most one cut applies, tried in the order --interchange, --set, --merge, and a K of 0
    // counts as not given.
    const bool main = args.has("--main"), merge = args.has("--merge");
    const auto interchange = static_cast<std::size_t>(args.number("--interchange"));
    const auto set = static_cast<std::size_t>(args.number("--set"));
    const std::string& file = args.text("FILE");
    x12::LoadOptions options;
    options.wholeFileItems = main;
    x12::LoadResult load = x12::loadFile(port, file, options);
    // Any status other than kGoOn is the exit status, returned before anything is printed.
    if (int status = checkLoad("store", args, file, load); status != kGoOn) return status;
    SegmentStore& store = load.store;
    if (!main) {
        if (interchange)
            store = x12::cutInterchange(store, interchange);
        else if (set)
            store = x12::cutTransactionSet(store, set);
        else if (merge)
            store = x12::mergeTransactionSets(store, x12::countRowsOfKind(store, "ST"));
    }
    printStore(store, out);
    return loadExit(load);
}

int runEnvelope(Platform& port, const Args& args, std::FILE* out) {
    // K picks the range, counted from 1, among those opened by ANCHOR; an absent value prints as
    // an empty line.
    const auto k = static_cast<std::size_t>(args.number("K"));
    const auto what = static_cast<int>(args.number("WHAT"));
    x12::LoadResult load = x12::loadFile(port, args.text("FILE"));
    if (int status = checkLoad("envelope", args, args.text("FILE"), load); status != kGoOn) return status;
    std::string value = x12::envelopeValue(load.store, k, what, args.text("ANCHOR"));
    std::fprintf(out, "%s\n", value.c_str());
    return loadExit(load);
}

int runIndex(Platform& port, const Args& args, std::FILE* out) {
    const auto field = static_cast<int>(args.number("FIELD"));
    x12::LoadResult load = x12::loadFile(port, args.text("FILE"));
    if (int status = checkLoad("index", args, args.text("FILE"), load); status != kGoOn) return status;
    auto index = x12::buildItemIndex(load.store, field);
    std::string line;
    // Entries are joined by single blanks; an empty index prints an empty line.
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (i) line += ' ';
        line += std::to_string(index[i]);
    }
    std::fprintf(out, "%s\n", line.c_str());
    return loadExit(load);
}

int runCounts(Platform& port, const Args& args, std::FILE* out) {
    x12::LoadResult load = x12::loadFile(port, args.text("FILE"));
    if (int status = checkLoad("counts", args, args.text("FILE"), load); status != kGoOn) return status;
    const SegmentStore& store = load.store;
    // Each label is followed by the count from the call in the same position of the argument list.
    std::fprintf(out, "isa=%zu st=%zu hl22=%zu nm185=%zu hl20=%zu\n", x12::countRowsOfKind(store, "ISA"),
                 x12::countRowsOfKind(store, "ST"), x12::countRowsOfKind(store, "HL"),
                 x12::countRowsOfKind(store, "NM185"), x12::countHierarchyLevels(store, 1));
    return loadExit(load);
}

int runView(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    const std::string& outPath = args.text("--out");
    const auto mode = static_cast<std::size_t>(args.number("--mode"));
    x12::LoadResult load = x12::loadFile(port, file);
    if (int status = checkLoad("view", args, file, load); status != kGoOn) return status;
    const SegmentStore& store = load.store;
    // Without --out the lines go to out; with it they go to an AtomicFileSink on that path, whose
    // commit decides whether the file is put in place.
    std::unique_ptr<Sink> sink;
    if (outPath.empty())
        sink = std::make_unique<StreamSink>(out);
    else
        sink = std::make_unique<AtomicFileSink>(outPath);
    // Modes 100 and above are handed whole to segmentDataView; lower modes write one escaped line
    // per row and stop at the first row after the sink has failed.
    if (mode >= 100) {
        x12::segmentDataView(store, static_cast<int>(mode), *sink);
    } else {
        std::string line;
        for (std::size_t r = 1; r <= store.size() && !sink->failed(); ++r) {
            line = escapeField(x12::dataViewLine(store, r, static_cast<int>(mode)));
            line += '\n';
            sink->write(line);
        }
    }
    // A failed commit is reported through cannotWrite, naming standard output or the path, and its
    // status is returned instead of loadExit.
    if (!sink->commit()) return cannotWrite("view", outPath.empty() ? "standard output" : outPath, sink->error());
    return loadExit(load);
}

// kFile and kOut are shared by several entries of the registrar below.
const Arg kFile{"FILE", "", ArgKind::Text, "the X12 file"};
const Arg kOut{"--out", "PATH", ArgKind::Text,
               "write to PATH (replaced only when complete) instead of standard output"};

// The group after the options lists --main with the three cut options; runStore itself reads them
// in the order --main, --interchange, --set, --merge.
const CommandRegistrar registrar{
    {"store",
     "print the segment store of an X12 file, one row per line",
     "Loads FILE (delimiters at the start of the file, terminator count, loader) and prints the segment store: a "
     "header line, then one tab-separated line per row with the fields row, seg_id, level, loop_id, set_item, "
     "seg_pos, file_item, ichg_item, provider_no and seg_text. Backslash, CR, LF and tab in a field are written as "
     "\\\\, \\r, \\n and \\t.",
     {kFile},
     {{"--main", "", ArgKind::Flag, "load as the main window does (items numbered over the whole file)"},
      {"--interchange", "K", ArgKind::Number, "print the K-th interchange cut out of the store"},
      {"--set", "K", ArgKind::Number, "print the K-th transaction set cut out of the store, items renumbered"},
      {"--merge", "", ArgKind::Flag, "print all transaction sets merged into one"},
      forceOption()},
     {{"--main", "--interchange", "--set", "--merge"}},
     runStore},
    {"envelope",
     "print an envelope value (set type, control number, guide, version, names)",
     "Prints envelope value WHAT within the K-th ANCHOR range of the loaded FILE: 1 ST01 set type, 2 ISA13 control "
     "number, 3 ST03 implementation guide, 4 version (4010, 5010 or ISA12), 10 subscriber name (NM1*IL NM103), "
     "11 submitter name (NM1*41 NM103). Empty when absent.",
     {kFile,
      {"K", "", ArgKind::Number, "which range, counted from 1"},
      {"WHAT", "", ArgKind::Choice, "the value", {1, 2, 3, 4, 10, 11}},
      {"ANCHOR", "", ArgKind::Word, "the segment that opens each range", {}, {"ISA", "ST"}}},
     {forceOption()},
     {},
     runEnvelope},
    {"index",
     "print the item index over a numbering field",
     "Prints the item index of the loaded FILE over numbering FIELD (1 file_item, 2 set_item, 3 ichg_item): entry "
     "i is the first row of item i; entries are separated by one blank.",
     {kFile, {"FIELD", "", ArgKind::Choice, "the numbering field", {1, 2, 3}}},
     {forceOption()},
     {},
     runIndex},
    {"counts",
     "print the counts of interchanges, sets and hierarchy levels",
     "Prints isa=N st=N hl22=N nm185=N hl20=N for the loaded FILE: interchanges, transaction sets, subscriber "
     "hierarchy levels, billing provider names and billing provider hierarchy levels.",
     {kFile},
     {forceOption()},
     {},
     runCounts},
    {"view",
     "print the segment data view as a text form or as the lines of a view mode",
     "Prints the segment data view of the loaded FILE. Modes 100 (text), 101 (HTML lines) and 102 (RTF body) print "
     "the text form of rows 1 to n - 1. Modes 1 to 5 print the lines of the interactive view, one per row: 1 loops "
     "and levels with error marks, 2 data segments, 3 segment error notes, 4 element error notes, 5 data segments "
     "numbered from the first row. In these lines backslash, CR, LF and tab are written as \\\\, \\r, \\n "
     "and \\t.",
     {kFile},
     {{"--mode",
       "MODE",
       ArgKind::Choice,
       "the text form or view mode",
       {100, 101, 102, 1, 2, 3, 4, 5},
       {},
       1,
       kMaxNumber,
       "2"},
      kOut},
     {},
     runView},
};

}  // namespace

// Each of the four characters becomes a backslash and a letter, the backslash itself doubled, so
// the escaping reads back without ambiguity: "a", tab, "b" becomes the four characters a, \, t, b.
// The eight spare bytes cover a few escapes before the string grows.
std::string escapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace edi::cli
