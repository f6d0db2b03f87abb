#pragma once
// The platform port of the desktop program: Qt message boxes and dialogs, the browse dialog for screens, the
// progress meter, the clipboard, other programs started with an argument list, the printer with preview.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "base/platform.h"

class QPrinter;

namespace edi::gui {

class MeterDialog;
struct PrintJob;

// A program the port may start: its name on the search path and the arguments that go before the file.
struct ProgramChoice {
    QString program;
    QStringList leadingArguments;
};

class QtPlatform : public Platform {
  public:
    // A port whose dialogs belong to `owner` (usually the main window) unless a modal screen is open.
    explicit QtPlatform(QWidget* owner = nullptr);
    ~QtPlatform() override;

    // Sets the window the dialogs belong to.
    void setOwner(QWidget* owner) { owner_ = owner; }

    void messageBox(std::string_view text, std::string_view title) override;
    void messageLines(const std::vector<std::string>& lines, std::string_view title) override;
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override;
    std::optional<std::string> askText(std::string_view title, std::string_view prompt, std::string_view initial,
                                       std::size_t maxLength) override;
    std::optional<std::string> askTextOnce(std::string_view title, std::string_view prompt, std::string_view initial,
                                           std::size_t maxLength, std::string_view button) override;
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
    bool printerBegin(std::string_view jobName, bool landscape, bool preview) override;
    PageMetrics printerPage() override;
    void printerText(double row, double col, std::string_view text, const PrinterFont& font) override;
    void printerPicture(double row, double col, double width, double height, const std::string& image) override;
    void printerNewPage() override;
    void printerEnd() override;
    DateTime now() override;

    // The open meter dialog (nullptr when none is open).
    QWidget* meterWidget() const;

    // The file-dialog filter for a mask of the system ("*.*", "*.X12", "*.txt;*.csv").
    static QString fileFilter(std::string_view mask);
    // The message-box text of a list of values: each value preceded by a line break.
    static QString linesText(const std::vector<std::string>& lines);
    // The plain-text editors, browsers and word processors tried, in order.
    static std::vector<ProgramChoice> editors();
    static std::vector<ProgramChoice> browsers();
    static std::vector<ProgramChoice> wordProcessors();
    // How long a started program is watched for an immediate failure, in milliseconds.
    static constexpr int kStartCheckMs = 1200;
    // Starts the first of `choices` found on the search path on `argument` that does not fail at once; false when
    // none starts.
    static bool startFirst(const std::vector<ProgramChoice>& choices, const QString& argument);

  private:
    // The one-line text dialog: OK and Cancel, or a single button captioned `button` when it is given.
    std::optional<std::string> textDialog(std::string_view title, std::string_view prompt, std::string_view initial,
                                          std::size_t maxLength, std::string_view button);
    QWidget* dialogParent() const;

    QPointer<QWidget> owner_;
    std::unique_ptr<MeterDialog> meter_;
    std::unique_ptr<PrintJob> print_;
};

}  // namespace edi::gui
