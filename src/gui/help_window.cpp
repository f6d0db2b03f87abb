/*
 * Puts the manual held in the program's resources where a browser can read it, and offers a window
 * that shows the same page straight from the resources.
 */
#include "gui/help_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/screen_fonts.h"

namespace edi::gui {

namespace {
const QString kManualResource = QStringLiteral(":/manual/index.html");
}

QString writeManual() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A missing data folder, a manual folder that cannot be made, a missing resource and a failed
    // write each give an empty path.
    if (folder.isEmpty() || !QDir().mkpath(folder + QStringLiteral("/manual"))) return {};
    QFile source(kManualResource);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QString path = folder + QStringLiteral("/manual/index.html");
    // Written whole or not at all: a browser never opens half a page.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0 || !out.commit()) return {};
    return path;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("User Manual"));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(false);
    // "qrc" before ":/manual/index.html" makes qrc:/manual/index.html, so the page and its
    // relative links load from the resources; links are not handed to the system's browser.
    browser_->setSource(QUrl(QStringLiteral("qrc") + kManualResource));
    layout->addWidget(browser_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(baseToPixels(560, 440));
}

}  // namespace edi::gui
