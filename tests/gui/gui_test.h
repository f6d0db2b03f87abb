#pragma once
// Support of the Qt tests: registration of test classes, answering modal dialogs from a timer, a scratch working
// folder, and a port that answers the system's questions and dialogs from queues while screens run for real.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt_platform.h"

namespace edi::test {

// The test classes of the executable, run in registration order.
std::vector<std::function<std::unique_ptr<QObject>()>>& guiTests();

// Registers test class `T` at static initialisation.
template <class T>
struct GuiTestRegistration {
    GuiTestRegistration() {
        guiTests().push_back([] { return std::make_unique<T>(); });
    }
};

// Waits (in an event loop of its own or of a modal dialog) for a modal dialog of type T and hands it to `answer`.
// The flag turns true once the dialog was answered; after five seconds without one the timer gives up.
template <class T, class F>
std::shared_ptr<bool> answerModal(F answer) {
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answered, clock, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *answered = true;
            answer(dialog);
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
    return answered;
}

// A scratch working folder for one test: the program's files (recent list, maps) go there.
class ScratchFolder {
  public:
    ScratchFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScratchFolder() { QDir::setCurrent(previous_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path.
    QString path() const { return dir_.path(); }
    // The path of `name` inside the folder.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes `bytes` to `name` and returns its path.
    std::string write(const QString& name, const QByteArray& bytes) const;
    // Creates the subfolder `name` and returns its path.
    std::string folder(const QString& name) const;

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// The Qt port with the questions, dialogs and other programs answered from queues and recorded; screens, the meter
// and the printer stay real.
class TestPort : public gui::QtPlatform {
  public:
    // Queues the answer to the next yes/no question.
    TestPort& answerYesNo(bool yes) {
        yesNo_.push_back(yes);
        return *this;
    }
    // Queues the result of the next file or folder dialog (nullopt = cancelled).
    TestPort& answerDialog(std::optional<std::string> path) {
        dialogs_.push_back(std::move(path));
        return *this;
    }
    // Makes the editor, browser and word processor start or fail.
    TestPort& programsAvailable(bool yes) {
        programs_ = yes;
        return *this;
    }
    // True when every queued answer was used.
    bool allAnswersUsed() const { return yesNo_.empty() && dialogs_.empty(); }

    void messageBox(std::string_view text, std::string_view title) override;
    void messageLines(const std::vector<std::string>& lines, std::string_view title) override;
    bool askYesNo(std::string_view question, std::string_view title, bool defaultYes) override;
    std::optional<std::string> openFileDialog(std::string_view mask, std::string_view title,
                                              std::string_view startFolder) override;
    std::optional<std::string> saveFileDialog(std::string_view mask, std::string_view title,
                                              std::string_view startFolder) override;
    std::optional<std::string> folderDialog(std::string_view title, std::string_view startFolder) override;
    bool startEditor(const std::string& file) override;
    bool startBrowser(const std::string& fileOrUrl) override;
    bool startWordProcessor(const std::string& file) override;

    // What was shown and asked, in order: "title|text" messages, "title|question" questions, "open|mask|title|folder"
    // dialogs, "editor|file" started programs.
    std::vector<std::string> messages, questions, dialogsShown, started;
    // Set when a question or dialog came without a queued answer (it was cancelled).
    bool unanswered = false;

  private:
    std::optional<std::string> nextDialog();
    std::deque<bool> yesNo_;
    std::deque<std::optional<std::string>> dialogs_;
    bool programs_ = true;
};

}  // namespace edi::test

// Registers a test class with the executable.
#define EDI_GUI_TEST(Class) static const edi::test::GuiTestRegistration<Class> registration##Class
