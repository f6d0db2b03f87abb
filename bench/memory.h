#pragma once
// The resident memory of the benchmark's own process, read from /proc/self/status, for the benchmarks that report
// how much a piece of work grows the peak resident size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace edi::bench {

// A line "Name:   123 kB" of /proc/self/status, in bytes; nullopt where there is no such file.
inline std::optional<std::uint64_t> statusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t keyLen = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, keyLen, key) == 0 && line.size() > keyLen && line[keyLen] == ':')
            return std::strtoull(line.c_str() + keyLen + 1, nullptr, 10) * 1024;
    }
    return std::nullopt;
}

// Resets the process's peak resident size to the current one, so that VmHWM afterwards is the peak of what follows
// (the high-water mark otherwise keeps the peak of an earlier, larger run).
inline bool resetPeakRss() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// Peak resident growth of one call of `work`, where the system can tell.
template <typename Work>
std::optional<double> peakGrowth(Work&& work) {
    const bool ok = resetPeakRss();
    const auto before = statusBytes("VmRSS");
    work();
    const auto peak = statusBytes("VmHWM");
    if (!ok || !before || !peak) return std::nullopt;
    return static_cast<double>(*peak) - static_cast<double>(*before);
}

}  // namespace edi::bench
