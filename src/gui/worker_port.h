#pragma once
// The platform port of work that runs on a thread of its own (the folder scan) while the window stays responsive:
// messages, questions and dialogs are shown by the port of the user-interface thread, which waits for the answer;
// the meter is one dialog kept open for the whole work, told each step's message and percentage as they come.
#include <QObject>
#include <QPointer>
#include <atomic>

#include "base/platform.h"

namespace edi::gui {

class MeterDialog;

class WorkerPort : public Platform {
  public:
    // A port for work whose messages go through `ui` (the port of the thread that owns `context`), with its meter
    // in `meter`, which belongs to that thread too.
    WorkerPort(Platform& ui, QObject* context, MeterDialog* meter);

    // From now on nothing more is shown: messages are dropped and questions take their default answer (the window
    // is closing and waits for the work to end).
    void silence() { silent_ = true; }

    void messageBox(std::string_view text, std::string_view title) override;
    void messageLines(const std::vector<std::string>& lines, std::string_view title) override;
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override;
    std::optional<std::string> askText(std::string_view title, std::string_view prompt, std::string_view initial,
                                       std::size_t maxLength) override;
    void runScreen(ScreenModel& screen) override;
    std::optional<std::string> openFileDialog(std::string_view mask, std::string_view title,
                                              std::string_view startFolder) override;
    std::optional<std::string> saveFileDialog(std::string_view mask, std::string_view title,
                                              std::string_view startFolder) override;
    std::optional<std::string> folderDialog(std::string_view title, std::string_view startFolder) override;
    void meterOpen(std::string_view message, std::string_view title) override;
    void meterSetPercent(int percent) override;
    void meterSetStatus(std::string_view text) override;
    void meterClose() override;
    void waitMessage(std::string_view text, std::string_view title, int seconds) override;
    void setClipboard(std::string_view text) override;
    void showStatus(std::string_view text) override;
    bool startEditor(const std::string& file) override;
    bool startBrowser(const std::string& fileOrUrl) override;
    bool startWordProcessor(const std::string& file) override;
    // Printing is the user-interface thread's: the work never prints.
    bool printerBegin(std::string_view, bool, bool) override { return false; }
    PageMetrics printerPage() override { return {}; }
    void printerText(double, double, std::string_view, const PrinterFont&) override {}
    void printerPicture(double, double, double, double, const std::string&) override {}
    void printerNewPage() override {}
    void printerEnd() override {}
    DateTime now() override;

  private:
    // Runs `f` on the user-interface thread and waits for it.
    template <class F>
    void onUi(F f);
    // Runs `f` on the user-interface thread without waiting (the meter's steps, in order).
    template <class F>
    void later(F f);

    Platform& ui_;
    QPointer<QObject> context_;
    QPointer<MeterDialog> meter_;
    std::atomic<bool> silent_{false};
};

}  // namespace edi::gui
