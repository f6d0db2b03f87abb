/*
 * Writes the logs of an export run. startExportLog clears the old temp and debug logs and writes
 * temp.log with the heading, start time, versions and system. endExportLog must follow it: it
 * folds temp.log, the end time, the folder, the map log and any debug log into export.log, then
 * removes temp.log. DebugLog builds a writer trace in memory and writes it out once the trace
 * passes kTraceLimit and again when the log ends. Every file goes through writeWhole, so each ends
 * with one byte 26.
 */
#include "exports/export_log.h"

#if !defined(_WIN32)
#include <sys/utsname.h>
#endif

#include "base/fileio.h"
#include "exports/export_files.h"
#include "exports/field_maps.h"

namespace edi::exports {

std::string exportLogHeading(std::string_view productCode) {
    return "Velm Software Model " + std::string(productCode) + " X12 Export Log";
}

std::string operatingSystemText() {
#if defined(_WIN32)
    // The version the system reports to programs without a manifest is not the real one; the name is enough here.
    return "Windows";
#else
    utsname u{};
    // If uname fails, the log names the system "unknown".
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
#endif
}

std::string compilerText() {
#if defined(__clang__)
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#elif defined(_MSC_VER)
    return "MSVC " + std::to_string(_MSC_FULL_VER);
#else
    return "unknown";
#endif
}

bool startExportLog(Platform& port, const std::string& folder, std::string_view productCode) {
    removeFile(inFolder(folder, kTempLog));
    // Removing the debug log here means any debug log folded in at the end comes from this run.
    removeFile(inFolder(folder, kDebugLog));
    const DateTime now = port.now();
    std::string text = exportLogHeading(productCode) + "\r\n";
    text += "Started " + logDate(now) + "  " + logTime(now) + "\r\n";
    text += "Parser Version Number :  1.22C-01\r\n";
    text += "   Sub Version Number :  1.23B-22\r\n";
    text += "     Operating System : " + operatingSystemText() + "\r\n";
    text += "     Compiler Version : " + compilerText() + "\r\n";
    text += "\r\n";
    return writeWhole(inFolder(folder, kTempLog), text);
}

bool endExportLog(Platform& port, const std::string& folder, std::string_view productCode) {
    const DateTime now = port.now();
    std::string text = exportLogHeading(productCode) + "\r\n";
    // readWhole drops temp.log's byte 26, so its text folds in cleanly. A missing temp.log adds
    // nothing, and export.log still gets the end details.
    text += readWhole(inFolder(folder, kTempLog)).value_or("");
    text += "Ended   " + logDate(now) + "  " + logTime(now) + "\r\n";
    text += "Current Operating Directory:\r\n";
    text += "   " + logFolder(folder) + "\r\n";
    text += "\r\n";
    const std::string mapLog = inFolder(folder, kMapLog);
    if (std::optional<std::string> map = readWhole(mapLog)) {
        text += "\r\nMap Log Data.\r\n" + *map + "\r\n";
        // The map log is removed once folded in, so a later run cannot fold it in again.
        removeFile(mapLog);
    } else {
        text += "\r\nNo Map Log Available.\r\n";
    }
    if (std::optional<std::string> debug = readWhole(inFolder(folder, kDebugLog))) text += "\r\n\r\n" + *debug;
    bool written = writeWhole(inFolder(folder, kExportLog), text);
    // temp.log is removed even when export.log could not be written.
    removeFile(inFolder(folder, kTempLog));
    return written;
}

void DebugLog::start(const DateTime& now, int function, std::string_view type) {
    trace_ = "Velm Software Model Export Debug Log\r\n";
    trace_ += "Started   " + logDate(now) + "  " + logTime(now) + "\r\n";
    trace_ += "\r\n";
    // The function code is right-aligned in ten characters; for example, 1 is written as nine
    // blanks and "1".
    trace_ += " - XFunction=" + tenWide(function) + "\r\n";
    trace_ += " - XType=" + std::string(type) + "\r\n";
    tracing_ = true;
}

void DebugLog::add(std::string_view text) {
    if (!tracing_) return;
    trace_.append(text);
    // Past the limit the trace is written and tracing stops, so later calls add nothing. end then
    // writes the file once more with the end time.
    if (trace_.size() > kTraceLimit) {
        writeWhole(inFolder(folder_, kDebugLog), trace_);
        tracing_ = false;
    }
}

void DebugLog::end(const DateTime& now) {
    tracing_ = false;
    // The heading written by start is longer than 10 characters, so this check only skips a log
    // that was never started.
    if (trace_.size() <= 10) return;
    trace_ += "Ended   " + logDate(now) + "  " + logTime(now) + "\r\n\r\n";
    writeWhole(inFolder(folder_, kDebugLog), trace_);
}

}  // namespace edi::exports
