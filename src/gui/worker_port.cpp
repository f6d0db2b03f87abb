/*
 * Forwards each Platform call made on the worker thread to the port of the thread that owns
 * context_. Calls that show something or return an answer go through onUi, which runs the lambda
 * on that thread and blocks until it is done, so lambdas can capture locals by reference and write
 * the answer back. Meter calls go through later, which queues without waiting and so copies every
 * value into the lambda. Once silence is called, or once the context is gone, onUi runs nothing
 * and each method returns the value it started with.
 */
#include "gui/worker_port.h"

#include <QMetaObject>
#include <QThread>

#include "gui/meter_dialog.h"
#include "gui/text_codec.h"

namespace edi::gui {

WorkerPort::WorkerPort(Platform& ui, QObject* context, MeterDialog* meter)
    : ui_(ui), context_(context), meter_(meter) {}

// Running on the owner's thread directly is required: a blocking queued call to the calling
// thread's own object would deadlock.
template <class F>
void WorkerPort::onUi(F f) {
    QObject* context = context_.data();
    if (!context || silent_) return;
    if (QThread::currentThread() == context->thread()) {
        f();
        return;
    }
    // A context deleted meanwhile drops the call and releases the wait.
    QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
}

// Queued calls run on the owner's thread in posting order; silent_ is not checked here, so meter
// steps keep arriving after silence.
template <class F>
void WorkerPort::later(F f) {
    if (QObject* context = context_.data()) QMetaObject::invokeMethod(context, f, Qt::QueuedConnection);
}

// The views are copied into strings that live on this stack frame, which outlives the blocking
// call.
void WorkerPort::messageBox(std::string_view text, std::string_view title) {
    std::string t(text), h(title);
    onUi([&] { ui_.messageBox(t, h); });
}

void WorkerPort::messageLines(const std::vector<std::string>& lines, std::string_view title) {
    std::string h(title);
    onUi([&] { ui_.messageLines(lines, h); });
}

bool WorkerPort::askYesNo(std::string_view question, std::string_view title, bool defaultYes) {
    // Starts at defaultYes so a dropped call returns the default answer.
    bool answer = defaultYes;
    std::string q(question), h(title);
    onUi([&] { answer = ui_.askYesNo(q, h, defaultYes); });
    return answer;
}

std::optional<std::string> WorkerPort::askText(std::string_view title, std::string_view prompt,
                                               std::string_view initial, std::size_t maxLength) {
    // Stays empty, as after a cancelled dialog, when the call is dropped.
    std::optional<std::string> answer;
    std::string h(title), p(prompt), i(initial);
    onUi([&] { answer = ui_.askText(h, p, i, maxLength); });
    return answer;
}

void WorkerPort::runScreen(ScreenModel& screen) {
    onUi([&] { ui_.runScreen(screen); });
}

std::optional<std::string> WorkerPort::openFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) {
    std::optional<std::string> answer;
    std::string m(mask), h(title), s(startFolder);
    onUi([&] { answer = ui_.openFileDialog(m, h, s); });
    return answer;
}

std::optional<std::string> WorkerPort::saveFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) {
    std::optional<std::string> answer;
    std::string m(mask), h(title), s(startFolder);
    onUi([&] { answer = ui_.saveFileDialog(m, h, s); });
    return answer;
}

std::optional<std::string> WorkerPort::folderDialog(std::string_view title, std::string_view startFolder) {
    std::optional<std::string> answer;
    std::string h(title), s(startFolder);
    onUi([&] { answer = ui_.folderDialog(h, s); });
    return answer;
}

void WorkerPort::meterOpen(std::string_view message, std::string_view title) {
    // The QPointer is checked when the lambda runs on the user-interface thread, so a meter
    // deleted before then is skipped; texts are converted now, since the views may not outlive
    // this call.
    QPointer<MeterDialog> meter = meter_;
    later([meter, message = fromCp1252(message), title = fromCp1252(title)] {
        if (!meter) return;
        meter->setWindowTitle(title);
        meter->setMessage(message);
        meter->setPercent(0);
    });
}

void WorkerPort::meterSetPercent(int percent) {
    QPointer<MeterDialog> meter = meter_;
    later([meter, percent] {
        if (meter) meter->setPercent(percent);
    });
}

void WorkerPort::meterSetStatus(std::string_view text) {
    QPointer<MeterDialog> meter = meter_;
    later([meter, text = fromCp1252(text)] {
        if (meter) meter->setStatus(text);
    });
}

// The one meter stays open until the work ends; the next step's opening takes it over.
void WorkerPort::meterClose() {}

void WorkerPort::waitMessage(std::string_view text, std::string_view title, int seconds) {
    std::string t(text), h(title);
    onUi([&] { ui_.waitMessage(t, h, seconds); });
}

void WorkerPort::setClipboard(std::string_view text) {
    std::string t(text);
    onUi([&] { ui_.setClipboard(t); });
}

void WorkerPort::showStatus(std::string_view text) {
    std::string t(text);
    onUi([&] { ui_.showStatus(t); });
}

bool WorkerPort::startEditor(const std::string& file) {
    // false when the call is dropped.
    bool started = false;
    onUi([&] { started = ui_.startEditor(file); });
    return started;
}

bool WorkerPort::startBrowser(const std::string& fileOrUrl) {
    bool started = false;
    onUi([&] { started = ui_.startBrowser(fileOrUrl); });
    return started;
}

bool WorkerPort::startWordProcessor(const std::string& file) {
    bool started = false;
    onUi([&] { started = ui_.startWordProcessor(file); });
    return started;
}

// A dropped call returns a default-constructed DateTime.
DateTime WorkerPort::now() {
    DateTime t;
    onUi([&] { t = ui_.now(); });
    return t;
}

}  // namespace edi::gui
