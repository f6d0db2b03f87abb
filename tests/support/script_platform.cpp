/*
 * Implements the scripted port. answerYesNo, answerDialog, answerText and onNextScreen fill queues
 * that the matching platform calls consume front first, while every call, answered or not, is
 * added to the public records. runScreen takes a snapshot of the screen before handing it to the
 * next handler. A handler's press can open another screen that re-enters runScreen, so handlers
 * are consumed in the order screens open. Queue entries left over are reported when the port is
 * destroyed.
 */
#include "support/script_platform.h"

#include <gtest/gtest.h>

namespace edi::test {

// These checks run when the port goes out of scope, so a test that queues more than it uses fails
// at its end.
ScriptPlatform::~ScriptPlatform() {
    if (!yesNo_.empty()) ADD_FAILURE() << yesNo_.size() << " queued yes/no answer(s) were never used";
    if (!dialogAnswers_.empty()) ADD_FAILURE() << dialogAnswers_.size() << " queued dialog answer(s) were never used";
    if (!textAnswers_.empty()) ADD_FAILURE() << textAnswers_.size() << " queued text answer(s) were never used";
    if (!screenHandlers_.empty()) ADD_FAILURE() << screenHandlers_.size() << " queued screen handler(s) never ran";
}

ScriptPlatform& ScriptPlatform::answerYesNo(bool yes) {
    yesNo_.push_back(yes);
    return *this;
}

ScriptPlatform& ScriptPlatform::answerDialog(std::optional<std::string> path) {
    dialogAnswers_.push_back(std::move(path));
    return *this;
}

ScriptPlatform& ScriptPlatform::answerText(std::optional<std::string> text) {
    textAnswers_.push_back(std::move(text));
    return *this;
}

std::vector<std::string> captions(const ScreenModel& screen) {
    std::vector<std::string> out;
    for (const ScreenButton& button : screen.buttons()) out.push_back(button.caption);
    return out;
}

ScriptPlatform& ScriptPlatform::onNextScreen(std::function<void(ScreenModel&, ScriptPlatform&)> handler) {
    screenHandlers_.push_back(std::move(handler));
    return *this;
}

// The first button with a matching caption is pressed through the screen with this port, so any
// screen it opens comes back here. A missing caption fails the test and returns Stay.
ScreenAction ScriptPlatform::press(ScreenModel& screen, const std::string& caption) {
    for (const ScreenButton& button : screen.buttons())
        if (button.caption == caption) return screen.press(button.id, *this);
    ADD_FAILURE() << "screen '" << screen.title() << "' has no button '" << caption << "'";
    return ScreenAction::Stay;
}

// The question is recorded before the queue is checked. With nothing queued the test fails and the
// caller gets nullopt, the same as a cancel.
std::optional<std::string> ScriptPlatform::askText(std::string_view title, std::string_view prompt,
                                                   std::string_view initial, std::size_t maxLength) {
    textQuestions.push_back(std::string(title) + "|" + std::string(prompt) + "|" + std::string(initial) + "|" +
                            std::to_string(maxLength));
    if (textAnswers_.empty()) {
        ADD_FAILURE() << "unexpected text question: " << title;
        return std::nullopt;
    }
    auto answer = textAnswers_.front();
    textAnswers_.pop_front();
    return answer;
}

void ScriptPlatform::runScreen(ScreenModel& screen) {
    ShownScreen shown{screen.title(), screen.heading(), screen.caption(), screen.footer(), {}, captions(screen)};
    // Lines are read 1-based, at most 5000.
    for (std::size_t i = 1; i <= screen.lineCount() && i <= 5000; ++i) shown.lines.push_back(screen.line(i));
    screens.push_back(std::move(shown));
    if (screenHandlers_.empty()) return;
    // The handler is taken off the queue before it runs, so a handler it queues, or a nested
    // runScreen from a press, reads the next entry and not this one.
    auto handler = std::move(screenHandlers_.front());
    screenHandlers_.pop_front();
    handler(screen, *this);
}

ScriptPlatform& ScriptPlatform::programsAvailable(bool yes) {
    programsAvailable_ = yes;
    return *this;
}

void ScriptPlatform::messageBox(std::string_view text, std::string_view title) {
    messages.push_back({std::string(title), std::string(text)});
}

// Lines are joined with "\n" and no trailing newline, so the record compares like a messageBox
// text.
void ScriptPlatform::messageLines(const std::vector<std::string>& lines, std::string_view title) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    messages.push_back({std::string(title), text});
}

// With nothing queued, defaultYes is returned and recorded after the failure.
bool ScriptPlatform::askYesNo(std::string_view question, std::string_view title, bool defaultYes) {
    bool answer = defaultYes;
    if (yesNo_.empty()) {
        ADD_FAILURE() << "unexpected question: " << title << " / " << question;
    } else {
        answer = yesNo_.front();
        yesNo_.pop_front();
    }
    questions.push_back({std::string(title), std::string(question), defaultYes, answer});
    return answer;
}

// Shared by the three dialogs. The descriptor is recorded first, so unexpected dialogs still
// appear in dialogs.
std::optional<std::string> ScriptPlatform::nextDialog(const std::string& what) {
    dialogs.push_back(what);
    if (dialogAnswers_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << what;
        return std::nullopt;
    }
    auto answer = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptPlatform::openFileDialog(std::string_view mask, std::string_view title,
                                                          std::string_view startFolder) {
    return nextDialog("open|" + std::string(mask) + "|" + std::string(title) + "|" + std::string(startFolder));
}

std::optional<std::string> ScriptPlatform::saveFileDialog(std::string_view mask, std::string_view title,
                                                          std::string_view startFolder) {
    return nextDialog("save|" + std::string(mask) + "|" + std::string(title) + "|" + std::string(startFolder));
}

std::optional<std::string> ScriptPlatform::folderDialog(std::string_view title, std::string_view startFolder) {
    return nextDialog("folder|" + std::string(title) + "|" + std::string(startFolder));
}

void ScriptPlatform::meterOpen(std::string_view message, std::string_view title) {
    meterEvents.push_back("open|" + std::string(title) + "|" + std::string(message));
}

// Each percent goes both to percents and, as text, to meterEvents.
void ScriptPlatform::meterSetPercent(int percent) {
    percents.push_back(percent);
    meterEvents.push_back("percent|" + std::to_string(percent));
}

void ScriptPlatform::meterSetStatus(std::string_view text) {
    meterEvents.push_back("status|" + std::string(text));
}

void ScriptPlatform::meterClose() {
    meterEvents.push_back("close");
}

// Only the text is kept; the title and seconds are dropped.
void ScriptPlatform::waitMessage(std::string_view text, std::string_view, int) {
    waits.emplace_back(text);
}

void ScriptPlatform::setClipboard(std::string_view text) {
    clipboard = std::string(text);
}

// Each start is recorded whatever programsAvailable_ says; the flag only chooses the result.
bool ScriptPlatform::startEditor(const std::string& file) {
    started.push_back("editor|" + file);
    return programsAvailable_;
}

bool ScriptPlatform::startBrowser(const std::string& fileOrUrl) {
    started.push_back("browser|" + fileOrUrl);
    return programsAvailable_;
}

bool ScriptPlatform::startWordProcessor(const std::string& file) {
    started.push_back("word|" + file);
    return programsAvailable_;
}

// Printing always begins, and printerPage returns the public page field, so tests set page metrics
// by assigning page.
bool ScriptPlatform::printerBegin(std::string_view, bool, bool) {
    return true;
}

PageMetrics ScriptPlatform::printerPage() {
    return page;
}

void ScriptPlatform::printerText(double row, double col, std::string_view text, const PrinterFont& font) {
    placements.push_back({row, col, std::string(text), font});
}

// A picture is recorded as a placement whose text is "picture:" followed by the image, with a
// default font; width and height are dropped.
void ScriptPlatform::printerPicture(double row, double col, double, double, const std::string& image) {
    placements.push_back({row, col, "picture:" + image, {}});
}

// Page and job ends are only counted.
void ScriptPlatform::printerNewPage() {
    ++pagesEnded;
}

void ScriptPlatform::printerEnd() {
    ++jobsEnded;
}

}  // namespace edi::test
