#pragma once
// The progress meter as callers use it: open with a title and message, push the integer percentage of work done
// only when it changes, close at the end (also when the caller leaves early).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace edi {

// CTL394MTRA: Opens the meter (CTL394MTRA): title, message line, empty status line, range 0-100.
void openMeter(Platform& port, std::string_view message, std::string_view title);
// CTL394MTRC: Moves the meter to `value` (CTL394MTRC).
void setMeterPercent(Platform& port, int value);
// CTL394MTRD: Shows `text` in the meter's status line (CTL394MTRD).
void setMeterStatus(Platform& port, std::string_view text);
// CTL394MTRB: Closes the meter (CTL394MTRB).
void closeMeter(Platform& port);

// A meter that is open for the lifetime of the object and is told positions within a known total;
// it pushes each integer percentage that the positions reach, once, in order.
class ProgressMeter {
  public:
    ProgressMeter(Platform& port, std::string_view message, std::string_view title, std::uint64_t total);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // Work has reached `position` (1-based count of units done). Cheap when the percentage has not changed.
    void advanceTo(std::uint64_t position) {
        if (position >= next_) push(position);
    }
    // Shows a status line.
    void status(std::string_view text) { setMeterStatus(port_, text); }
    // Closes the meter now (the destructor does nothing afterwards).
    void close();

  private:
    void push(std::uint64_t position);
    Platform& port_;
    std::uint64_t total_;
    std::uint64_t next_ = 0;  // first position whose percentage differs from the last one pushed
    int last_ = 0;
    bool open_ = true;
};

}  // namespace edi
