#pragma once
// A scripted platform port for tests: answers come from queues, everything shown is recorded, the clock is fixed.
// A queued answer that is never used, or a question with no queued answer, fails the current test.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::test {

// One recorded message box (or message box of lines, joined with "\n").
struct ShownMessage {
    std::string title;
    std::string text;
};

// One recorded question with the answer given.
struct AskedQuestion {
    std::string title;
    std::string question;
    bool defaultYes;
    bool answer;
};

// The captions of a screen's buttons, left to right.
std::vector<std::string> captions(const ScreenModel& screen);

// One screen as it looked when it opened.
struct ShownScreen {
    std::string title, heading, caption, footer;
    std::vector<std::string> lines;  // at most the first 5000
    std::vector<std::string> buttons;
};

// One recorded print placement.
struct Placement {
    double row, col;
    std::string text;
    PrinterFont font;
};

class ScriptPlatform : public Platform {
  public:
    ~ScriptPlatform() override;

    // Queues the answer to the next yes/no question.
    ScriptPlatform& answerYesNo(bool yes);
    // Queues the result of the next file or folder dialog (nullopt = cancelled).
    ScriptPlatform& answerDialog(std::optional<std::string> path);
    // Queues the answer to the next text question (nullopt = cancelled).
    ScriptPlatform& answerText(std::optional<std::string> text);
    // Queues what the user does on the next screen that opens: the handler may read the model and press its
    // buttons (see press()). Without a queued handler a screen is recorded and closed at once.
    ScriptPlatform& onNextScreen(std::function<void(ScreenModel&, ScriptPlatform&)> handler);
    // Presses the button captioned `caption` on `screen`, as the dialog would (fails the test when there is none).
    ScreenAction press(ScreenModel& screen, const std::string& caption);

    // Makes startEditor/startBrowser/startWordProcessor report success or failure.
    ScriptPlatform& programsAvailable(bool yes);

    void messageBox(std::string_view text, std::string_view title) override;
    std::optional<std::string> askText(std::string_view title, std::string_view prompt, std::string_view initial,
                                       std::size_t maxLength) override;
    void runScreen(ScreenModel& screen) override;
    void messageLines(const std::vector<std::string>& lines, std::string_view title) override;
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override;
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
    void showStatus(std::string_view text) override { statuses.emplace_back(text); }
    bool startEditor(const std::string& file) override;
    bool startBrowser(const std::string& fileOrUrl) override;
    bool startWordProcessor(const std::string& file) override;
    bool printerBegin(std::string_view jobName, bool landscape, bool preview) override;
    PageMetrics printerPage() override;
    void printerText(double row, double col, std::string_view text, const PrinterFont& font) override;
    void printerPicture(double row, double col, double width, double height, const std::string& image) override;
    void printerNewPage() override;
    void printerEnd() override;
    DateTime now() override { return clock; }

    // What was shown and done, in order.
    std::vector<ShownMessage> messages;
    std::vector<AskedQuestion> questions;
    std::vector<ShownScreen> screens;
    std::vector<std::string> textQuestions;  // "title|prompt|initial|maxLength"
    std::vector<std::string> dialogs;        // "open|mask|title|folder", "save|...", "folder|title|folder"
    std::vector<std::string> meterEvents;    // "open|title|message", "percent|N", "status|text", "close"
    std::vector<int> percents;               // every percent pushed, in order
    std::vector<std::string> started;        // "editor|file", "browser|url", "word|file"
    std::vector<std::string> waits;
    std::vector<std::string> statuses;  // message-bar texts
    std::string clipboard;
    std::vector<Placement> placements;
    int pagesEnded = 0;
    int jobsEnded = 0;
    DateTime clock{2026, 1, 2, 3, 4, 5};
    PageMetrics page{2550, 3300, 300, 300};

  private:
    std::deque<bool> yesNo_;
    std::deque<std::optional<std::string>> dialogAnswers_;
    std::deque<std::optional<std::string>> textAnswers_;
    std::deque<std::function<void(ScreenModel&, ScriptPlatform&)>> screenHandlers_;
    bool programsAvailable_ = true;
    std::optional<std::string> nextDialog(const std::string& what);
};

}  // namespace edi::test
