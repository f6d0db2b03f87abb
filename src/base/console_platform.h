#pragma once
// The console implementation of the platform port, used by edi-tool: messages go to standard error, one per line;
// questions take their default answer; dialogs are cancelled; the meter and the printer are silent.
#include <cstdio>

#include "base/platform.h"

namespace edi {

class ConsolePlatform : public Platform {
  public:
    explicit ConsolePlatform(std::FILE* err = stderr) : err_(err) {}

    void messageBox(std::string_view text, std::string_view title) override;
    void messageLines(const std::vector<std::string>& lines, std::string_view title) override;
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override;
    std::optional<std::string> askText(std::string_view, std::string_view, std::string_view, std::size_t) override {
        return std::nullopt;
    }
    // A screen cannot be shown on the console: it is written as its title and lines.
    void runScreen(ScreenModel& screen) override;
    std::optional<std::string> openFileDialog(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> folderDialog(std::string_view, std::string_view) override { return std::nullopt; }
    void meterOpen(std::string_view, std::string_view) override {}
    void meterSetPercent(int) override {}
    void meterSetStatus(std::string_view) override {}
    void meterClose() override {}
    void waitMessage(std::string_view text, std::string_view title, int seconds) override;
    void setClipboard(std::string_view) override {}
    bool startEditor(const std::string&) override { return false; }
    bool startBrowser(const std::string&) override { return false; }
    bool startWordProcessor(const std::string&) override { return false; }
    bool printerBegin(std::string_view, bool, bool) override { return false; }
    PageMetrics printerPage() override { return {}; }
    void printerText(double, double, std::string_view, const PrinterFont&) override {}
    void printerPicture(double, double, double, double, const std::string&) override {}
    void printerNewPage() override {}
    void printerEnd() override {}
    DateTime now() override;

  private:
    void writeLine(std::string_view text);
    std::FILE* err_;
};

}  // namespace edi
