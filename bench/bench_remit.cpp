// Remittance benchmarks on the generated 100 MiB 835, each measured side by side with the core load of the same file
// in the same run: the listing rows (mode 200), the text report of every claim (mode 100: listing row and detail
// view) and every suffix-free name of the remittance field table read for every claim. The counters x_load give
// each cost as a multiple of the load (targets: listing at most 2, text report at most 10, every name at most 10).
// Outputs stream into a sink that gathers 1 MiB chunks and counts them, so the figures are the work's own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "base/console_platform.h"
#include "base/sink.h"
#include "generators.h"
#include "remit/listing.h"
#include "remit/remit_fields.h"
#include "timing.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

// Takes the report's chunks and keeps only their size.
class CountingSink : public edi::Sink {
  public:
    CountingSink() : Sink(edi::kSinkBuffer) {}
    std::size_t bytes = 0;

  protected:
    int deliver(std::string_view chunk) override {
        bytes += chunk.size();
        benchmark::DoNotOptimize(chunk.data());
        return 0;
    }
};

using edi::bench::Clock;
using edi::bench::cpuSeconds;
using edi::bench::seconds;

// The names of the table that need no suffix: every exact name and every family's plain form (line names are read
// for the caller's line 1).
std::vector<std::string> suffixFreeNames() {
    std::vector<std::string> names;
    for (const edi::fields::FieldRow& row : edi::remit::remitFields().rows()) {
        if (row.end == edi::fields::NameEnd::Digit || row.suffix == edi::fields::SuffixKind::Number) continue;
        if (names.empty() || names.back() != row.pattern) names.push_back(row.pattern);
    }
    return names;
}

void BM_RemitVsLoad(benchmark::State& state) {
    const std::string file = edi::bench::argumentFile(state, edi::bench::FileKind::Remittance835);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    const std::vector<std::string> names = suffixFreeNames();
    // The best of each phase over the iterations: the machines are shared, the best is the least disturbed.
    double load = 1e30, listing = 1e30, report = 1e30, fields = 1e30, loadCpu = 1e30, reportCpu = 1e30,
           fieldsCpu = 1e30;
    std::size_t claims = 0, bytes = 0, values = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::clock_t c = std::clock();
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        load = std::min(load, seconds(t));
        loadCpu = std::min(loadCpu, cpuSeconds(c));
        const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        const edi::remit::RemitContext context{"835", "5010", file, false};

        t = Clock::now();
        {
            edi::remit::RemitData data(store, index, store.size(), store.delims());
            CountingSink sink;
            edi::remit::remittanceListing(port, data, 200, context, sink);
            sink.commit();
        }
        listing = std::min(listing, seconds(t));

        t = Clock::now();
        c = std::clock();
        {
            edi::remit::RemitData data(store, index, store.size(), store.delims());
            CountingSink sink;
            edi::remit::remittanceListing(port, data, 100, context, sink);
            sink.commit();
            bytes = sink.bytes;
        }
        report = std::min(report, seconds(t));
        reportCpu = std::min(reportCpu, cpuSeconds(c));

        t = Clock::now();
        c = std::clock();
        {
            edi::remit::RemitData data(store, index, store.size(), store.delims());
            claims = data.claimCount();
            // Names are resolved once, as a caller of many claims does.
            std::vector<edi::fields::ResolvedField> resolved;
            for (const std::string& name : names) resolved.push_back(edi::remit::remitFields().resolve(name));
            std::size_t filled = 0;
            for (std::int64_t n = 1; n <= static_cast<std::int64_t>(claims); ++n)
                for (const edi::fields::ResolvedField& f : resolved)
                    filled += !data.field(n, f, 1, edi::remit::kFileItem).empty();
            values = filled;
        }
        fields = std::min(fields, seconds(t));
        fieldsCpu = std::min(fieldsCpu, cpuSeconds(c));
        benchmark::DoNotOptimize(values);
    }
    state.counters["load_s"] = load;
    state.counters["listing_x_load"] = listing / load;
    state.counters["report_x_load"] = report / load;
    state.counters["report_cpu_x_load"] = reportCpu / loadCpu;
    state.counters["names_x_load"] = fields / load;
    state.counters["names_cpu_x_load"] = fieldsCpu / loadCpu;
    state.counters["claims"] = static_cast<double>(claims);
    state.counters["names"] = static_cast<double>(names.size());
    state.counters["filled"] = static_cast<double>(values);
    state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_RemitVsLoad)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
