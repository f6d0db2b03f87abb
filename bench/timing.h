#pragma once
// What the benchmarks that time phases side by side share: the time of a phase on the clock and in processor time,
// and the generated file of a benchmark's size argument (in MiB), the benchmark skipped when it cannot be made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "generators.h"

namespace edi::bench {

using Clock = std::chrono::steady_clock;

// Seconds on the clock since `from`.
inline double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Processor time of the process since `from` (user and system, page faults included), which other work on a
// shared machine disturbs less than the time on the clock.
inline double cpuSeconds(std::clock_t from) {
    return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC;
}

// The cached file of `kind` whose size in MiB is the benchmark's first argument; "" (and the benchmark skipped with
// the reason) when it cannot be generated.
inline std::string argumentFile(benchmark::State& state, FileKind kind) {
    std::string error;
    std::string file = cachedFile(kind, static_cast<std::uint64_t>(state.range(0)) << 20, error);
    if (file.empty()) state.SkipWithError(error.c_str());
    return file;
}

}  // namespace edi::bench
