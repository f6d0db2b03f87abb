/*
 * Builds the program's main window and sends its commands to the shell model model_: a Functions
 * and an Exit menu, a toolbar of five buttons, four tabs, and a message bar that also shows the
 * file loaded on the utility tab. Both recent-file lists are rebuilt from model_ each time their
 * menu opens, and each of their actions keeps only the path or key it opens. The window's size and
 * place are kept in QSettings from one close to the next start, a dropped local file is viewed as
 * a chosen one is, and the file-information window is made once and brought back on later
 * requests.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/recent_lists.h"
#include "gui/dialog_placement.h"
#include "gui/file_info_window.h"
#include "gui/help_window.h"
#include "gui/info_dialog.h"
#include "gui/lines_model.h"
#include "gui/pictures.h"
#include "gui/screen_fonts.h"
#include "gui/tabs.h"
#include "gui/text_codec.h"
#include "gui/toolbar_button.h"
#include "gui/utility_tab.h"

namespace edi::gui {

namespace {

// A menu caption that shows `text` as it is ("&" would mark a mnemonic).
QString literalCaption(const QString& text) {
    // Each "&" is doubled so it shows as itself: "a&b.txt" becomes "a&&b.txt".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

MainWindow::MainWindow(Platform& port, QWidget* parent)
    : QMainWindow(parent), port_(port), model_(port, toPath(QDir::currentPath())) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(productTitle());
    setWindowIcon(productIcon());
    buildMenu();
    buildToolbar();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("mainTabs"));
    utility_ = new UtilityTab(port_, model_.productCode(), tabs_);
    tables_ = new TablesTab(port_, model_, tabs_);
    folders_ = new FoldersTab(port_, model_, tabs_);
    tools_ = new ToolsTab(model_, tabs_);
    // The Tools tab's request opens the same file-information window as the menu item does.
    connect(tools_, &ToolsTab::fileInformationRequested, this, &MainWindow::showFileInformation);
    // "Load File" of the Tables tab loads the item's file on the X12 File Utility tab and shows that tab.
    connect(tables_, &TablesTab::loadRequested, this, [this](const std::string& file) {
        tabs_->setCurrentWidget(utility_);
        utility_->load(file);
    });
    tabs_->addTab(utility_, QStringLiteral("X12 File Utility"));
    tabs_->addTab(tables_, QStringLiteral("Tables"));
    tabs_->addTab(folders_, QStringLiteral("Folders"));
    tabs_->addTab(tools_, QStringLiteral("Tools"));
    setCentralWidget(tabs_);

    // The message bar shows its fixed text; a menu item's message covers it while the item is highlighted.
    messageText_ =
        widgets::label(productTitle() + QStringLiteral("  -  ANSI X12 health-care EDI files"), "messageText", this);
    statusBar()->setObjectName(QStringLiteral("messageBar"));
    // With stretch 1 the fixed text takes whatever room the permanent widget on the right leaves.
    statusBar()->addWidget(messageText_, 1);
    // The file loaded on the utility tab, with its set type and counts, on the right of the message bar.
    fileInfo_ = widgets::label({}, "loadedFileInfo", this);
    statusBar()->addPermanentWidget(fileInfo_);
    // Each load on the utility tab rewrites the file summary.
    connect(utility_, &UtilityTab::loaded, this, &MainWindow::showLoadedFile);

    setAcceptDrops(true);
    // The size and place the window had when it was last closed; a first start takes a good part of the screen,
    // never less than the classic 100 columns by 30 rows.
    if (!restoreGeometry(QSettings().value(QStringLiteral("mainWindow/geometry")).toByteArray())) {
        QSize size = startSize();
        if (QScreen* s = screen()) size = size.expandedTo(s->availableGeometry().size() * 0.7);
        resize(size);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Saved on every close, so the next start restores this size and place.
    QSettings().setValue(QStringLiteral("mainWindow/geometry"), saveGeometry());
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drag whose first URL is a local file is accepted; any other drag is refused, and URLs
    // after the first are ignored.
    if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // A dropped file opens as "View X12 File" does, once the drop itself has finished.
    const std::string file = toPath(urls.first().toLocalFile());
    // The path is captured by value, since the event and its data are gone when the timer runs.
    QTimer::singleShot(0, this, [this, file] { model_.viewFile(file); });
}

void MainWindow::showLoadedFile() {
    const shell::UtilityTab& m = utility_->model();
    // With no file loaded the summary is cleared.
    if (m.file().empty()) return fileInfo_->clear();
    const QString name = QFileInfo(fromPath(m.file())).fileName();
    QLocale locale;
    const qulonglong segments = m.store().size(), items = m.itemIndex().size();
    // Example: a.txt of type ABC with 1234 segments and one item shows "a.txt  |  ABC  |  1,234
    // segments  |  1 item" in an English locale; an empty type shows as "?".
    fileInfo_->setText(QStringLiteral("%1  |  %2  |  %3 %4  |  %5 %6")
                           .arg(name, m.type().empty() ? QStringLiteral("?") : fromCp1252(m.type()),
                                locale.toString(segments),
                                segments == 1 ? QStringLiteral("segment") : QStringLiteral("segments"),
                                locale.toString(items), items == 1 ? QStringLiteral("item") : QStringLiteral("items")));
    // The label shows only the file name; the full path is in its tooltip.
    fileInfo_->setToolTip(fromPath(m.file()));
}

void MainWindow::openDocumentation() {
    // The manual is written out again on every request and the model is asked to open it; only
    // when that gives false is the HelpWindow shown, after a six-second note in the message bar.
    if (model_.openDocumentation(toPath(writeManual()))) return;
    statusBar()->showMessage(QStringLiteral("No web browser could be started: the manual is shown here."), 6000);
    HelpWindow help(this);
    fitAndCentre(&help);
    help.exec();
}

// The tabs go first: their views read the model while they are hidden, and a scan still running ends with the model
// there.
MainWindow::~MainWindow() {
    delete tabs_;
}

QSize MainWindow::startSize() {
    // The platform's fixed-pitch cell, never smaller than the classic 8 by 16 cell the screens were laid out in.
    QFontMetrics cell(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    int width = std::max(cell.horizontalAdvance(QLatin1Char('0')), 8);
    int height = std::max(cell.lineSpacing(), 16);
    return {width * 100, height * 30};
}

void MainWindow::buildMenu() {
    functions_ = menuBar()->addMenu(QStringLiteral("&Functions"));
    functions_->setObjectName(QStringLiteral("functionsMenu"));
    // The viewer item comes first; recent files are inserted before clearRecent_, so they sit
    // between the viewer item and "Clear File List".
    recentStart_ = functions_->addAction(QStringLiteral("ANSI X12 EDI &Viewer"), this, &MainWindow::viewFromMenu);
    recentStart_->setObjectName(QStringLiteral("viewerAction"));
    recentStart_->setStatusTip(QStringLiteral("ANSI X12 EDI Viewer"));
    // The menu is rebuilt at once so the cleared files vanish from it.
    clearRecent_ = functions_->addAction(QStringLiteral("C&lear File List"), this, [this] {
        model_.clearRecentFiles();
        rebuildRecentMenu();
    });
    clearRecent_->setObjectName(QStringLiteral("clearFileListAction"));
    clearRecent_->setStatusTip(QStringLiteral("Most Recently Used Files.."));
    functions_->addSeparator();
    QAction* deidentify =
        functions_->addAction(QStringLiteral("X12 File De-&Identifier"), this, [this] { model_.deidentify(); });
    deidentify->setObjectName(QStringLiteral("deidentifierAction"));
    QAction* information =
        functions_->addAction(QStringLiteral("X12 File In&formation"), this, &MainWindow::showFileInformation);
    information->setObjectName(QStringLiteral("fileInformationAction"));
    QAction* documentation =
        functions_->addAction(QStringLiteral("&Documentation"), this, &MainWindow::openDocumentation);
    documentation->setObjectName(QStringLiteral("documentationAction"));
    documentation->setShortcut(QKeySequence::HelpContents);
    documentation->setStatusTip(QStringLiteral("Complete System Reference Manual"));
    QAction* about = functions_->addAction(QStringLiteral("I&nformation"), this, &MainWindow::showInformation);
    about->setObjectName(QStringLiteral("informationAction"));
    about->setStatusTip(QStringLiteral("Information about this system"));
    // The list is read from the recent-list file each time the menu opens: nothing is kept in memory.
    connect(functions_, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentMenu);
    // Built here too, so the recent items exist before the menu is first opened.
    rebuildRecentMenu();

    QMenu* exit = menuBar()->addMenu(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("exitMenu"));
    QAction* quit = exit->addAction(QStringLiteral("&Quit Application"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Ctrl+O opens a file as the toolbar's "View X12 File" does.
    auto* open = new QAction(QStringLiteral("View X12 File"), this);
    open->setObjectName(QStringLiteral("viewX12Shortcut"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &MainWindow::viewFromToolbar);
    // Added to the window rather than to a menu, so Ctrl+O works with no menu item showing it.
    addAction(open);
    quit->setStatusTip(QStringLiteral("Terminate This Application"));
}

void MainWindow::rebuildRecentMenu() {
    // The old recent items are removed and deleted before new ones are made, so reopening the menu
    // never piles up duplicates.
    for (QAction* action : recentActions_) {
        functions_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    std::vector<std::string> files = model_.recentFiles();
    std::vector<std::string> captions = model_.recentCaptions();
    // The two lists are paired by index; entries beyond the shorter list are skipped.
    for (std::size_t i = 0; i < files.size() && i < captions.size(); ++i) {
        // "&N " marks the number as the item's key; the path after it is shown as it is.
        const std::string& caption = captions[i];
        std::size_t blank = caption.find(' ');
        // Example: "&1 /data/a&b.txt" keeps "&1 " as the key part and escapes the rest to
        // "/data/a&&b.txt". A caption with no blank gives npos, which plus one wraps to 0, so the
        // whole caption is escaped and has no key.
        QString text = fromPath(caption.substr(0, blank + 1)) + literalCaption(fromPath(caption.substr(blank + 1)));
        auto* action = new QAction(text, functions_);
        action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        action->setStatusTip(QStringLiteral("Most Recently Used Files.."));
        std::string file = files[i];
        // The path is copied into the lambda, since the action outlives this loop's vectors.
        connect(action, &QAction::triggered, this, [this, file] { openRecent(file); });
        functions_->insertAction(clearRecent_, action);
        recentActions_.push_back(action);
    }
}

void MainWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("mainToolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);

    struct Tool {
        ToolbarImage image;
        const char* name;
        QString firstRow, secondRow;
        QString tip;
    };
    const Tool tools[] = {
        {ToolbarImage::ViewX12, "viewX12Button", QStringLiteral("View"), QStringLiteral("X12 File"),
         QStringLiteral("View X12 File")},
        {ToolbarImage::ViewHl7, "viewHl7Button", QStringLiteral("View"), QStringLiteral("HL7 File"),
         QStringLiteral("View HL7 File")},
        {ToolbarImage::Documentation, "documentationButton", QStringLiteral("Read"), QStringLiteral("Documentation"),
         QStringLiteral("Documentation")},
        {ToolbarImage::Information, "informationButton", QStringLiteral("Program"), QStringLiteral("Information"),
         QStringLiteral("Information about this program")},
        {ToolbarImage::Exit, "exitButton", QStringLiteral("End"), QStringLiteral("Application"),
         QStringLiteral("End Application")},
    };
    bool first = true;
    for (const Tool& tool : tools) {
        // Separators go between buttons only, never before the first.
        if (!first) bar->addSeparator();
        first = false;
        auto* button = new ToolbarButton(toolbarImage(tool.image), tool.firstRow, tool.secondRow, bar);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setToolTip(tool.tip);
        bar->addWidget(button);
        switch (tool.image) {
            case ToolbarImage::ViewX12: {
                viewButton_ = button;
                auto* recent = new QMenu(button);
                recent->setObjectName(QStringLiteral("viewerRecentMenu"));
                button->setMenu(recent);
                // MenuButtonPopup splits the button: its face views a file, and its arrow opens
                // the recent list, rebuilt each time it opens.
                button->setPopupMode(QToolButton::MenuButtonPopup);
                connect(recent, &QMenu::aboutToShow, this, &MainWindow::rebuildViewerDropDown);
                connect(button, &QToolButton::clicked, this, &MainWindow::viewFromToolbar);
                break;
            }
            case ToolbarImage::ViewHl7:
                connect(button, &QToolButton::clicked, this, [this] { model_.viewHl7(); });
                break;
            case ToolbarImage::Documentation:
                connect(button, &QToolButton::clicked, this, &MainWindow::openDocumentation);
                break;
            case ToolbarImage::Information:
                connect(button, &QToolButton::clicked, this, &MainWindow::showInformation);
                break;
            case ToolbarImage::Exit:
                connect(button, &QToolButton::clicked, this, &QWidget::close);
                break;
        }
    }
}

void MainWindow::rebuildViewerDropDown() {
    QMenu* recent = viewButton_->menu();
    // clear() deletes the actions the menu owns, so each opening starts empty.
    recent->clear();
    for (const RecentItem& item : model_.toolbarRecent()) {
        QAction* action = recent->addAction(literalCaption(fromPath(item.path)));
        action->setObjectName(QStringLiteral("viewerRecent%1").arg(item.key));
        int key = item.key;
        // The key, not the path, goes back to the model to reopen the file.
        connect(action, &QAction::triggered, this, [this, key] { model_.viewToolbarRecent(key); });
    }
}

FileInfoWindow* MainWindow::showFileInformation() {
    // One window at a time: a second request brings the open one to the front.
    if (!fileInfoWindow_) {
        fileInfoWindow_ = new FileInfoWindow(port_, model_.startFolder(), this);
        // fitAndCentre runs only when the window is made, so a window the user has moved keeps its
        // place when it is brought back.
        fitAndCentre(fileInfoWindow_);
    }
    fileInfoWindow_->show();
    fileInfoWindow_->raise();
    fileInfoWindow_->activateWindow();
    return fileInfoWindow_;
}

void MainWindow::showInformation() {
    InfoDialog dialog(fromPath(model_.productCode()), fromPath(model_.startFolder()), QDir::currentPath(), this);
    // adjustSize first lets the fixed-size layout settle the dialog's size; with that constraint
    // the minimum and maximum widths match, so fitAndCentre widens it to its title with
    // setFixedWidth instead of resize.
    dialog.adjustSize();
    fitAndCentre(&dialog);
    // exec blocks until "Continue" is pressed or the dialog is closed; the dialog lives on the
    // stack until then.
    dialog.exec();
}

}  // namespace edi::gui
