#pragma once
// The load the acknowledgement, claim status and eligibility commands share: one read of the file, the interchange
// searched where the file does not begin with it (a byte-order mark, a leading line), then the full load.
#include <string>

#include "base/fileio.h"
#include "base/platform.h"
#include "x12/reader.h"

namespace edi::cli {

// Loads `file` from its first interchange header; items numbered over the whole file when `wholeFileItems`.
inline x12::LoadResult loadInterchange(Platform& port, const std::string& file, bool wholeFileItems) {
    FileText text = readFileText(file);
    x12::LoadOptions options;
    options.wholeFileItems = wholeFileItems;
    if (text.found()) options.isaOffset = x12::findIsaOffset(port, text);
    return x12::loadFile(port, file, std::move(text), options);
}

}  // namespace edi::cli
