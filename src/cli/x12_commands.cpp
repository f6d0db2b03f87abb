#include <charconv>
#include <cstring>
#include <memory>

#include "base/sink.h"
#include "cli/commands.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

using x12::NumField;
using x12::SegmentStore;

bool parseCount(const std::string& text, std::size_t& value) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size();
}

void badArguments(const char* command, const char* message) {
    std::fprintf(stderr, "edi-tool %s: %s (see 'edi-tool %s --help')\n", command, message, command);
}

// True when the load found no file to read: missing, not a regular file, or not openable or readable from its
// first byte.
bool unreadable(const x12::LoadResult& load) {
    using x12::LoadStatus;
    return load.notFound() || load.status == LoadStatus::OpenFailed ||
           (load.status == LoadStatus::ReadFailed && load.offset == 0);
}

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

const char* kStoreHelp =
    "Usage: edi-tool store [--main] [--interchange K | --set K | --merge] FILE\n"
    "\n"
    "Loads FILE (delimiters at the start of the file, terminator count, loader) and prints the segment store:\n"
    "a header line, then one tab-separated line per row with the fields row, seg_id, level, loop_id, set_item,\n"
    "seg_pos, file_item, ichg_item, provider_no and seg_text. Backslash, CR, LF and tab in a field are written\n"
    "as \\\\, \\r, \\n and \\t.\n"
    "\n"
    "  --main           load as the main window does (items numbered over the whole file)\n"
    "  --interchange K  print the K-th interchange cut out of the store\n"
    "  --set K          print the K-th transaction set cut out of the store, items renumbered\n"
    "  --merge          print all transaction sets merged into one\n";

int runStore(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    bool main = false, merge = false;
    std::size_t interchange = 0, set = 0;
    std::string file;
    int cuts = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--main") {
            main = true;
        } else if (a == "--merge") {
            merge = true;
            ++cuts;
        } else if (a == "--interchange" || a == "--set") {
            std::size_t value = 0;
            if (i + 1 >= args.size() || !parseCount(args[i + 1], value) || value == 0) {
                badArguments("store", "a positive number must follow --interchange and --set");
                return kBadArguments;
            }
            (a == "--set" ? set : interchange) = value;
            ++cuts;
            ++i;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            badArguments("store", ("unknown option " + a).c_str());
            return kBadArguments;
        } else if (file.empty()) {
            file = a;
        } else {
            badArguments("store", "only one FILE");
            return kBadArguments;
        }
    }
    if (file.empty()) {
        badArguments("store", "FILE is missing");
        return kBadArguments;
    }
    if (cuts > 1 || (main && cuts > 0)) {
        badArguments("store", "--main, --interchange, --set and --merge exclude each other");
        return kBadArguments;
    }
    x12::LoadOptions options;
    options.wholeFileItems = main;
    x12::LoadResult load = x12::loadFile(port, file, options);
    SegmentStore& store = load.store;
    if (!main) {
        if (interchange)
            store = x12::CTL39405A(store, interchange);
        else if (set)
            store = x12::CTL39424A(store, set);
        else if (merge)
            store = x12::CTL39400AH(store, x12::CTL39400AA(store, "ST"));
    }
    printStore(store, out);
    return unreadable(load) ? kUnreadable : kOk;
}

const char* kEnvelopeHelp =
    "Usage: edi-tool envelope FILE K WHAT ANCHOR\n"
    "\n"
    "Prints envelope value WHAT within the K-th ANCHOR range (ANCHOR is ISA or ST) of the loaded FILE:\n"
    "  1 ST01 set type, 2 ISA13 control number, 3 ST03 implementation guide, 4 version (4010, 5010 or ISA12),\n"
    "  10 subscriber name (NM1*IL NM103), 11 submitter name (NM1*41 NM103). Empty when absent.\n";

int runEnvelope(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    std::size_t k = 0, what = 0;
    if (args.size() != 4 || !parseCount(args[1], k) || !parseCount(args[2], what)) {
        badArguments("envelope", "expects FILE K WHAT ANCHOR");
        return kBadArguments;
    }
    x12::LoadResult load = x12::loadFile(port, args[0]);
    std::string value = x12::CTL39400AB(load.store, k, static_cast<int>(what), args[3]);
    std::fprintf(out, "%s\n", value.c_str());
    return unreadable(load) ? kUnreadable : kOk;
}

const char* kIndexHelp =
    "Usage: edi-tool index FILE FIELD\n"
    "\n"
    "Prints the item index of the loaded FILE over numbering FIELD (1 file_item, 2 set_item, 3 ichg_item):\n"
    "entry i is the first row of item i; entries are separated by one blank.\n";

int runIndex(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    std::size_t field = 0;
    if (args.size() != 2 || !parseCount(args[1], field) || field < 1 || field > 3) {
        badArguments("index", "expects FILE FIELD with FIELD 1, 2 or 3");
        return kBadArguments;
    }
    x12::LoadResult load = x12::loadFile(port, args[0]);
    auto index = x12::CTL39400C(load.store, static_cast<int>(field));
    std::string line;
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (i) line += ' ';
        line += std::to_string(index[i]);
    }
    std::fprintf(out, "%s\n", line.c_str());
    return unreadable(load) ? kUnreadable : kOk;
}

const char* kCountsHelp =
    "Usage: edi-tool counts FILE\n"
    "\n"
    "Prints isa=N st=N hl22=N nm185=N hl20=N for the loaded FILE: interchanges, transaction sets, subscriber\n"
    "hierarchy levels, billing provider names and billing provider hierarchy levels.\n";

int runCounts(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    if (args.size() != 1) {
        badArguments("counts", "expects FILE");
        return kBadArguments;
    }
    x12::LoadResult load = x12::loadFile(port, args[0]);
    const SegmentStore& store = load.store;
    std::fprintf(out, "isa=%zu st=%zu hl22=%zu nm185=%zu hl20=%zu\n", x12::CTL39400AA(store, "ISA"),
                 x12::CTL39400AA(store, "ST"), x12::CTL39400AA(store, "HL"), x12::CTL39400AA(store, "NM185"),
                 x12::CTL39400AN(store, 1));
    return unreadable(load) ? kUnreadable : kOk;
}

const char* kViewHelp =
    "Usage: edi-tool view FILE [--mode 100|101|102|1|2|3|4|5] [--out PATH]\n"
    "\n"
    "Prints the segment data view of the loaded FILE. Modes 100 (text), 101 (HTML lines) and 102 (RTF body) print\n"
    "the text form of rows 1 to n - 1 as it is. Modes 1 to 5 print the lines of the interactive view, one per row:\n"
    "1 loops and levels with error marks, 2 data segments (the default), 3 segment error notes, 4 element error\n"
    "notes, 5 data segments numbered from the first row. In these lines backslash, CR, LF and tab are written as\n"
    "\\\\, \\r, \\n and \\t. With --out the view is written to PATH (replaced when complete) instead of standard\n"
    "output.\n";

int runView(Platform& port, const std::vector<std::string>& args, std::FILE* out) {
    std::string file, outPath;
    std::size_t mode = 2;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) {
                badArguments("view", "--out needs a value");
                return kBadArguments;
            }
            outPath = args[++i];
        } else if (args[i] == "--mode") {
            if (i + 1 >= args.size() || !parseCount(args[i + 1], mode) ||
                !((mode >= 1 && mode <= 5) || (mode >= 100 && mode <= 102))) {
                badArguments("view", "--mode takes 100, 101, 102 or 1 to 5");
                return kBadArguments;
            }
            ++i;
        } else if (file.empty() && (args[i].empty() || args[i][0] != '-')) {
            file = args[i];
        } else {
            badArguments("view", ("unexpected argument " + args[i]).c_str());
            return kBadArguments;
        }
    }
    if (file.empty()) {
        badArguments("view", "FILE is missing");
        return kBadArguments;
    }
    x12::LoadResult load = x12::loadFile(port, file);
    const SegmentStore& store = load.store;
    std::unique_ptr<Sink> sink;
    if (outPath.empty())
        sink = std::make_unique<StreamSink>(out);
    else
        sink = std::make_unique<AtomicFileSink>(outPath);
    if (mode >= 100) {
        x12::CTLD39420(store, static_cast<int>(mode), *sink);
    } else {
        std::string line;
        for (std::size_t r = 1; r <= store.size() && !sink->failed(); ++r) {
            line = escapeField(x12::dataViewLine(store, r, static_cast<int>(mode)));
            line += '\n';
            sink->write(line);
        }
    }
    if (!sink->commit()) return cannotWrite("view", outPath.empty() ? "standard output" : outPath, sink->error());
    return unreadable(load) ? kUnreadable : kOk;
}

const CommandRegistrar registrar{
    {"store", "print the segment store of an X12 file, one row per line", kStoreHelp, runStore},
    {"envelope", "print an envelope value (set type, control number, guide, version, names)", kEnvelopeHelp,
     runEnvelope},
    {"index", "print the item index over a numbering field", kIndexHelp, runIndex},
    {"counts", "print the counts of interchanges, sets and hierarchy levels", kCountsHelp, runCounts},
    {"view", "print the segment data view as a text form or as the lines of a view mode", kViewHelp, runView},
};

}  // namespace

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
