// File tool benchmarks, each against the floor of reading the same file in the same run: the de-identifier and the
// file information pass over a generated 1 GiB 837P (targets: at least a third of the speed of reading the file, so
// x_read at most 3, and a peak resident growth of at most 64 MiB whatever the size; each is run once before its three
// measured runs, which gives the growth and x_read_first, and also reports x_read_best), and the HL7 viewer's load of a
// 100 MiB HL7 file (target: x_read at most 3). ToolsReadAndWrite shows what writing a whole copy costs at least.
//   ./build-bench/edi_bench --benchmark_filter='Tools'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/console_platform.h"
#include "generators.h"
#include "memory.h"
#include "tools/deidentify/deidentify.h"
#include "tools/fileinfo/file_info.h"
#include "tools/hl7/hl7_viewer.h"

namespace {

using edi::bench::peakGrowth;

namespace fs = std::filesystem;
using edi::bench::FileKind;
using Clock = std::chrono::steady_clock;

// Reads the file in 1 MiB blocks and counts `terminator` with memchr: what any pass over the file costs at least.
std::uint64_t readAndCount(const std::string& file, std::vector<char>& block, char terminator) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return 0;
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::uint64_t count = 0;
    std::size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) {
        const char* p = block.data();
        const char* end = p + got;
        while ((p = static_cast<const char*>(std::memchr(p, terminator, static_cast<std::size_t>(end - p))))) {
            ++count;
            ++p;
        }
    }
    std::fclose(f);
    return count;
}

std::map<std::string, double>& baselines() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The baseline of `file`: as measured by its ReadAndCount in this run, or the best of a few reads.
double baselineSeconds(const std::string& file, char terminator) {
    if (auto it = baselines().find(file); it != baselines().end()) return it->second;
    std::vector<char> block(1 << 20);
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(readAndCount(file, block, terminator));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

std::string kindFile(FileKind kind, std::uint64_t size, benchmark::State& state) {
    std::string error;
    std::string file = edi::bench::cachedFile(kind, size, error);
    if (file.empty()) state.SkipWithError(error.c_str());
    return file;
}

void report(benchmark::State& state, double seconds, const std::string& file, char terminator,
            std::optional<double> growth) {
    const double perRun = seconds / static_cast<double>(state.iterations());
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["x_read"] = benchmark::Counter(perRun / baselineSeconds(file, terminator));
    if (growth)
        state.counters["rss_growth"] =
            benchmark::Counter(*growth, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

void benchReadAndCount(benchmark::State& state, FileKind kind, std::uint64_t size, char terminator) {
    const std::string file = kindFile(kind, size, state);
    if (file.empty()) return;
    std::vector<char> block(1 << 20);
    readAndCount(file, block, terminator);  // into the page cache
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(readAndCount(file, block, terminator));
        spent += Clock::now() - start;
    }
    baselines()[file] = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(file)));
}

// Reads the file in 1 MiB blocks and writes each to a new file: what any tool that writes a whole copy costs at
// least (the kernel's part of writing a new file included).
bool readAndWrite(const std::string& file, const std::string& copy, std::vector<char>& block) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::setvbuf(in, nullptr, _IONBF, 0);
    std::setvbuf(out, nullptr, _IONBF, 0);
    bool ok = true;
    std::size_t got;
    while (ok && (got = std::fread(block.data(), 1, block.size(), in)) > 0)
        ok = std::fwrite(block.data(), 1, got, out) == got;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

// The floor of a tool that writes a copy, beside the floor of reading: the copy goes to a scratch folder and is
// removed after each run (untimed), as the de-identifier's is. On a virtual machine a new file's pages may cost the
// host's page faults when they land in memory never used before, and much less in memory a removed file just freed:
// the first copy of a run pays the most.
void benchReadAndWrite(benchmark::State& state, std::uint64_t size) {
    const std::string file = kindFile(FileKind::Claims837P, size, state);
    if (file.empty()) return;
    const fs::path dir = fs::temp_directory_path() / ("edi-bench-copy-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string copy = (dir / "copy.x12").string();
    std::vector<char> block(1 << 20);
    bool written = true;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        written = readAndWrite(file, copy, block) && written;
        spent += Clock::now() - start;
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!written) state.SkipWithError("the copy was not written");
    report(state, std::chrono::duration<double>(spent).count(), file, '~', std::nullopt);
}

// The de-identifier writes its copy beside the input: the input is linked into a scratch folder of this run, and
// the copy is removed after each run (untimed), so no run is asked to replace an earlier one.
void benchDeidentify(benchmark::State& state, std::uint64_t size) {
    const std::string cached = kindFile(FileKind::Claims837P, size, state);
    if (cached.empty()) return;
    const fs::path dir = fs::temp_directory_path() / ("edi-bench-deid-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string input = (dir / "claims.x12").string();
    fs::create_symlink(cached, input);
    edi::ConsolePlatform port;
    bool written = true;
    // A first run, outside the measured ones, gives the peak resident growth and what the first copy of a process
    // costs (x_read_first): it may land in memory the virtual machine's host has never given it and pay for that.
    const auto firstStart = Clock::now();
    const std::optional<double> growth = peakGrowth([&] { written = edi::tools::deidentifyFile(port, input).written; });
    const Clock::duration first = Clock::now() - firstStart;
    fs::remove(edi::tools::deidentifiedPath(input));
    Clock::duration spent{}, best = Clock::duration::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        written = edi::tools::deidentifyFile(port, input).written && written;
        const Clock::duration took = Clock::now() - start;
        spent += took;
        best = std::min(best, took);
        state.PauseTiming();
        fs::remove(edi::tools::deidentifiedPath(input));
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!written) state.SkipWithError("the copy was not written");
    report(state, std::chrono::duration<double>(spent).count(), cached, '~', growth);
    state.counters["x_read_best"] =
        benchmark::Counter(std::chrono::duration<double>(best).count() / baselineSeconds(cached, '~'));
    state.counters["x_read_first"] =
        benchmark::Counter(std::chrono::duration<double>(first).count() / baselineSeconds(cached, '~'));
}

// What the window's pass costs: the report kept as the window keeps it (entries, spilled to a temporary file; its
// lines are made only when shown), each node counted.
class CountingListener : public edi::tools::FileInfoListener {
  public:
    void node(std::size_t, std::size_t, std::string_view text) override { nodeBytes += text.size(); }
    void controlCharacter(unsigned char code, std::uint64_t offset) override { report.add(code, offset); }
    void controlCharacters(const std::uint64_t* entries, std::size_t count) override {
        report.addEntries(entries, count);
    }
    edi::tools::ControlReport report;
    std::uint64_t nodeBytes = 0;
};

void benchFileInfo(benchmark::State& state, std::uint64_t size) {
    const std::string file = kindFile(FileKind::Claims837P, size, state);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    std::uint64_t claims = 0, reportLines = 0;
    // A first run, outside the measured ones, gives the peak resident growth and what the first pass of a process
    // costs (x_read_first).
    const auto firstStart = Clock::now();
    const std::optional<double> growth = peakGrowth([&] {
        CountingListener listener;
        edi::tools::fileInfoPass(port, file, listener);
    });
    const Clock::duration first = Clock::now() - firstStart;
    Clock::duration spent{};
    Clock::duration best = Clock::duration::max();
    for (auto _ : state) {
        CountingListener listener;
        const auto start = Clock::now();
        claims = edi::tools::fileInfoPass(port, file, listener).claims;
        const Clock::duration took = Clock::now() - start;
        spent += took;
        best = std::min(best, took);
        reportLines = listener.report.size();
    }
    report(state, std::chrono::duration<double>(spent).count(), file, '~', growth);
    state.counters["x_read_best"] =
        benchmark::Counter(std::chrono::duration<double>(best).count() / baselineSeconds(file, '~'));
    state.counters["x_read_first"] =
        benchmark::Counter(std::chrono::duration<double>(first).count() / baselineSeconds(file, '~'));
    state.counters["claims"] = benchmark::Counter(static_cast<double>(claims));
    state.counters["report_lines"] = benchmark::Counter(static_cast<double>(reportLines));
}

void benchHl7Open(benchmark::State& state, std::uint64_t size) {
    const std::string file = kindFile(FileKind::Hl7Messages, size, state);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    std::size_t segments = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // Opening: the MSH check, the load and the viewer's model with its first screen of lines.
        if (!edi::tools::beginsWithMsh(port, file)) {
            state.SkipWithError("no MSH");
            return;
        }
        edi::tools::Hl7Viewer viewer(edi::tools::loadHl7Segments(port, file));
        for (std::size_t i = 1; i <= 40 && i <= viewer.lineCount(); ++i) benchmark::DoNotOptimize(viewer.line(i));
        spent += Clock::now() - start;
        segments = viewer.lineCount();
        state.PauseTiming();
        { auto gone = std::move(viewer); }
        state.ResumeTiming();
    }
    report(state, std::chrono::duration<double>(spent).count(), file, '\r', std::nullopt);
    state.counters["segments"] = benchmark::Counter(static_cast<double>(segments));
}

[[maybe_unused]] const bool kRegistered = [] {
    const std::uint64_t gib = 1ull << 30, hundredMib = 100ull << 20;
    auto add = [](const std::string& name, auto fn, auto... args) {
        benchmark::RegisterBenchmark(name.c_str(), fn, args...)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    };
    add("ToolsReadAndCount/837p/1G", benchReadAndCount, FileKind::Claims837P, gib, '~');
    benchmark::RegisterBenchmark("ToolsDeidentify/837p/1G", benchDeidentify, gib)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("ToolsFileInfo/837p/1G", benchFileInfo, gib)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // After the de-identifier, so that its copy is not written into the memory this one has just freed.
    add("ToolsReadAndWrite/837p/1G", benchReadAndWrite, gib);
    add("ToolsReadAndCount/hl7/100M", benchReadAndCount, FileKind::Hl7Messages, hundredMib, '\r');
    add("ToolsHl7Open/hl7/100M", benchHl7Open, hundredMib);
    return true;
}();

}  // namespace
