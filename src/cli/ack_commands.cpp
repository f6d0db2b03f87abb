// edi-tool ack, reconcile and message: the acknowledgement view of a 997 or 999, the claim listing's status lines
// after reconciling an acknowledgement with an 837, and the lines of an 864 text message.
#include "ack/acknowledgement.h"
#include "ack/message.h"
#include "base/fileio.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "cli/commands.h"
#include "cli/load.h"
#include "cli/x12_input.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::cli {

namespace {

// fwrite with an explicit size writes every byte of the line, embedded NUL bytes included, and the
// newline is added here.
void writeLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

// The load of `file` for `command`: kGoOn in `status` when the command may go on with it.
x12::LoadResult loadChecked(Platform& port, const std::string& command, const Args& args, const std::string& file,
                            int& status) {
    // The load is returned whatever checkLoad decides, so callers test status before touching its
    // store.
    x12::LoadResult load = loadInterchange(port, file, false);
    status = checkLoad(command, args, file, load);
    return load;
}

int runAck(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    int status = kGoOn;
    const x12::LoadResult load = loadChecked(port, "ack", args, file, status);
    if (status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    // The view is built over every segment of the store, and its lines go out in order. loadExit
    // then decides the exit status from the load.
    for (const std::string& line : ack::ackView(store, store.size()).allLines()) writeLine(out, line);
    return loadExit(load);
}

int runReconcile(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE837");
    const std::string& ackFile = args.text("ACKFILE");
    int status = kGoOn;
    x12::LoadResult load = loadChecked(port, "reconcile", args, file, status);
    if (status != kGoOn) return status;
    // ACKFILE is only checked for being a regular file here; reconcileAcknowledgement reads it
    // itself. Because FILE837 is loaded first, a bad 837 is reported before a bad ACKFILE.
    if (!isRegularFile(ackFile)) {
        std::fprintf(stderr, "edi-tool reconcile: cannot read %s\n", ackFile.c_str());
        return kUnreadable;
    }
    x12::SegmentStore& store = load.store;
    // The item index is built before reconciling. ClaimData is created after
    // reconcileAcknowledgement has run over the store, so the status lines include the errors it
    // noted.
    const std::vector<std::size_t> index = x12::buildItemIndex(store, 1);
    const ack::Reconciliation r = ack::reconcileAcknowledgement(port, ackFile, store, store.size());
    claims::ClaimData data(store, index, store.size(), store.delims());
    std::vector<std::string> lines;
    // rebuildAckStatusLines fills the empty vector from the claim data; these lines are written
    // before the summary.
    claims::rebuildAckStatusLines(lines, data);
    for (const std::string& line : lines) writeLine(out, line);
    // The set error text is written even when empty, so the output always ends with the summary
    // line.
    writeLine(out, r.setError);
    return loadExit(load);
}

int runMessage(Platform& port, const Args& args, std::FILE* out) {
    const std::string& file = args.text("FILE");
    int status = kGoOn;
    const x12::LoadResult load = loadChecked(port, "message", args, file, status);
    if (status != kGoOn) return status;
    const x12::SegmentStore& store = load.store;
    // The title line is always written first: the fixed label followed by whatever messageTitle
    // returns, then the message lines.
    writeLine(out, "Message Title :  " + ack::messageTitle(store, store.size()));
    for (const std::string& line : ack::messageLines(store, store.size())) writeLine(out, line);
    return loadExit(load);
}

// This object is constructed during static initialization and appends the three commands to the
// shared registry in this order. Each command takes only the force option besides its positionals
// and declares no exclusive groups.
const CommandRegistrar registrar{
    {"ack",
     "the acknowledgement view of a 997 or 999 file",
     "Loads the 997 or 999 FILE and writes the lines of its acknowledgement view: the eight header lines (group and "
     "set responses, interchange acknowledgement), the error information lines (every AK3/IK3 segment error and "
     "AK4/IK4 element error) and the error count line.",
     {{"FILE", "", ArgKind::Text, "the 997 or 999 file"}},
     {forceOption()},
     {},
     runAck},
    {"reconcile",
     "the claim listing's status lines after reconciling an acknowledgement with an 837",
     "Loads the 837 FILE837, notes the errors the 997 or 999 ACKFILE reports for its group (GS06 of its last GS) in "
     "its rows, and writes the claim listing's status lines, one per subscriber, then the acknowledgement summary "
     "(the set error text of the last matched AK5 or IK5; an empty line when there is none). An acknowledgement "
     "that answers no group of FILE837 is reported on standard error.",
     {{"FILE837", "", ArgKind::Text, "the 837 file"}, {"ACKFILE", "", ArgKind::Text, "the 997 or 999 file"}},
     {forceOption()},
     {},
     runReconcile},
    {"message",
     "the lines of an 864 text message",
     "Loads the 864 FILE and writes \"Message Title :  \" with MIT02 of its last MIT, then MSG01 of every MSG "
     "segment, one per line, in file order.",
     {{"FILE", "", ArgKind::Text, "the 864 file"}},
     {forceOption()},
     {},
     runMessage},
};

}  // namespace

}  // namespace edi::cli
