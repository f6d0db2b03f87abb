/*
 * Saves a PDF report, printing edi-tool's message and returning its exit status when the save
 * fails, and derives the version shown in report titles from the first ISA segment.
 */
#include "cli/report_output.h"

#include <cstring>

namespace edi::cli {

int savePdf(pdf::PdfDocument& doc, const std::string& outPath, const char* command) {
    int error = 0;
    if (!pdf::closePdf(doc, outPath, &error)) {
        std::fprintf(stderr, "edi-tool %s: cannot write %s: %s\n", command, outPath.c_str(),
                     error > 0 ? std::strerror(error) : "PDF library failure");
        return kUnreadable;
    }
    return kOk;
}

std::string versionOf(const x12::SegmentStore& store) {
    for (std::size_t r = 1; r <= store.size(); ++r) {
        if (store.kind(r) != x12::SegKind::ISA) continue;
        std::string v(store.element(r, 12));
        // For example, 00501 becomes 5010, and any other ISA12 value is returned exactly as read.
        return v == "00401" ? "4010" : v == "00501" ? "5010" : v;
    }
    return {};
}

}  // namespace edi::cli
