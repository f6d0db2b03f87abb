#pragma once
// The platform port: everything the core asks of the user's desktop (dialogs, meter, clipboard, other programs,
// printer, clock). The desktop program implements it with Qt, edi-tool with the console, tests with a script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace edi {

class ScreenModel;

// A calendar date and time of day, as the port's clock reports it.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A printer font: face name, size (width by height in the platform's font units) and style.
struct PrinterFont {
    std::string face = "Courier New";
    double width = 0;
    double height = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Page metrics of the current printer page, in device pixels.
struct PageMetrics {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // An information or error message box with a title.
    virtual void messageBox(std::string_view text, std::string_view title) = 0;
    // One message box listing each value on its own line (each preceded by a line break).
    virtual void messageLines(const std::vector<std::string>& lines, std::string_view title) = 0;
    // A yes/no question; `defaultYes` chooses the default button. True means Yes.
    virtual bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) = 0;

    // A small modal dialog asking for one line of text: title, prompt, the text offered, the longest text accepted.
    // nullopt when cancelled.
    virtual std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                               std::string_view initial, std::size_t maxLength) = 0;
    // The same question with a single button captioned `button` ("Continue") instead of OK and Cancel; closing the
    // dialog gives nullopt. Ports without such a dialog ask it as askText does.
    virtual std::optional<std::string> askTextOnce(std::string_view title, std::string_view prompt,
                                                   std::string_view initial, std::size_t maxLength,
                                                   std::string_view /*button*/) {
        return askText(title, prompt, initial, maxLength);
    }

    // Runs `screen` as a modal dialog until it closes.
    virtual void runScreen(ScreenModel& screen) = 0;

    // File dialog for opening a file; nullopt when cancelled.
    virtual std::optional<std::string> openFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) = 0;
    // File dialog for choosing a file to write; nullopt when cancelled.
    virtual std::optional<std::string> saveFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) = 0;
    // Folder dialog; nullopt when cancelled.
    virtual std::optional<std::string> folderDialog(std::string_view title, std::string_view startFolder) = 0;

    // Progress meter: a modeless centred dialog with range 0-100, a message line and a status line.
    virtual void meterOpen(std::string_view message, std::string_view title) = 0;
    // Moves the meter to `percent` (0-100).
    virtual void meterSetPercent(int percent) = 0;
    // Shows `text` in the meter's status line.
    virtual void meterSetStatus(std::string_view text) = 0;
    // Closes the meter.
    virtual void meterClose() = 0;

    // A message that stays up for `seconds` and then goes away by itself.
    virtual void waitMessage(std::string_view text, std::string_view title, int seconds) = 0;
    // Puts `text` on the clipboard.
    virtual void setClipboard(std::string_view text) = 0;
    // Shows `text` in the main window's message bar for a few seconds (nothing where there is no message bar).
    virtual void showStatus(std::string_view) {}

    // Starts the platform's plain-text editor on `file`; false when no editor could be started.
    virtual bool startEditor(const std::string& file) = 0;
    // Opens `fileOrUrl` in the web browser; false when none could be started.
    virtual bool startBrowser(const std::string& fileOrUrl) = 0;
    // Opens `file` in the word processor; false when none could be started.
    virtual bool startWordProcessor(const std::string& file) = 0;

    // Starts a print job (with preview when asked); false when there is no printer or the user cancelled.
    virtual bool printerBegin(std::string_view jobName, bool landscape, bool preview) = 0;
    // Metrics of the current page.
    virtual PageMetrics printerPage() = 0;
    // Prints `text` with its top-left corner at (row, col) in device pixels.
    virtual void printerText(double row, double col, std::string_view text, const PrinterFont& font) = 0;
    // Prints the picture file `image` into the given rectangle (device pixels).
    virtual void printerPicture(double row, double col, double width, double height, const std::string& image) = 0;
    // Ends the current page and starts a new one.
    virtual void printerNewPage() = 0;
    // Ends the print job.
    virtual void printerEnd() = 0;

    // The current local date and time.
    virtual DateTime now() = 0;
};

}  // namespace edi
