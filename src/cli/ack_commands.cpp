// edi-tool ack, reconcile and message: the acknowledgement view of a 997 or 999, the claim listing's status lines
// after reconciling an acknowledgement with an 837, and the lines of an 864 text message.
#include "ack/acknowledgement.h"
#include "ack/message.h"
#include "base/fileio.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

void writeLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

bool readable(const std::string& command, const std::string& file) {
    if (isRegularFile(file)) return true;
    std::fprintf(stderr, "edi-tool %s: cannot read %s\n", command.c_str(), file.c_str());
    return false;
}

int runAck(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("ack", file)) return kUnreadable;
    const x12::SegmentStore store = loadInterchange(port, file, false).store;
    for (const std::string& line : ack::ackView(store, store.size()).allLines()) writeLine(out, line);
    return kOk;
}

int runReconcile(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE837");
    const std::string& ackFile = args.text("ACKFILE");
    if (!readable("reconcile", file) || !readable("reconcile", ackFile)) return kUnreadable;
    x12::SegmentStore store = loadInterchange(port, file, false).store;
    const std::vector<std::size_t> index = x12::CTL39400C(store, 1);
    const ack::Reconciliation r = ack::CTL39400O(port, ackFile, store, store.size());
    claims::ClaimData data(store, index, store.size(), store.delims());
    std::vector<std::string> lines;
    claims::CTL39406E(lines, data);
    for (const std::string& line : lines) writeLine(out, line);
    writeLine(out, r.setError);
    return kOk;
}

int runMessage(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    if (!readable("message", file)) return kUnreadable;
    const x12::SegmentStore store = loadInterchange(port, file, false).store;
    writeLine(out, "Message Title :  " + ack::CTL39409AC(store, store.size()));
    for (const std::string& line : ack::messageLines(store, store.size())) writeLine(out, line);
    return kOk;
}

const CommandRegistrar registrar{
    {"ack",
     "the acknowledgement view of a 997 or 999 file",
     "Loads the 997 or 999 FILE and writes the lines of its acknowledgement view: the eight header lines (group and "
     "set responses, interchange acknowledgement), the error information lines (every AK3/IK3 segment error and "
     "AK4/IK4 element error) and the error count line.",
     {{"FILE", "", ArgKind::Text, "the 997 or 999 file"}},
     {},
     {},
     runAck},
    {"reconcile",
     "the claim listing's status lines after reconciling an acknowledgement with an 837",
     "Loads the 837 FILE837, notes the errors the 997 or 999 ACKFILE reports for its group (GS06 of its last GS) in "
     "its rows, and writes the claim listing's status lines, one per subscriber, then the acknowledgement summary "
     "(the set error text of the last matched AK5 or IK5; an empty line when there is none). An acknowledgement "
     "that answers no group of FILE837 is reported on standard error.",
     {{"FILE837", "", ArgKind::Text, "the 837 file"}, {"ACKFILE", "", ArgKind::Text, "the 997 or 999 file"}},
     {},
     {},
     runReconcile},
    {"message",
     "the lines of an 864 text message",
     "Loads the 864 FILE and writes \"Message Title :  \" with MIT02 of its last MIT, then MSG01 of every MSG "
     "segment, one per line, in file order.",
     {{"FILE", "", ArgKind::Text, "the 864 file"}},
     {},
     {},
     runMessage},
};

}  // namespace

}  // namespace edi::cli
