#pragma once
// The logs of an export run in the working folder: "temp.log" (the run summary, begun before the writer and folded
// into "export.log" at the end), "export.log" (the log of the last run) and the debug log "vxdebug.log". Every log is
// written whole and ends with one byte 26.
#include <string>
#include <string_view>

#include "base/platform.h"

namespace edi::exports {

// The names of the logs in the working folder.
inline constexpr std::string_view kTempLog = "temp.log";
inline constexpr std::string_view kExportLog = "export.log";
inline constexpr std::string_view kDebugLog = "vxdebug.log";

// The trace length beyond which the debug log is written and tracing stops.
inline constexpr std::size_t kTraceLimit = 1000000;

// The heading line of the export log of `productCode` (without its line end).
std::string exportLogHeading(std::string_view productCode);
// The operating system's name and version as the export log names it.
std::string operatingSystemText();
// The compiler that built the program, as the export log names it.
std::string compilerText();

// CTL39404Y: starts the export log: removes "temp.log" and "vxdebug.log" of `folder` and writes "temp.log" with the
// heading, the start time and the versions. False when "temp.log" could not be written.
bool startExportLog(Platform& port, const std::string& folder, std::string_view productCode);

// CTL39404Z: ends the export log: replaces "export.log" with the heading, "temp.log", the end time, the folder, the
// map log (which is then removed) and the debug log; removes "temp.log". False when "export.log" could not be
// written.
bool endExportLog(Platform& port, const std::string& folder, std::string_view productCode);

// The debug log of one run ("DEBUG=ON"): begun with its heading, the caller and the type, grown by the trace of the
// writer, and written to "vxdebug.log" when the trace grows beyond kTraceLimit (tracing then stops) and at its end.
class DebugLog {
  public:
    explicit DebugLog(std::string folder) : folder_(std::move(folder)) {}

    // Begins the log: heading, start time, the caller's function code and the transaction type.
    void start(const DateTime& now, int function, std::string_view type);
    // True while the writer should trace.
    bool tracing() const { return tracing_; }
    // Adds `text` to the trace; past the limit the trace is written and tracing stops.
    void add(std::string_view text);
    // Ends the log: a trace of more than 10 characters gets the end time and is written to "vxdebug.log".
    void end(const DateTime& now);

  private:
    std::string folder_;
    std::string trace_;
    bool tracing_ = false;
};

}  // namespace edi::exports
