#include "base/meter.h"

namespace edi {

void openMeter(Platform& port, std::string_view message, std::string_view title) {
    port.meterOpen(message, title);
}
void setMeterPercent(Platform& port, int value) {
    port.meterSetPercent(value);
}
void setMeterStatus(Platform& port, std::string_view text) {
    port.meterSetStatus(text);
}
void closeMeter(Platform& port) {
    port.meterClose();
}

ProgressMeter::ProgressMeter(Platform& port, std::string_view message, std::string_view title, std::uint64_t total)
    : port_(port), total_(total) {
    openMeter(port_, message, title);
    // The meter opens at 0; the first position that reaches 1 percent is ceil(total / 100).
    next_ = total_ == 0 ? UINT64_MAX : (total_ + 99) / 100;
}

ProgressMeter::~ProgressMeter() {
    close();
}

void ProgressMeter::close() {
    if (open_) closeMeter(port_);
    open_ = false;
}

void ProgressMeter::push(std::uint64_t position) {
    // Every percentage a position between the last push and this one reaches is pushed once, in order, exactly
    // as if each unit of work had been reported by itself.
    if (position > total_) position = total_;
    int target = static_cast<int>(position * 100 / total_);
    while (last_ < target) {
        std::uint64_t firstAtNext = (static_cast<std::uint64_t>(last_ + 1) * total_ + 99) / 100;
        int value = static_cast<int>(firstAtNext * 100 / total_);
        last_ = value;
        setMeterPercent(port_, value);
    }
    next_ = last_ >= 100 ? UINT64_MAX : (static_cast<std::uint64_t>(last_ + 1) * total_ + 99) / 100;
}

}  // namespace edi
