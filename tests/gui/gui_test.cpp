/*
 * Implements the test support: the registry of test classes, the scratch folder's file helpers,
 * and TestPort. TestPort records each message, question, dialog and started program as a
 * "|"-joined string and answers from queues filled beforehand. The queues are used front first. An
 * empty queue sets `unanswered` and falls back to the question's default or to a cancelled dialog.
 */
#include "gui_test.h"

#include <QFile>

namespace edi::test {

std::vector<std::function<std::unique_ptr<QObject>()>>& guiTests() {
    // A function-local static, so registrations made by other files' static initialisers find the
    // registry already constructed, whatever order those files initialise in.
    static std::vector<std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}

std::string ScratchFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile out(file(name));
    // A file that cannot be opened is not written, but its path is still returned.
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    return QFile::encodeName(out.fileName()).toStdString();
}

std::string ScratchFolder::folder(const QString& name) const {
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir(dir_.path()).mkpath(name);
    return QFile::encodeName(file(name)).toStdString();
}

void TestPort::messageBox(std::string_view text, std::string_view title) {
    messages.push_back(std::string(title) + "|" + std::string(text));
}

void TestPort::messageLines(const std::vector<std::string>& lines, std::string_view title) {
    std::string all;
    // Each line is preceded by a newline, so lines "a" and "b" under title "T" are recorded as
    // "T|\na\nb".
    for (const auto& line : lines) all += "\n" + line;
    messages.push_back(std::string(title) + "|" + all);
}

bool TestPort::askYesNo(std::string_view question, std::string_view title, bool defaultYes) {
    questions.push_back(std::string(title) + "|" + std::string(question));
    // With no queued answer the question takes its default, and `unanswered` records that this
    // happened.
    if (yesNo_.empty()) {
        unanswered = true;
        return defaultYes;
    }
    bool answer = yesNo_.front();
    yesNo_.pop_front();
    return answer;
}

std::optional<std::string> TestPort::nextDialog() {
    if (dialogs_.empty()) {
        unanswered = true;
        return std::nullopt;
    }
    // A queued nullopt is a cancel the test asked for. Only the `unanswered` flag tells it apart
    // from running out of answers.
    auto answer = dialogs_.front();
    dialogs_.pop_front();
    return answer;
}

std::optional<std::string> TestPort::openFileDialog(std::string_view mask, std::string_view title,
                                                    std::string_view startFolder) {
    dialogsShown.push_back("open|" + std::string(mask) + "|" + std::string(title) + "|" + std::string(startFolder));
    return nextDialog();
}

std::optional<std::string> TestPort::saveFileDialog(std::string_view mask, std::string_view title,
                                                    std::string_view startFolder) {
    dialogsShown.push_back("save|" + std::string(mask) + "|" + std::string(title) + "|" + std::string(startFolder));
    return nextDialog();
}

std::optional<std::string> TestPort::folderDialog(std::string_view title, std::string_view startFolder) {
    dialogsShown.push_back("folder|" + std::string(title) + "|" + std::string(startFolder));
    return nextDialog();
}

bool TestPort::startEditor(const std::string& file) {
    started.push_back("editor|" + file);
    // The editor, browser and word processor all report the same programsAvailable setting.
    return programs_;
}

bool TestPort::startBrowser(const std::string& fileOrUrl) {
    started.push_back("browser|" + fileOrUrl);
    return programs_;
}

bool TestPort::startWordProcessor(const std::string& file) {
    started.push_back("word|" + file);
    return programs_;
}

}  // namespace edi::test
