// The desktop program: the main window over the Qt platform port; a file named on the command line opens in the
// viewer as a recent file does.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "base/fileio.h"
#include "gui/browse_dialog.h"
#include "gui/info_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/text_codec.h"
#include "shell/viewer_run.h"

namespace {

// The application object: an exception that reaches the event loop (memory running out in a screen's work) is
// reported and the program goes on, instead of ending it.
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            report(
                QStringLiteral("There is not enough memory for this work. Close other files or programs and try "
                               "again."));
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

  private:
    static void report(const QString& text) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

// Measurement mode (EDI_DESK_MEASURE set, used by bench/desk_start.sh): as soon as the first screen of the viewer is
// on screen, print how long that took and end the program at once.
class FirstScreenExit : public QObject {
  public:
    explicit FirstScreenExit(QObject* parent) : QObject(parent) { clock_.start(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<edi::gui::BrowseDialog*>(watched)) {
            // The dialog is painted once the events of its showing are handled.
            QTimer::singleShot(0, [this] {
                std::printf("first screen after %lld ms\n", static_cast<long long>(clock_.elapsed()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    QElapsedTimer clock_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // A file named on the command line is read and loaded while the windows are made.
    if (argc > 1)
        edi::shell::preloadForViewing(edi::gui::toPath(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()));
    Application app(argc, argv);
    // A write in progress when the session ends (SIGTERM, SIGHUP) leaves no temporary file behind.
    edi::removeTemporariesOnSignals();
    if (qEnvironmentVariableIsSet("EDI_DESK_MEASURE")) app.installEventFilter(new FirstScreenExit(&app));
    QApplication::setApplicationName(edi::gui::productTitle());
    // Window sizes and positions are remembered in Qt's own settings file; the system's settings stay read-only.
    QApplication::setOrganizationName(edi::gui::productTitle());
    edi::gui::QtPlatform port;
    edi::gui::MainWindow window(port);
    port.setOwner(&window);
    window.show();
    QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        std::string file = edi::gui::toPath(QFileInfo(arguments.at(1)).absoluteFilePath());
        QTimer::singleShot(0, &window, [&window, file] { window.openRecent(file); });
    }
    const int status = QApplication::exec();
    edi::shell::dropPreloaded();
    return status;
}
