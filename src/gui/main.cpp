// The desktop program: the main window over the Qt platform port; a file named on the command line opens in the
// viewer as a recent file does.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "gui/info_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/text_codec.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
    return QApplication::exec();
}
