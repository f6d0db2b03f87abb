// Load benchmarks over generated files: the cost of reading a file and counting its terminators (the floor any
// loader pays) against the full load of the reader (delimiters, count, split, classify, number). Both run on the
// same cached file, one after the other in the same process, so the file is in the page cache for both and FullLoad
// can report its time as a multiple of ReadAndCount's (counter x_read). FreshMemory is a reference point, not a
// target: the cost of obtaining and touching as much new memory as a load holds, which on some machines (virtual
// ones with 4 KiB pages in particular) is most of a load's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/console_platform.h"
#include "generators.h"
#include "memory.h"
#include "x12/reader.h"

namespace {

using edi::bench::resetPeakRss;
using edi::bench::statusBytes;

namespace fs = std::filesystem;
using edi::bench::FileKind;
using Clock = std::chrono::steady_clock;

const char* kindName(FileKind kind) {
    return kind == FileKind::Claims837P ? "837p" : "835";
}

std::string ensureFile(FileKind kind, std::uint64_t size, std::string& error) {
    return edi::bench::cachedFile(kind, size, error);
}

// The baseline work: read the file in 1 MiB blocks and count the terminators with memchr.
struct CountResult {
    std::uint64_t bytes = 0;
    std::uint64_t terminators = 0;
    bool ok = false;
};

CountResult readAndCount(const std::string& file, std::vector<char>& block, char terminator) {
    CountResult r;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return r;
    std::setvbuf(f, nullptr, _IONBF, 0);  // the blocks are the buffer; no second copy through stdio's
    std::size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) {
        r.bytes += got;
        const char* p = block.data();
        const char* end = p + got;
        while ((p = static_cast<const char*>(std::memchr(p, terminator, static_cast<std::size_t>(end - p))))) {
            ++r.terminators;
            ++p;
        }
    }
    r.ok = !std::ferror(f);
    std::fclose(f);
    return r;
}

// Seconds per iteration of ReadAndCount for each file, as last measured in this process.
std::map<std::string, double>& baselines() {
    static std::map<std::string, double> seconds;
    return seconds;
}

constexpr char kTerminator = '~';  // what the generators write

void benchReadAndCount(benchmark::State& state, FileKind kind, std::uint64_t size) {
    std::string error;
    const std::string file = ensureFile(kind, size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<char> block(1 << 20);
    CountResult last = readAndCount(file, block, kTerminator);  // brings the file into the page cache
    if (!last.ok) {
        state.SkipWithError(("cannot read " + file).c_str());
        return;
    }
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        last = readAndCount(file, block, kTerminator);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(last.terminators);
    }
    const auto iterations = static_cast<double>(state.iterations());
    baselines()[file] = std::chrono::duration<double>(spent).count() / iterations;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * last.bytes));
    state.counters["segments"] = benchmark::Counter(static_cast<double>(last.terminators));
}

// The baseline for FullLoad's ratio when ReadAndCount did not run on this file in this process (filtered out):
// the best of a few untimed reads.
double baselineSeconds(const std::string& file) {
    if (auto it = baselines().find(file); it != baselines().end()) return it->second;
    std::vector<char> block(1 << 20);
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(readAndCount(file, block, kTerminator).terminators);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

struct MemoryFigures {
    double storeBytes = 0;  // the store's own account, memoryBytes()
    double rows = 0;
    std::optional<double> rssGrowth;  // growth of the peak resident size during the load
};

MemoryFigures measureMemory(edi::Platform& port, const std::string& file) {
    MemoryFigures m;
    const bool reset = resetPeakRss();
    const auto before = statusBytes("VmRSS");
    auto store = edi::x12::loadX12(port, file);
    const auto peak = statusBytes("VmHWM");
    if (reset && before && peak) m.rssGrowth = static_cast<double>(*peak) - static_cast<double>(*before);
    m.storeBytes = static_cast<double>(store.memoryBytes());
    m.rows = static_cast<double>(store.size());
    benchmark::DoNotOptimize(store.size());
    return m;
}

void benchFullLoad(benchmark::State& state, FileKind kind, std::uint64_t size) {
    std::string error;
    const std::string file = ensureFile(kind, size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double fileBytes = static_cast<double>(fs::file_size(file));
    edi::ConsolePlatform port;  // its meter is silent, so the meter costs only the percentage checks

    // The memory figures come from one untimed load, the first of this file in the process: later loads may reuse
    // heap memory an earlier one gave back (glibc keeps freed blocks below 32 MiB), so the resident size would no
    // longer grow by what a load needs.
    static std::map<std::string, MemoryFigures> measured;
    auto it = measured.find(file);
    if (it == measured.end()) it = measured.emplace(file, measureMemory(port, file)).first;
    const MemoryFigures& mem = it->second;
    if (mem.rows == 0) {
        state.SkipWithError(("no segments loaded from " + file).c_str());
        return;
    }

    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto store = edi::x12::loadX12(port, file);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(store.size());
        // Giving the memory back is not part of loading.
        state.PauseTiming();
        { auto gone = std::move(store); }
        state.ResumeTiming();
    }
    const double perLoad = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    const double budget = fileBytes + 64 * mem.rows;  // the memory allowed: the file plus 64 bytes per segment
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(fileBytes)));
    state.counters["segments"] = benchmark::Counter(mem.rows);
    state.counters["x_read"] = benchmark::Counter(perLoad / baselineSeconds(file));
    state.counters["store"] =
        benchmark::Counter(mem.storeBytes, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
    state.counters["mem_ratio"] = benchmark::Counter(mem.storeBytes / budget);
    if (mem.rssGrowth) {
        state.counters["rss_growth"] =
            benchmark::Counter(*mem.rssGrowth, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
        state.counters["rss_ratio"] = benchmark::Counter(*mem.rssGrowth / budget);
    }
}

// Allocates what a load of this file allocates (a buffer the size of the file and one row per segment) and writes
// one byte in every 4 KiB of it, so every page is faulted in as a load's pages are.
void benchFreshMemory(benchmark::State& state, FileKind kind, std::uint64_t size) {
    std::string error;
    const std::string file = ensureFile(kind, size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<char> block(1 << 20);
    const CountResult counted = readAndCount(file, block, kTerminator);
    const std::size_t sizes[] = {static_cast<std::size_t>(counted.bytes),
                                 static_cast<std::size_t>(counted.terminators) * sizeof(edi::x12::SegmentStore::Row)};
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::size_t n : sizes) {
            auto bytes = std::make_unique_for_overwrite<char[]>(n);
            for (std::size_t i = 0; i < n; i += 4096) bytes[i] = 1;
            benchmark::DoNotOptimize(bytes.get());
            benchmark::ClobberMemory();
        }
        spent += Clock::now() - start;
    }
    const double perRun = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (sizes[0] + sizes[1])));
    state.counters["x_read"] = benchmark::Counter(perRun / baselineSeconds(file));
}

// The first line of a small text file, for the run's context; "" when there is none.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Registers the pairs in the order they run: for each file, the baseline first, then the load.
[[maybe_unused]] const bool kRegistered = [] {
    for (FileKind kind : {FileKind::Claims837P, FileKind::Remittance835}) {
        for (std::uint64_t mib : {1, 10, 100}) {
            const std::uint64_t size = mib << 20;
            const std::string suffix = std::string("/") + kindName(kind) + "/" + edi::bench::sizeLabel(size);
            benchmark::RegisterBenchmark(("ReadAndCount" + suffix).c_str(), benchReadAndCount, kind, size)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
            benchmark::RegisterBenchmark(("FullLoad" + suffix).c_str(), benchFullLoad, kind, size)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
            benchmark::RegisterBenchmark(("FreshMemory" + suffix).c_str(), benchFreshMemory, kind, size)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        }
    }
    // Page size policy and allocator tunables change FullLoad and FreshMemory a lot; the report should say which.
    benchmark::AddCustomContext("transparent_hugepage", firstLine("/sys/kernel/mm/transparent_hugepage/enabled"));
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    benchmark::AddCustomContext("GLIBC_TUNABLES", tunables ? tunables : "");
    return true;
}();

}  // namespace
