// Viewer benchmarks: the segment data view's first screen and a search over every row, each beside the core load
// of the same file in one run (counter x_load: time over FullLoad's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "base/console_platform.h"
#include "generators.h"
#include "x12/data_view.h"
#include "x12/reader.h"

namespace {

using edi::bench::FileKind;

std::FILE* devnull() {
    static std::FILE* f = std::fopen("/dev/null", "w");
    return f;
}

// Seconds of one core load of `file`, measured once per process.
double loadSeconds(const std::string& file) {
    static std::string measured;
    static double seconds = 0;
    if (measured == file) return seconds;
    edi::ConsolePlatform port(devnull());
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        auto store = edi::x12::loadX12(port, file);
        benchmark::DoNotOptimize(store.size());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    measured = file;
    seconds = best;
    return seconds;
}

// The generated 837P of `size`, loaded; false (with the benchmark skipped) when it cannot be made.
bool loaded(benchmark::State& state, std::uint64_t size, std::string& file, edi::x12::SegmentStore& store) {
    std::string error;
    file = edi::bench::cachedFile(FileKind::Claims837P, size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    edi::ConsolePlatform port(devnull());
    store = edi::x12::loadX12(port, file);
    return true;
}

void benchFirstScreen(benchmark::State& state, std::uint64_t size) {
    std::string file;
    edi::x12::SegmentStore store;
    if (!loaded(state, size, file, store)) return;
    double load = loadSeconds(file);
    for (auto _ : state) {
        edi::x12::DataView view(store, store.delims(), file);
        std::size_t bytes = 0;
        for (std::size_t i = 1; i <= 40 && i <= view.lineCount(); ++i) bytes += view.line(i).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["load_s"] = load;
    state.counters["x_load"] =
        benchmark::Counter(load, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void benchSearchAll(benchmark::State& state, std::uint64_t size) {
    std::string file;
    edi::x12::SegmentStore store;
    if (!loaded(state, size, file, store)) return;
    double load = loadSeconds(file);
    for (auto _ : state) {
        // A text that occurs nowhere: every row is examined.
        benchmark::DoNotOptimize(edi::x12::findText(store, "no such text anywhere", 1));
    }
    state.counters["load_s"] = load;
    state.counters["x_load"] =
        benchmark::Counter(load, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
    for (std::uint64_t size : {10ull << 20, 100ull << 20}) {
        std::string suffix = "/837p/" + edi::bench::sizeLabel(size);
        benchmark::RegisterBenchmark(("ViewerFirstScreen" + suffix).c_str(), benchFirstScreen, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("SearchAllRows" + suffix).c_str(), benchSearchAll, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5);
    }
    return true;
}();

}  // namespace
