#pragma once
// A report of blocks of text lines (one block per item: a listing, the response lines of each subscriber) written
// into a sink as text, HTML or RTF, or into a PDF document. The claim status and eligibility commands share it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/sink.h"

namespace edi::pdf {
class PdfDocument;
}

namespace edi::status {

// One block of the report: its heading ("" for none) and its lines.
struct LineBlock {
    std::string heading;
    std::vector<std::string> lines;
};

// Writes `count` blocks (block i from 1 made by `block`) under `title` into `out`: 100 text (CR LF), 101 HTML
// (escaped, "<BR>" after each line), 102 RTF body (escaped, "\par" after each line), 200 the lines alone, each
// followed by LF. False when the sink failed (the report stops at the block where it failed).
bool writeLineReport(Sink& out, int mode, const std::string& title, std::size_t count,
                     const std::function<LineBlock(std::size_t)>& block);
// Writes the blocks into `pdf`, each block on pages of its own.
void writeLineReport(pdf::PdfDocument& pdf, const std::string& title, std::size_t count,
                     const std::function<LineBlock(std::size_t)>& block);

}  // namespace edi::status
