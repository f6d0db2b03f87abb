#pragma once
// How edi-tool's report commands write what they build: a report streams through a sink into --out (complete or not
// at all) or onto the output stream, and a PDF document is saved to --out; each gives edi-tool's exit status, with
// the message of a failed write.
#include <cstdio>
#include <string>

#include "base/pdf_page.h"
#include "base/sink.h"
#include "cli/commands.h"
#include "x12/segment_store.h"

namespace edi::cli {

// Runs `write` on a sink into `outPath` (written whole through a temporary file) or, when it is empty, onto
// `stream`; the exit status, after the message of a failed write.
template <typename Write>
int emit(const std::string& outPath, std::FILE* stream, const std::string& command, Write&& write) {
    if (outPath.empty()) {
        StreamSink sink(stream);
        write(static_cast<Sink&>(sink));
        return sink.commit() ? kOk : cannotWrite(command, "standard output", sink.error());
    }
    AtomicFileSink sink(outPath);
    if (!sink.failed()) write(static_cast<Sink&>(sink));
    return sink.commit() ? kOk : cannotWrite(command, outPath, sink.error());
}

// Saves `doc` to `outPath`; the exit status, after "edi-tool COMMAND: cannot write PATH: <reason>" when it fails.
int savePdf(pdf::PdfDocument& doc, const std::string& outPath, const char* command);

// The version shown in titles: "4010" or "5010" from the first ISA12, else that ISA12 itself ("" without an ISA).
std::string versionOf(const x12::SegmentStore& store);

}  // namespace edi::cli
