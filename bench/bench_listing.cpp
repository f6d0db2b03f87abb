// Claim listing benchmarks on the generated 100 MiB 837P: the listing lines (mode 200) and the text report of every
// claim (mode 100), each measured side by side with the core load of the same file in the same run. The counters
// x_load give each output's cost as a multiple of the load (targets: listing at most 3, text report at most 10, the
// PDF document of every item, built and saved, at most 20, measured on the 10 MiB and the 100 MiB 837P).
// The report streams into a sink that gathers 1 MiB chunks, as edi-tool's file and standard output do, and counts
// them instead of writing them, so the figure is the report's own cost and not the disk's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/console_platform.h"
#include "base/pdf_page.h"
#include "base/sink.h"
#include "claims/listing.h"
#include "generators.h"
#include "memory.h"
#include "timing.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

using edi::bench::peakGrowth;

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

void BM_ListingVsLoad(benchmark::State& state) {
    const std::string file = edi::bench::argumentFile(state, edi::bench::FileKind::Claims837P);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    // The best of each phase over the iterations: the machines are shared, the best is the least disturbed.
    double load = 1e30, listing = 1e30, report = 1e30, loadCpu = 1e30, reportCpu = 1e30;
    std::size_t lines = 0, bytes = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::clock_t c = std::clock();
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        load = std::min(load, seconds(t));
        loadCpu = std::min(loadCpu, cpuSeconds(c));

        std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        t = Clock::now();
        {
            edi::claims::ClaimData data(store, index, store.size(), store.delims());
            lines = edi::claims::buildListing(data, {}).lines.size();
        }
        listing = std::min(listing, seconds(t));

        t = Clock::now();
        c = std::clock();
        {
            edi::claims::ClaimData data(store, index, store.size(), store.delims());
            CountingSink sink;
            edi::claims::claimListing(data, 100, {}, {"5010", file, false}, sink);
            sink.commit();
            bytes = sink.bytes;
        }
        report = std::min(report, seconds(t));
        reportCpu = std::min(reportCpu, cpuSeconds(c));
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["load_s"] = load;
    state.counters["listing_s"] = listing;
    state.counters["report_s"] = report;
    state.counters["listing_x_load"] = listing / load;
    state.counters["report_x_load"] = report / load;
    state.counters["report_cpu_x_load"] = reportCpu / loadCpu;
    state.counters["items"] = static_cast<double>(lines);
    state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
}

// The PDF document of every claim (mode 103), built and saved, against the load of the same file, in wall and
// processor time, with its size and the growth of the peak resident size while it is made (pages are written out
// as they are done, so the growth stays flat from 10 MiB to 100 MiB). A 10 MiB file already makes some 35,000
// pages, 100 MiB some 350,000.
void BM_ListingPdfVsLoad(benchmark::State& state) {
    const std::string file = edi::bench::argumentFile(state, edi::bench::FileKind::Claims837P);
    if (file.empty()) return;
    edi::ConsolePlatform port;
    const std::string pdfPath = file + ".listing.pdf";
    double load = 1e30, pdf = 1e30, loadCpu = 1e30, pdfCpu = 1e30;
    int pages = 0;
    std::uintmax_t pdfBytes = 0;
    double rssGrowth = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        std::clock_t c = std::clock();
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        load = std::min(load, seconds(t));
        loadCpu = std::min(loadCpu, cpuSeconds(c));
        std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        t = Clock::now();
        c = std::clock();
        const auto growth = peakGrowth([&] {
            edi::claims::ClaimData data(store, index, store.size(), store.delims());
            auto doc = edi::pdf::openPdf();
            edi::claims::claimListing(port, data, 103, {}, {"5010", file, false}, doc.get());
            pages = doc->pageCount();
            if (!edi::pdf::closePdf(*doc, pdfPath)) state.SkipWithError("the PDF was not written");
        });
        if (growth) rssGrowth = std::max(rssGrowth, *growth);
        pdf = std::min(pdf, seconds(t));
        pdfCpu = std::min(pdfCpu, cpuSeconds(c));
        std::error_code ec;
        pdfBytes = std::filesystem::file_size(pdfPath, ec);
        std::filesystem::remove(pdfPath, ec);
    }
    state.counters["load_s"] = load;
    state.counters["pdf_s"] = pdf;
    state.counters["pdf_x_load"] = pdf / load;
    state.counters["pdf_cpu_x_load"] = pdfCpu / loadCpu;
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(pdfBytes) / 1e6;
    state.counters["rss_growth_MB"] = rssGrowth / 1e6;
}

}  // namespace

BENCHMARK(BM_ListingPdfVsLoad)->Arg(10)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ListingPdfVsLoad)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ListingVsLoad)->Arg(100)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
