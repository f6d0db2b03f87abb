// Claim field benchmarks over generated 837P files: reading the 164 names of the built-in professional export list
// for every claim (names resolved once, one indexed reader), measured side by side with the core load of the same
// file, and the cost of each name per claim on the 10 MiB and the 100 MiB file, to show that no name grows faster
// than the number of claims.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/console_platform.h"
#include "claims/claim_fields.h"
#include "generators.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cached 837P of this size, shared with the other benchmarks (generated when missing).
std::string ensure837(std::uint64_t size, std::string& error) {
    return edi::bench::cachedFile(edi::bench::FileKind::Claims837P, size, error);
}

// The built-in professional export list, in its order.
std::vector<std::string> exportNames() {
    std::vector<std::string> names = {
        "SUBLNAME", "SUBFNAME", "SUBMI",     "SUBNAMEPREFIX", "SUBNAMESUFIX",  "SUBIDCODE",    "SUBADDR1",
        "SUBADDR2", "SUBCITY",  "SUBST",     "SUBZIP",        "SUBSEX",        "SUBSTATUS",    "SUBDOB",
        "SUBREL",   "SUBORDER", "PAYERNAME", "PAYERADDR1",    "PAYERADDR2",    "PAYERCITY",    "PAYERST",
        "PAYERZIP", "PATLNAME", "PATFNAME",  "PATMI",         "PATNAMEPREFIX", "PATNAMESUFIX", "PATADDR1",
        "PATADDR2", "PATCITY",  "PATST",     "PATZIP",        "PATSEX",        "PATMSTAT",     "PATDOB",
        "PATREL",   "CLAIMID",  "CLAIMAMT",  "POSCODE",       "DX1",           "DX2",          "DX3",
        "DX4",      "DX5"};
    for (int n = 1; n <= 10; ++n)
        for (const char* family : {"PROC", "MODA", "MODB", "MODC", "DOS", "AMT", "UNITS", "DXLINK", "POSLINECODE",
                                   "PRICEAMT", "PRICEREF", "ADJUDID"})
            names.push_back(family + std::to_string(n));
    return names;
}

// A file loaded as the X12 File Utility tab loads it.
struct Loaded {
    edi::x12::Delims delims;
    edi::x12::SegmentStore store;
    std::vector<std::size_t> index;
};

Loaded loadForReading(edi::Platform& port, const std::string& file) {
    Loaded l;
    l.delims = edi::x12::readDelims(port, file, 0);
    l.store = edi::x12::loadForMainWindow(port, file, l.delims.term, l.delims.elem, l.delims.sub,
                                          edi::x12::loopIdentifiers());
    l.index = edi::x12::buildItemIndex(l.store, 1);
    return l;
}

// Reads `fields` for every claim of the file; returns the number of claims and adds the bytes of all values.
std::size_t readEveryClaim(const Loaded& l, const std::vector<edi::claims::ResolvedField>& fields,
                           std::size_t& valueBytes) {
    edi::claims::ClaimFieldReader reader(l.store, l.index, l.store.size(), l.delims);
    std::size_t claims = 0;
    const auto items = static_cast<std::int64_t>(l.index.size());
    for (std::int64_t item = 1; item <= items; ++item) {
        const auto count = static_cast<std::int64_t>(reader.claimCount(item));
        claims += static_cast<std::size_t>(count);
        for (std::int64_t k = 1; k <= count; ++k)
            for (const auto& f : fields) valueBytes += reader.value(f, item, k).size();
    }
    return claims;
}

std::map<std::string, double>& loadSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// The core load of the file, the baseline of the ratio below.
void benchCoreLoad(benchmark::State& state, std::uint64_t size) {
    std::string error;
    const std::string file = ensure837(size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    edi::ConsolePlatform port;
    // One untimed load first, as the load benchmark does: the baseline is a warm load, not the process's first touch
    // of that much memory.
    {
        auto warm = edi::x12::loadX12(port, file);
        benchmark::DoNotOptimize(warm.size());
    }
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto store = edi::x12::loadX12(port, file);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(store.size());
        state.PauseTiming();
        { auto gone = std::move(store); }
        state.ResumeTiming();
    }
    loadSeconds()[file] = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
}

// Reads the 164 export names for every claim; x_load is its time over the core load's time in this run.
void benchExportNames(benchmark::State& state, std::uint64_t size) {
    std::string error;
    const std::string file = ensure837(size, error);
    if (file.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    edi::ConsolePlatform port;
    const Loaded l = loadForReading(port, file);
    std::size_t claims = 0, bytes = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto fields = edi::claims::resolveFields(exportNames());
        claims = readEveryClaim(l, fields, bytes);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(bytes);
    }
    const double perRun = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["claims"] = benchmark::Counter(static_cast<double>(claims));
    state.counters["ns_per_claim"] =
        benchmark::Counter(perRun * 1e9 / static_cast<double>(std::max<std::size_t>(claims, 1)));
    if (auto it = loadSeconds().find(file); it != loadSeconds().end())
        state.counters["x_load"] = benchmark::Counter(perRun / it->second);
}

// For each export name alone: its time per claim on the 100 MiB file over its time per claim on the 10 MiB file.
// worst_growth near 1 means every name costs the same per claim whatever the file size.
void benchNameGrowth(benchmark::State& state) {
    std::string error;
    const std::string small = ensure837(10ull << 20, error), large = ensure837(100ull << 20, error);
    if (small.empty() || large.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    edi::ConsolePlatform port;
    const Loaded files[] = {loadForReading(port, small), loadForReading(port, large)};
    const auto names = exportNames();
    double worst = 0;
    std::string worstName;
    std::vector<double> growths;
    for (auto _ : state) {
        worst = 0;
        growths.clear();
        for (const std::string& name : names) {
            const std::vector<edi::claims::ResolvedField> one = edi::claims::resolveFields({name});
            double perClaim[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                double best = 1e30;
                std::size_t claims = 0, bytes = 0;
                for (int rep = 0; rep < 3; ++rep) {  // best of three: the machines here are shared and noisy
                    const auto start = Clock::now();
                    claims = readEveryClaim(files[i], one, bytes);
                    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
                }
                benchmark::DoNotOptimize(bytes);
                perClaim[i] = best / static_cast<double>(std::max<std::size_t>(claims, 1));
            }
            const double growth = perClaim[1] / perClaim[0];
            growths.push_back(growth);
            if (growth > worst) {
                worst = growth;
                worstName = name;
            }
        }
    }
    std::sort(growths.begin(), growths.end());
    state.counters["worst_growth"] = benchmark::Counter(worst);
    if (!growths.empty()) state.counters["median_growth"] = benchmark::Counter(growths[growths.size() / 2]);
    state.SetLabel("worst: " + worstName);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (std::uint64_t mib : {10, 100}) {
        const std::uint64_t size = mib << 20;
        const std::string suffix = "/837p/" + edi::bench::sizeLabel(size);
        benchmark::RegisterBenchmark(("ClaimsCoreLoad" + suffix).c_str(), benchCoreLoad, size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark(("ClaimsExportNames" + suffix).c_str(), benchExportNames, size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    }
    benchmark::RegisterBenchmark("ClaimsNameGrowth/837p/10M-100M", benchNameGrowth)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

}  // namespace
