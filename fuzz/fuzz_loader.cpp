// Fuzz target for the interchange reader: any bytes as an X12 file. The fast loader must agree with the
// per-character oracle, and every query, cut and merge must run without a fault.
#include <unistd.h>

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

// One scratch file for the whole run, removed when the process ends.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        char name[] = "/tmp/edi-fuzz-loader-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& tempFile() {
    static ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::FILE* devnull = std::fopen("/dev/null", "w");
    edi::ConsolePlatform port(devnull);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = tempFile();
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    using namespace edi::x12;
    SegmentStore s = loadX12(port, file);
    Delims d = readDelims(port, file, 0);
    std::size_t count = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), d.term));
    if (s.size() != count) std::abort();
    if (size <= 4096) {
        auto naive = edi::test::naiveScan(bytes, count, d.elem, d.term, "1000A");
        for (std::size_t r = 1; r <= s.size(); ++r) {
            const auto& w = naive[r - 1];
            if (s.segId(r) != w.segId || s.segText(r) != w.segText || s.numText(r, NumField::Level) != w.level ||
                s.loopId(r) != w.loopId || s.segPos(r) != (w.segPos == INT64_MIN ? kEmpty : w.segPos))
                std::abort();
        }
    }
    std::size_t sets = CTL39400AA(s, "ST");
    std::size_t ichgs = CTL39400AA(s, "ISA");
    for (int field = 1; field <= 3; ++field) (void)CTL39400C(s, field);
    for (int what : {1, 2, 3, 4, 10, 11}) (void)CTL39400AB(s, 1, what, "ST"), (void)CTL39400AB(s, 2, what, "ISA");
    (void)CTL39400AD(s, 1, 1), (void)CTL39400AD(s, 1, 2), (void)CTL39400AD(s, 1, 3);
    (void)CTL39400AM(s, "TRANSACTIONSETDATE");
    (void)CTL39424A(s, 1), (void)CTL39424A(s, sets), (void)CTL39405A(s, ichgs);
    (void)CTL39400AH(s, sets);
    (void)InterchangeChoice::lines(s), (void)SetChoice::lines(s);
    SegmentStore m = CTL49700C(port, file, d.term, d.elem, d.sub, CTL39400AC());
    OpenCheck c = openForViewing(port, file);
    if (c.proceed) (void)loadChecked(port, file, c);
    return 0;
}
