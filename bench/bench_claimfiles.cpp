// Claim file benchmark, measured side by side with the core load of the same file in the same run:
// - ExtractClaimVsLoad/100: one claim item of the generated 100 MiB 837P (the middle one) written as an extract, as
//   "Create 837" writes it: the item index, the rows of the item and its header, the file's own bytes of them read
//   back, the text, and the file written through a temporary file renamed over it (target: x_load at most 1, the
//   extract costs no more than one load). command_x_load is what edi-tool extract does in all, the load as the X12
//   File Utility loads (items numbered over the whole file) and the extract, over the plain load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/console_platform.h"
#include "base/fileio.h"
#include "base/sink.h"
#include "claimfiles/claim_extract.h"
#include "generators.h"
#include "timing.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

using edi::bench::Clock;
using edi::bench::cpuSeconds;
using edi::bench::seconds;

// Writes the extract of the middle item of `store` (loaded from `file`) to `destination`; its size in bytes.
std::size_t extractMiddle(const edi::x12::SegmentStore& store, const std::string& file, const std::string& destination,
                          std::size_t& segments) {
    const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
    const auto item = static_cast<std::int64_t>(index.size() / 2 + 1);
    const edi::claimfiles::ExtractPlan plan =
        edi::claimfiles::extractPlan(store, store.size(), item, index[static_cast<std::size_t>(item) - 1]);
    const auto texts = edi::claimfiles::fileTexts(store, plan, file);
    const std::string text =
        edi::claimfiles::extractText(store, plan, store.delims(), &segments, texts ? &*texts : nullptr);
    edi::AtomicFileSink sink(destination);
    sink.write(text);
    sink.write("\x1a");
    return sink.commit() ? text.size() + 1 : 0;
}

void BM_ExtractClaimVsLoad(benchmark::State& state) {
    const std::string file = edi::bench::argumentFile(state, edi::bench::FileKind::Claims837P);
    if (file.empty()) return;
    const std::string destination = file + ".extract.837";
    edi::ConsolePlatform port;
    // The best of each phase over the iterations: the machines are shared, the best is the least disturbed.
    double load = 1e30, extract = 1e30, command = 1e30;
    std::size_t bytes = 0, segments = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        {
            edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
            load = std::min(load, seconds(t));
            t = Clock::now();
            bytes = extractMiddle(store, file, destination, segments);
            extract = std::min(extract, seconds(t));
        }
        if (bytes == 0) state.SkipWithError("the extract was not written");

        t = Clock::now();
        {
            edi::x12::LoadOptions options;
            options.wholeFileItems = true;
            const edi::x12::LoadResult tab = edi::x12::loadFile(port, file, options);
            extractMiddle(tab.store, file, destination, segments);
        }
        command = std::min(command, seconds(t));
        std::filesystem::remove(destination);
    }
    state.counters["load_s"] = load;
    state.counters["extract_s"] = extract;
    state.counters["x_load"] = extract / load;
    state.counters["command_x_load"] = command / load;
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["extract_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_ExtractClaimVsLoad)->Arg(100)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
