// Claim status, eligibility and acknowledgement benchmarks, each measured side by side with the core load of its
// file in the same run: the claim status listing of a generated 100 MiB 277 and the eligibility listing of a
// generated 100 MiB 271 (targets: at most 2 times the load), and the reconciliation of a 999 that rejects every
// tenth claim of the generated 100 MiB 837P (target: at most 2 times the load of the 837), with the claim listing's
// status lines rebuilt after it shown apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ack/acknowledgement.h"
#include "base/console_platform.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "eligibility/eligibility.h"
#include "generators.h"
#include "status/claim_status.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

std::string fileOf(benchmark::State& state, edi::bench::FileKind kind) {
    std::string error;
    std::string file = edi::bench::cachedFile(kind, static_cast<std::uint64_t>(state.range(0)) << 20, error);
    if (file.empty()) state.SkipWithError(error.c_str());
    return file;
}

// The best of each phase over the iterations: the machines are shared, the best is the least disturbed.
template <typename Listing>
void listingVsLoad(benchmark::State& state, edi::bench::FileKind kind, Listing&& listing) {
    const std::string file = fileOf(state, kind);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    double load = 1e30, list = 1e30;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        load = std::min(load, seconds(t));
        t = Clock::now();
        const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        rows = listing(store, index);
        list = std::min(list, seconds(t));
        benchmark::DoNotOptimize(rows);
    }
    state.counters["load_s"] = load;
    state.counters["listing_s"] = list;
    state.counters["listing_x_load"] = list / load;
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_StatusListingVsLoad(benchmark::State& state) {
    listingVsLoad(state, edi::bench::FileKind::Status277,
                  [](const edi::x12::SegmentStore& store, const std::vector<std::size_t>& index) {
                      edi::status::StatusData data(store, index, store.size(), store.delims());
                      return edi::status::listingRows(data, {}).size();
                  });
}

void BM_EligibilityListingVsLoad(benchmark::State& state) {
    listingVsLoad(state, edi::bench::FileKind::Eligibility271,
                  [](const edi::x12::SegmentStore& store, const std::vector<std::size_t>& index) {
                      edi::eligibility::EligibilityData data(store, index, store.size(), store.delims());
                      return edi::eligibility::listingRows(data, "271").size();
                  });
}

void BM_ReconcileVsLoad(benchmark::State& state) {
    std::string error;
    const std::uint64_t size = static_cast<std::uint64_t>(state.range(0)) << 20;
    const std::string claims = edi::bench::cachedFile(edi::bench::FileKind::Claims837P, size, error);
    const std::string ack = claims.empty() ? std::string() : edi::bench::cachedAck999(size, error);
    if (ack.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    edi::ConsolePlatform port;
    double load = 1e30, reconcile = 1e30, lines = 1e30;
    std::size_t notes = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        edi::x12::SegmentStore store = edi::x12::loadX12(port, claims);
        load = std::min(load, seconds(t));
        t = Clock::now();
        notes = edi::ack::reconcileAcknowledgement(port, ack, store, store.size()).notesWritten;
        reconcile = std::min(reconcile, seconds(t));
        t = Clock::now();
        {
            const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
            edi::claims::ClaimData data(store, index, store.size(), store.delims());
            std::vector<std::string> status;
            edi::claims::rebuildAckStatusLines(status, data);
            benchmark::DoNotOptimize(status.data());
        }
        lines = std::min(lines, seconds(t));
    }
    state.counters["load_s"] = load;
    state.counters["reconcile_s"] = reconcile;
    state.counters["reconcile_x_load"] = reconcile / load;
    state.counters["status_lines_x_load"] = lines / load;
    state.counters["notes"] = static_cast<double>(notes);
}

}  // namespace

BENCHMARK(BM_StatusListingVsLoad)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_EligibilityListingVsLoad)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ReconcileVsLoad)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
