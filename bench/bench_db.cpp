// The claims database: the scan of a folder of generated 837P, 835 and 277 files against the core load of every file
// of it (target: at most 10 times, in time; peak memory at most the load of the largest file + 64 MiB), and the
// Tables tab's first screen of an 837 table of a million records after "837" (target: within 0.5 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "base/console_platform.h"
#include "db/claim_tables.h"
#include "db/folder_scan.h"
#include "db/tables_tab.h"
#include "generators.h"
#include "memory.h"
#include "timing.h"
#include "x12/reader.h"

namespace {

namespace fs = std::filesystem;
using edi::bench::Clock;
using edi::bench::seconds;

// The folder of generated files for the scan: 837P, 835 and 277 files of different sizes, `total` bytes together.
// Cached between runs beside the other generated files.
std::string scanFolder(std::uint64_t total, std::string& error) {
    using edi::bench::FileKind;
    const fs::path dir = edi::bench::outDir() / ("scan-" + edi::bench::sizeLabel(total) + "-v" +
                                                 std::to_string(edi::bench::kGeneratorVersion));
    // Shares of the total: claims most, remittances and status responses beside them.
    const struct {
        FileKind kind;
        const char* name;
        double share;
    } parts[] = {{FileKind::Claims837P, "claims-a.837", 0.25},   {FileKind::Claims837P, "claims-b.837", 0.20},
                 {FileKind::Claims837P, "claims-c.837", 0.10},   {FileKind::Claims837P, "claims-d.837", 0.05},
                 {FileKind::Remittance835, "remit-a.835", 0.15}, {FileKind::Remittance835, "remit-b.835", 0.10},
                 {FileKind::Status277, "status-a.277", 0.10},    {FileKind::Status277, "status-b.277", 0.05}};
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::uint64_t seed = 1;
    for (const auto& p : parts) {
        const fs::path file = dir / p.name;
        ++seed;
        if (fs::is_regular_file(file, ec)) continue;
        const auto bytes = static_cast<std::uint64_t>(p.share * static_cast<double>(total));
        std::fprintf(stderr, "generating %s ...\n", file.string().c_str());
        const auto partial = file.string() + ".partial";
        const auto r = edi::bench::generate(p.kind, partial, bytes, edi::bench::kDefaultSeed + seed);
        if (!r.ok) {
            error = r.error;
            return {};
        }
        fs::rename(partial, file, ec);
    }
    return dir.string();
}

// The best of each phase over the iterations; the peaks of the first (the machine is shared, and the heap keeps
// what earlier work freed).
void BM_ScanVsLoad(benchmark::State& state) {
    std::string error;
    const std::uint64_t total = static_cast<std::uint64_t>(state.range(0)) << 20;
    const std::string folder = scanFolder(total, error);
    if (folder.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> files;
    std::string largest;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() == ".partial") continue;
        files.push_back(e.path().string());
        if (largest.empty() || fs::file_size(e.path()) > fs::file_size(largest)) largest = e.path().string();
    }
    std::sort(files.begin(), files.end());
    const fs::path work = edi::bench::outDir() / "scan-tables";
    fs::create_directories(work);
    edi::ConsolePlatform port;

    double load = 1e30, scan = 1e30, loadPeak = -1, scanPeak = -1;
    edi::db::ScanOutcome outcome;
    for (auto _ : state) {
        auto t = Clock::now();
        for (const std::string& f : files) {
            edi::x12::SegmentStore store = edi::x12::loadX12(port, f);
            benchmark::DoNotOptimize(store.size());
        }
        load = std::min(load, seconds(t));
        if (loadPeak < 0)
            loadPeak = edi::bench::peakGrowth([&] {
                           edi::x12::SegmentStore store = edi::x12::loadX12(port, largest);
                           benchmark::DoNotOptimize(store.size());
                       }).value_or(0);

        auto tables = edi::db::dbaseTables(work.string());
        t = Clock::now();
        const auto peak = edi::bench::peakGrowth([&] { outcome = edi::db::scanFolder(port, *tables, folder); });
        scan = std::min(scan, seconds(t));
        if (scanPeak < 0) scanPeak = peak.value_or(0);
        if (!outcome.committed) state.SkipWithError(outcome.stopped.c_str());
    }
    state.counters["load_s"] = load;
    state.counters["scan_s"] = scan;
    state.counters["scan_x_load"] = scan / load;
    state.counters["largest_load_peak_MiB"] = loadPeak / 1048576.0;
    state.counters["scan_peak_MiB"] = scanPeak / 1048576.0;
    state.counters["scan_peak_over_load_MiB"] = (scanPeak - loadPeak) / 1048576.0;
    state.counters["table3_MiB"] = static_cast<double>(fs::file_size(work / "sbsxt03.dbf")) / 1048576.0;
    state.counters["lines_837"] = static_cast<double>(outcome.records[2]);
    state.counters["lines_835"] = static_cast<double>(outcome.records[3]);
    state.counters["items_277"] = static_cast<double>(outcome.records[4]);
    std::error_code ec;
    fs::remove_all(work, ec);
}

// An 837 table of `records` service lines in a folder of its own, written through the engine (cached between runs).
std::string millionTables(std::uint64_t records, std::string& error) {
    const fs::path dir = edi::bench::outDir() / ("tables-" + std::to_string(records));
    auto tables = edi::db::dbaseTables(dir.string());
    std::error_code ec;
    if (fs::is_regular_file(dir / "sbsxt03.dbf", ec)) {
        std::string m;
        if (auto view = tables->open(edi::db::TableId::Claims, 1, m); view && view->size() == records)
            return dir.string();
    }
    fs::create_directories(dir, ec);
    std::fprintf(stderr, "writing a table of %llu records in %s ...\n", static_cast<unsigned long long>(records),
                 dir.string().c_str());
    auto writer = tables->write(error);
    if (!writer) return {};
    std::mt19937_64 rng(edi::bench::kDefaultSeed);
    const char* last[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "GARCIA", "MILLER", "DAVIS", "LOPEZ"};
    const char* first[] = {"JAMES", "MARY", "ROBERT", "PATRICIA", "JOHN", "JENNIFER", "MICHAEL", "LINDA"};
    std::vector<edi::db::Record> batch;
    const std::size_t fields = edi::db::tableLayout(edi::db::TableId::Claims).fields.size();
    std::uint64_t claim = 0;
    for (std::uint64_t i = 0; i < records;) {
        ++claim;
        const std::string file = "/data/claims/batch-" + std::to_string(claim / 5000) + ".837";
        const std::string subscriber =
            std::string(last[rng() % 9]) + ", " + first[rng() % 8] + " " + std::to_string(rng() % 100000);
        const std::string key = edi::db::recordKey(file, 68, 1, 1, claim % 5000 + 1);
        for (std::uint64_t line = 0, lines = 1 + rng() % 6; line < lines && i < records; ++line, ++i) {
            edi::db::Record r(fields);
            r[0] = file;
            r[1] = "1001";
            r[2] = "1001";
            r[3] = "1001";
            r[4] = std::to_string(claim % 5000 + 1);
            r[5] = "1000";
            r[8] = subscriber;
            r[9] = "C" + std::to_string(claim);
            r[10] = subscriber;
            r[14] = "005010X222A1";
            r[15] = std::to_string(claim * 400);
            r[16] = key;
            r[17] = "202401151200";
            r[18] = std::to_string(rng() % 50000) + "." + std::to_string(rng() % 100);
            r[19] = std::to_string(99200 + rng() % 20);
            r[20] = "202401" + std::to_string(10 + rng() % 20);
            r[21] = std::to_string(claim * 12);
            batch.push_back(std::move(r));
        }
        if (batch.size() >= 4096 || i >= records) {
            if (writer->append(edi::db::TableId::Claims, batch, error) != edi::db::AppendStatus::Ok) return {};
            batch.clear();
        }
    }
    error = writer->commit();
    return error.empty() ? dir.string() : std::string();
}

// "837" pressed: the table opened in its first order, the data of item 1, and the lines of the first screen; then
// "Subscriber Name" chosen, with its first screen.
void BM_TablesFirstScreen(benchmark::State& state) {
    std::string error;
    const std::string dir = millionTables(static_cast<std::uint64_t>(state.range(0)), error);
    if (dir.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    edi::ConsolePlatform port;
    auto tables = edi::db::dbaseTables(dir);
    constexpr std::size_t kScreen = 40;
    double press = 1e30, sort = 1e30, bottom = 1e30;
    std::size_t items = 0;
    for (auto _ : state) {
        edi::db::TablesTab tab(*tables);
        auto t = Clock::now();
        tab.show837(port);
        for (std::size_t i = 1; i <= kScreen; ++i) benchmark::DoNotOptimize(tab.item(i).line);
        press = std::min(press, seconds(t));
        items = tab.itemCount();
        t = Clock::now();
        tab.chooseSort(port, 1);
        for (std::size_t i = 1; i <= kScreen; ++i) benchmark::DoNotOptimize(tab.item(i).line);
        sort = std::min(sort, seconds(t));
        // The end of the list: the index walked to its last entry.
        t = Clock::now();
        benchmark::DoNotOptimize(tab.item(items).line);
        bottom = std::min(bottom, seconds(t));
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["press_837_first_screen_s"] = press;
    state.counters["sort_first_screen_s"] = sort;
    state.counters["last_line_s"] = bottom;
}

}  // namespace

BENCHMARK(BM_ScanVsLoad)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TablesFirstScreen)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
