// Export benchmarks, each measured side by side with the core load of the same file in the same run:
// - ExportClaimsVsLoad/100: the generated 100 MiB 837P exported to CSV with the built-in professional list (164 names
//   per claim), as "Begin" writes it: records appended to a file through the appending sink (target: x_load at most
//   10), and the same export into a sink that only counts its bytes (the export's own cost, without the disk);
// - ExportRemittanceVsLoad/100: the generated 100 MiB 835 exported to CSV with every remittance field (target:
//   x_load at most 10).
// Both report rss_growth, the growth of the peak resident size during the export after the load (target: at most
// 64 MiB): records stream into the sink, so memory does not grow with the export.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/console_platform.h"
#include "base/sink.h"
#include "exports/export_writer.h"
#include "exports/field_maps.h"
#include "generators.h"
#include "memory.h"
#include "timing.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

using edi::bench::peakGrowth;

using edi::bench::Clock;
using edi::bench::cpuSeconds;
using edi::bench::seconds;

// Takes the export's chunks and keeps only their size.
class CountingSink : public edi::Sink {
  public:
    // Constructed with edi::kSinkBuffer, the buffer size the base Sink takes; the export's output
    // reaches this sink only through the chunks passed to deliver below.
    CountingSink() : Sink(edi::kSinkBuffer) {}
    // The running total of every delivered chunk's size; the counted pass passes it to
    // DoNotOptimize after commit, so the counting is not dropped as dead work.
    std::size_t bytes = 0;

  protected:
    // Adds the chunk's size and returns 0 for every chunk; DoNotOptimize on the data pointer keeps
    // the compiler from discarding the work that produced the chunk, so the counted pass times
    // formatting without any disk writes.
    int deliver(std::string_view chunk) override {
        bytes += chunk.size();
        benchmark::DoNotOptimize(chunk.data());
        return 0;
    }
};

// Every name of the remittance field table that a map can list, line fields for service lines 1 to 4.
std::vector<std::string> remittanceNames();

// Each iteration runs three timed phases on one loaded store: the load, the export into a file
// sink inside peakGrowth, and the same export into a CountingSink. The index and request are built
// between phases and are never timed. Times keep their minimum over iterations, while memory
// growth keeps its maximum. Ratios divide by the best load: a 2 s load with a 12 s file export
// reports x_load 6.
void exportVsLoad(benchmark::State& state, edi::bench::FileKind kind, const std::vector<std::string>& names) {
    const std::string file = edi::bench::argumentFile(state, kind);
    // An empty name ends the benchmark here, with no counters set.
    if (file.empty()) return;
    const std::string destination = file + ".export.csv";
    edi::ConsolePlatform port;
    // The best of each phase over the iterations: the machines are shared, the best is the least disturbed.
    double load = 1e30, toFile = 1e30, counted = 1e30, growth = -1;
    // Overwritten on every iteration, so the counters report the last run's record count and file
    // size.
    std::uint64_t records = 0, bytes = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        // The store lives to the end of the iteration body, so its destruction falls after the
        // counted phase's clock and into no timed phase.
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        load = std::min(load, seconds(t));
        // The item index and the request hold references to the store, so both must be built after
        // the load and used only inside this iteration.
        const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        edi::exports::ExportRequest request(store, index, edi::x12::envelopeValue(store, 1, 1, "ST"));
        request.context[0] = file;
        edi::exports::WriteOptions options;
        options.header = true;

        // AppendFileSink appends, so a file left by an earlier iteration or an interrupted run
        // would be extended and inflate export_MB; removing it first keeps each pass starting from
        // an empty file.
        std::filesystem::remove(destination);
        bool written = false;
        t = Clock::now();
        // peakGrowth times nothing itself; the clock started just above spans the whole lambda. It
        // returns an empty optional when it cannot measure, and then growth is left unchanged.
        std::optional<double> g = peakGrowth([&] {
            edi::AppendFileSink sink(destination);
            edi::exports::WriteResult r = edi::exports::writeExport(request, names, options, sink);
            // The run counts as written only when both the sink's commit and the export succeed; a
            // failure marks the benchmark with an error, but the loop and the remaining phases
            // still run.
            written = sink.commit() && !r.failed;
            records = r.records;
        });
        toFile = std::min(toFile, seconds(t));
        if (!written) state.SkipWithError("the export was not written");
        if (g) growth = std::max(growth, *g);
        // Read before the removal below, so the size is that of the file this iteration wrote.
        bytes = std::filesystem::file_size(destination);
        std::filesystem::remove(destination);

        // The same request and names go into a sink that only counts, so the difference between
        // export_s and this time is the cost of the file writes; this pass's WriteResult is not
        // checked.
        t = Clock::now();
        {
            CountingSink sink;
            edi::exports::writeExport(request, names, options, sink);
            sink.commit();
            benchmark::DoNotOptimize(sink.bytes);
        }
        counted = std::min(counted, seconds(t));
    }
    state.counters["load_s"] = load;
    state.counters["export_s"] = toFile;
    // The file export's best time over the best load, the figure held to at most 10;
    // counted_x_load is the same ratio without the disk.
    state.counters["x_load"] = toFile / load;
    state.counters["counted_x_load"] = counted / load;
    state.counters["records"] = static_cast<double>(records);
    state.counters["fields"] = static_cast<double>(names.size());
    // Decimal megabytes (1e6 bytes), unlike rss_growth, which is reported with 1024-based units.
    state.counters["export_MB"] = static_cast<double>(bytes) / 1e6;
    // growth stays at -1 unless some iteration's peakGrowth returned a value, and then rss_growth
    // is left out of the report.
    if (growth >= 0)
        state.counters["rss_growth"] =
            benchmark::Counter(growth, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

void BM_ExportClaimsVsLoad(benchmark::State& state) {
    // The 837P export uses the library's professional field list.
    exportVsLoad(state, edi::bench::FileKind::Claims837P, edi::exports::professionalFields());
}

void BM_ExportRemittanceVsLoad(benchmark::State& state) {
    // The 835 export uses the list built below from the remittance field table.
    exportVsLoad(state, edi::bench::FileKind::Remittance835, remittanceNames());
}

std::vector<std::string> remittanceNames() {
    std::vector<std::string> names = {"SETCONTROLNUMBER",
                                      "TRANSHANDCODE",
                                      "TRANSTOTALPAYAMT",
                                      "TRANSDC",
                                      "TRANSPAYMETHOD",
                                      "TRANSDATE",
                                      "TRACEREFID",
                                      "TRACEORGID",
                                      "TRACEREFRENCEID",
                                      "RECEIVERID",
                                      "PRODDATE",
                                      "PAYERNAME",
                                      "PAYERADDRESS1",
                                      "PAYERADDRESS2",
                                      "PAYERCITY",
                                      "PAYERSTATE",
                                      "PAYERZIPCODE",
                                      "PAYEENAME",
                                      "PAYEEIDQUAL",
                                      "PAYEEID",
                                      "PAYEEADDRESS1",
                                      "PAYEEADDRESS2",
                                      "PAYEECITY",
                                      "PAYEESTATE",
                                      "PAYEEZIPCODE",
                                      "PAYEEADIDQUAL",
                                      "PAYEEADID",
                                      "PROVADJREFID",
                                      "PROVADJPERIOD",
                                      "CLAIMPATCTL",
                                      "CLAIMSTATUSCODE",
                                      "CLAIMSTATUS",
                                      "CLAIMSTATUSDESC",
                                      "CLAIMTOTALCHARGE",
                                      "CLAIMTOTALPAID",
                                      "PATRESPONSIBLE",
                                      "FILIND",
                                      "FILINDDESC",
                                      "PAYERCLAIMCODE",
                                      "FACILITYTYPECODE",
                                      "CLAIMFREQ",
                                      "PATSTATCODE",
                                      "DRGCODE",
                                      "DRGQTY",
                                      "DISCHGPCT",
                                      "PRIMARYCLAIMTOTALPAID",
                                      "SECONDARYCLAIMTOTALPAID",
                                      "TERTIARYCLAIMTOTALPAID",
                                      "CLMADJGRPCODE",
                                      "CLMADJCODE",
                                      "CLMADJAMT",
                                      "CLMADJQTY",
                                      "CLMADJGRPDESC",
                                      "CLMADJCODE1",
                                      "CLMADJAMT1",
                                      "XCLMADJAMT1",
                                      "CLMREMARKCODE",
                                      "CLMCODELISTQUALIFIER",
                                      "CLAIMMSTATEMENTPERIODSTART",
                                      "CLAIMMSTATEMENTPERIODEND",
                                      "CLAIMDATEEXP",
                                      "CLAIMDATEREC",
                                      "XOVERCARRIER",
                                      "PATLNAME",
                                      "PATFNAME",
                                      "PATMI",
                                      "PATID",
                                      "PATIDQUALCODE",
                                      "PATIDQUAL",
                                      "SUBLNAME",
                                      "SUBFNAME",
                                      "SUBMI",
                                      "SUBID",
                                      "SUBIDQUALCODE",
                                      "SUBIDQUAL",
                                      "SERVICEPROVIDER",
                                      "SERVICEPROVIDERID",
                                      "SERVICEPROVIDERIDQUAL",
                                      "MOAMIATYPE",
                                      "MOAPERCENT",
                                      "MOAMOUNTPAYABLE",
                                      "MOAREMARK1",
                                      "MIACOVDVC",
                                      "MIAOPOUTAMT",
                                      "MEDICALRECORDIDNUMBER",
                                      "GROUPPOLICYNUMBER",
                                      "MEMBERIDNUMBER",
                                      "AUTHORIZATIONNUMBER",
                                      "RENPROVNPIID",
                                      "CLAIMSUPPLEMENTALAMTAU",
                                      "CLAIMSUPPLEMENTALQTYCA"};
    for (int n = 1; n <= 4; ++n) {
        for (const char* f :
             {"DATEOFSERVICE",   "PROCEDURE",      "PROCEDUREMODA", "PROCEDUREMODB",   "PROCBILLEDAMT", "PROCPAYAMT",
              "PROCREVENUECODE", "PROCUNITSPAID",  "PROCUNITS",     "PROCALLOWEDAMT",  "PROCDEDUCTAMT", "PROCCOINSAMT",
              "PROCCOADJAMT",    "PROCPROTHERAMT", "PROCCOPAYAMT",  "SERVICEDATEFROM", "SERVICEDATETO", "PROCCTLNUMBER",
              "PROCREMARKCODE",  "PROCADJGRPCODE", "PROCADJCODE",   "PROCADJAMT",      "XPROCADJAMT"})
            names.push_back(f + std::to_string(n));
    }
    return names;
}

}  // namespace

// Arg(100) is the size that argumentFile reads to pick the generated file. With two iterations,
// each time counter is the better of two runs and rss_growth the larger.
BENCHMARK(BM_ExportClaimsVsLoad)->Arg(100)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportRemittanceVsLoad)->Arg(100)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
