/*
 * Backs the platform with standard error output: messages and screens become plain text lines,
 * questions take their default answer and the clock reads local time.
 */
#include "base/console_platform.h"

#include <ctime>

#include "base/screen_model.h"

namespace edi {

void ConsolePlatform::writeLine(std::string_view text) {
    // A message box text may hold its own line breaks: each becomes one output line.
    size_t start = 0;
    // Splits on CR, LF or CRLF, one output line per piece. "a\r\nb" gives "a" and "b"; a trailing
    // break such as "a\n" adds no blank line; empty text prints one empty line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        std::fwrite(line.data(), 1, line.size(), err_);
        std::fputc('\n', err_);
        if (end == text.size()) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        if (start == text.size()) break;
    }
}

void ConsolePlatform::messageBox(std::string_view text, std::string_view) {
    writeLine(text);
}

void ConsolePlatform::messageLines(const std::vector<std::string>& lines, std::string_view) {
    for (const auto& line : lines) writeLine(line);
}

bool ConsolePlatform::askYesNo(std::string_view, std::string_view, bool defaultYes) {
    // Nothing is asked; the caller's default is the answer.
    return defaultYes;
}

void ConsolePlatform::waitMessage(std::string_view text, std::string_view, int) {
    writeLine(text);
}

void ConsolePlatform::runScreen(ScreenModel& screen) {
    writeLine(screen.title());
    // Screen lines are numbered from 1 to lineCount.
    for (std::size_t i = 1; i <= screen.lineCount(); ++i) writeLine(screen.line(i));
}

DateTime ConsolePlatform::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // tm counts years from 1900 and months from 0, hence the offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace edi
