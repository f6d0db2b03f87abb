// Fuzz target for the interchange reader: any bytes as the text of an X12 file, loaded from memory. The fast loader
// must agree with the per-character oracle, the load's status with the text, and every query, cut and merge must
// run without a fault.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/console_platform.h"
#include "support/naive_loader.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

edi::FileText readOf(const std::string& bytes) {
    edi::FileText t;
    t.bytes = edi::TextBuffer(bytes);
    t.status = edi::FileStatus::Ok;
    t.size = bytes.size();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::FILE* devnull = std::fopen("/dev/null", "w");
    edi::ConsolePlatform port(devnull);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    using namespace edi::x12;
    LoadResult loaded = loadBuffer(port, bytes);
    const SegmentStore& s = loaded.store;
    const Delims d = loaded.delims;
    // The interchange begins after a UTF-8 byte-order mark.
    const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t count = static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.end(), d.term));
    // A text made mostly of its terminator byte is refused whole.
    const bool refused = count > maxSegments(bytes.size() - start);
    if (refused != (loaded.status == LoadStatus::TooManySegments)) std::abort();
    if (refused) {
        if (s.size() != 0) std::abort();
        count = 0;
    }
    if (s.size() != count) std::abort();
    const bool isa = bytes.size() >= start + 3 && (bytes[start] | 0x20) == 'i' && (bytes[start + 1] | 0x20) == 's' &&
                     (bytes[start + 2] | 0x20) == 'a';
    if (static_cast<bool>(loaded) != (isa && count > 0 && bytes.size() >= start + 106)) std::abort();
    if (size <= 4096 && !refused) {
        auto naive = edi::test::naiveScan(bytes, count, d.elem, d.term, "1000A", start);
        for (std::size_t r = 1; r <= s.size(); ++r) {
            const auto& w = naive[r - 1];
            if (s.segId(r) != w.segId || s.segText(r) != w.segText || s.numText(r, NumField::Level) != w.level ||
                s.loopId(r) != w.loopId || s.segPos(r) != (w.segPos == INT64_MIN ? kEmpty : w.segPos))
                std::abort();
        }
    }
    std::size_t sets = countRowsOfKind(s, "ST");
    std::size_t ichgs = countRowsOfKind(s, "ISA");
    for (int field = 1; field <= 3; ++field) (void)buildItemIndex(s, field);
    for (int what : {1, 2, 3, 4, 10, 11}) (void)envelopeValue(s, 1, what, "ST"), (void)envelopeValue(s, 2, what, "ISA");
    (void)itemPosition(s, 1, 1), (void)itemPosition(s, 1, 2), (void)itemPosition(s, 1, 3);
    (void)headerFieldValue(s, "TRANSACTIONSETDATE");
    (void)cutTransactionSet(s, 1), (void)cutTransactionSet(s, sets), (void)cutInterchange(s, ichgs);
    (void)mergeTransactionSets(s, sets);
    (void)InterchangeChoice::lines(s), (void)SetChoice::lines(s);

    LoadOptions main;
    main.wholeFileItems = true;
    const std::size_t mainRows = loadBuffer(port, bytes, main).store.size();
    if (refused ? mainRows > 1 : mainRows != count) std::abort();
    OpenCheck c = openForViewing(port, "fuzz.x12", readOf(bytes));
    if (c.proceed) {
        std::size_t rows = c.count;
        if (loadChecked(port, "fuzz.x12", std::move(c)).size() != rows) std::abort();
    }
    return 0;
}
