// Runs every registered Qt test class. A modal dialog that no test answers within ten seconds is closed and fails
// the run, so a forgotten answer never hangs the build.
#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "gui_test.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Remembered window sizes go to a scratch settings file, never to the user's own.
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("edi-gui-tests"));
    bool stuck = false;
    QPointer<QWidget> lastModal;
    int ticks = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != lastModal) {
            lastModal = modal;
            ticks = 0;
            return;
        }
        if (modal && ++ticks >= 10) {
            std::fprintf(stderr, "FAIL: modal dialog \"%s\" left open; closing it\n", qPrintable(modal->windowTitle()));
            stuck = true;
            modal->close();
        }
    });
    watchdog.start(1000);

    int failures = 0;
    for (const auto& make : edi::test::guiTests()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    if (stuck) ++failures;
    std::printf("%s\n", failures == 0 ? "All GUI tests passed" : "GUI tests FAILED");
    return failures == 0 ? 0 : 1;
}
