#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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
#include "gui/info_dialog.h"
#include "gui/lines_model.h"
#include "gui/pictures.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"
#include "gui/toolbar_button.h"
#include "gui/utility_tab.h"
#include "shell/viewer_run.h"

namespace edi::gui {

namespace {

// The viewer run of the X12 subsystem.
std::string runX12Viewer(Platform& port, const std::string& productCode, const std::string& startFolder,
                         const std::string& file, int mode) {
    return edi::shell::CTLD39400(port, productCode, startFolder, file, mode);
}

// A menu caption that shows `text` as it is ("&" would mark a mnemonic).
QString literalCaption(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* makeLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Fills `tree` with `node` and its children, expanded.
void fillTree(QTreeWidget* tree, const TreeNode& node) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(fromPath(node.text)));
    for (const TreeNode& child : node.children) new QTreeWidgetItem(root, QStringList(fromPath(child.text)));
    tree->expandAll();
}

QTreeWidget* makeTree(const char* name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setFont(screenFont(ScreenFont::NormalMedium));
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    return tree;
}

}  // namespace

MainWindow::MainWindow(Platform& port, QWidget* parent)
    : QMainWindow(parent), port_(port), viewer_(runX12Viewer), productCode_(kProductCode) {
    // Start-up state: the start folder is where the program was started; the data folder is remembered in the
    // recent-list file. The claims tables do not exist yet, so the scanned-file list stays empty.
    startFolder_ = toPath(QDir::currentPath());
    dataFolder_ = CTL49700M(productCode_, "");

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(productTitle());
    setWindowIcon(productIcon());
    buildMenu();
    buildToolbar();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("mainTabs"));
    utility_ = new UtilityTab(port_, productCode_, tabs_);
    tabs_->addTab(utility_, QStringLiteral("X12 File Utility"));
    tabs_->addTab(buildTablesTab(), QStringLiteral("Tables"));
    tabs_->addTab(buildFoldersTab(), QStringLiteral("Folders"));
    tabs_->addTab(buildToolsTab(), QStringLiteral("Tools"));
    setCentralWidget(tabs_);

    // The message bar shows its fixed text; a menu item's message covers it while the item is highlighted.
    messageText_ =
        makeLabel(productTitle() + QStringLiteral("  -  ANSI X12 health-care EDI files"), "messageText", this);
    statusBar()->setObjectName(QStringLiteral("messageBar"));
    statusBar()->addWidget(messageText_, 1);

    resize(startSize());
}

MainWindow::~MainWindow() = default;

QSize MainWindow::startSize() {
    // The platform's fixed-pitch cell, never smaller than the classic 8 by 16 cell the screens were laid out in.
    QFontMetrics cell(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    int width = std::max(cell.horizontalAdvance(QLatin1Char('0')), 8);
    int height = std::max(cell.lineSpacing(), 16);
    return {width * 100, height * 30};
}

void MainWindow::buildMenu() {
    functions_ = menuBar()->addMenu(QStringLiteral("Functions"));
    functions_->setObjectName(QStringLiteral("functionsMenu"));
    recentStart_ = functions_->addAction(QStringLiteral("ANSI X12 EDI Viewer"), this, &MainWindow::viewFromMenu);
    recentStart_->setObjectName(QStringLiteral("viewerAction"));
    recentStart_->setStatusTip(QStringLiteral("ANSI X12 EDI Viewer"));
    clearRecent_ = functions_->addAction(QStringLiteral("Clear File List"), this, [this] {
        recentMenuClear(productCode_);
        rebuildRecentMenu();
    });
    clearRecent_->setObjectName(QStringLiteral("clearFileListAction"));
    clearRecent_->setStatusTip(QStringLiteral("Most Recently Used Files.."));
    functions_->addSeparator();
    QAction* deidentify = functions_->addAction(QStringLiteral("X12 File De-Identifier"));
    deidentify->setObjectName(QStringLiteral("deidentifierAction"));
    QAction* information = functions_->addAction(QStringLiteral("X12 File Information"));
    information->setObjectName(QStringLiteral("fileInformationAction"));
    QAction* documentation =
        functions_->addAction(QStringLiteral("Documentation"), this, &MainWindow::openDocumentation);
    documentation->setObjectName(QStringLiteral("documentationAction"));
    documentation->setStatusTip(QStringLiteral("Complete System Reference Manual"));
    QAction* about = functions_->addAction(QStringLiteral("Information"), this, &MainWindow::showInformation);
    about->setObjectName(QStringLiteral("informationAction"));
    about->setStatusTip(QStringLiteral("Information about this system"));
    // The list is read from the recent-list file each time the menu opens: nothing is kept in memory.
    connect(functions_, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentMenu);
    rebuildRecentMenu();

    QMenu* exit = menuBar()->addMenu(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("exitMenu"));
    QAction* quit = exit->addAction(QStringLiteral("Quit Application"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setStatusTip(QStringLiteral("Terminate This Application"));
}

void MainWindow::rebuildRecentMenu() {
    for (QAction* action : recentActions_) {
        functions_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    std::vector<std::string> files = recentMenuFiles(productCode_);
    std::vector<std::string> captions = recentMenuCaptions(productCode_);
    for (std::size_t i = 0; i < files.size() && i < captions.size(); ++i) {
        // "&N " marks the number as the item's key; the path after it is shown as it is.
        const std::string& caption = captions[i];
        std::size_t blank = caption.find(' ');
        QString text = fromPath(caption.substr(0, blank + 1)) + literalCaption(fromPath(caption.substr(blank + 1)));
        auto* action = new QAction(text, functions_);
        action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        action->setStatusTip(QStringLiteral("Most Recently Used Files.."));
        std::string file = files[i];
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
                button->setPopupMode(QToolButton::MenuButtonPopup);
                connect(recent, &QMenu::aboutToShow, this, &MainWindow::rebuildViewerDropDown);
                connect(button, &QToolButton::clicked, this, &MainWindow::viewFromToolbar);
                break;
            }
            case ToolbarImage::ViewHl7:
                break;  // the HL7 viewer comes with the file utilities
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
    recent->clear();
    for (const RecentItem& item : X12VIEWMRUR(productCode_)) {
        QAction* action = recent->addAction(literalCaption(fromPath(item.path)));
        action->setObjectName(QStringLiteral("viewerRecent%1").arg(item.key));
        int key = item.key;
        connect(action, &QAction::triggered, this,
                [this, key] { X12RUNMRU(productCode_, key, [this](const std::string& f) { VXSELECT(f); }); });
    }
}

QWidget* MainWindow::buildTablesTab() {
    auto* tab = new QWidget(tabs_);
    tab->setObjectName(QStringLiteral("tablesTab"));
    auto* layout = new QGridLayout(tab);
    QLabel* title = makeLabel(QStringLiteral("Scanned X12 Files"), "tablesTitle", tab);
    title->setFont(screenFont(ScreenFont::BoldLarge));
    layout->addWidget(title, 0, 0, 1, 2);

    layout->addWidget(makeLabel(QStringLiteral("Sort by:"), "tablesSortCaption", tab), 1, 0);
    auto* sortBy = new QListWidget(tab);
    sortBy->setObjectName(QStringLiteral("tablesSortBy"));
    sortBy->setFont(screenFont(ScreenFont::NormalMedium));
    layout->addWidget(sortBy, 2, 0);
    layout->addWidget(makeLabel(QStringLiteral("Item:"), "tablesItemCaption", tab), 3, 0);
    auto* items = new QListView(tab);
    items->setObjectName(QStringLiteral("tablesItems"));
    items->setFont(screenFont(ScreenFont::NormalMedium));
    items->setUniformItemSizes(true);
    items->setModel(new LinesModel({}, {}, items));
    layout->addWidget(items, 4, 0);

    auto* data = new QTreeView(tab);
    data->setObjectName(QStringLiteral("tablesData"));
    data->setFont(screenFont(ScreenFont::NormalMedium));
    data->setRootIsDecorated(false);
    data->setUniformRowHeights(true);
    data->setModel(new LinesModel({}, QStringLiteral("Data"), data));
    layout->addWidget(data, 1, 1, 4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(4, 2);

    auto* buttons = new QHBoxLayout;
    for (auto [caption, name] :
         {std::pair{"837", "tables837Button"}, std::pair{"835", "tables835Button"},
          std::pair{"Load File", "tablesLoadButton"}, std::pair{"Purge Tables", "tablesPurgeButton"}}) {
        buttons->addWidget(makeButton(QString::fromLatin1(caption), name, tab));
    }
    buttons->addStretch();
    layout->addLayout(buttons, 5, 0, 1, 2);
    return tab;
}

QWidget* MainWindow::buildFoldersTab() {
    auto* tab = new QWidget(tabs_);
    tab->setObjectName(QStringLiteral("foldersTab"));
    auto* layout = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    QPushButton* set = makeButton(QStringLiteral("Set Folder"), "setFolderButton", tab);
    top->addWidget(set);
    QLabel* caption = makeLabel(QStringLiteral("Current Data Folder :"), "dataFolderCaption", tab);
    caption->setFont(screenFont(ScreenFont::BoldMedium));
    top->addWidget(caption);
    dataFolderLabel_ = makeLabel({}, "dataFolderLabel", tab);
    dataFolderLabel_->setFont(screenFont(ScreenFont::NormalMedium));
    dataFolderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(dataFolderLabel_, 1);
    layout->addLayout(top);

    folderTree_ = makeTree("folderTree", tab);
    layout->addWidget(folderTree_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeButton(QStringLiteral("Scan Folder"), "scanFolderButton", tab));
    QLabel* result = makeLabel({}, "scanResult", tab);
    result->setFont(screenFont(ScreenFont::NormalMedium));
    bottom->addWidget(result, 1);
    layout->addLayout(bottom);

    connect(set, &QPushButton::clicked, this, &MainWindow::setFolderFromDialog);
    // The tree is rebuilt after each choice, so the choice runs after the click has been delivered.
    connect(folderTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        std::string folder = toPath(item->text(0));
        QTimer::singleShot(0, this, [this, folder] { chooseDataFolder(folder, 1); });
    });
    refreshFolders();
    return tab;
}

QWidget* MainWindow::buildToolsTab() {
    auto* tab = new QWidget(tabs_);
    tab->setObjectName(QStringLiteral("toolsTab"));
    auto* layout = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(makeButton(QStringLiteral("Create Map"), "createMapButton", tab));
    mapRow->addStretch();
    left->addLayout(mapRow);
    mapTree_ = makeTree("mapTree", tab);
    left->addWidget(mapTree_, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    for (auto [caption, name] :
         {std::pair{"Form Settings", "formSettingsButton"}, std::pair{"De-Identify X12 File", "deidentifyButton"},
          std::pair{"X12 File Information", "fileInformationButton"}, std::pair{"CSV Viewer", "csvViewerButton"}}) {
        right->addWidget(makeButton(QString::fromLatin1(caption), name, tab));
    }
    right->addStretch();
    layout->addLayout(right);

    connect(mapTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The root names the list, not a file: only a file node offers to open it.
        std::string file = item->parent() ? toPath(item->text(0)) : std::string();
        QTimer::singleShot(0, this, [this, file] { mapChosen(file); });
    });
    refreshMaps();
    return tab;
}

void MainWindow::setFolderFromDialog() {
    std::optional<std::string> folder =
        port_.folderDialog("Source Folder", dataFolder_.empty() ? startFolder_ : dataFolder_);
    if (folder && !folder->empty()) {
        chooseDataFolder(*folder, 0);
    } else {
        refreshFolders();
    }
}

void MainWindow::chooseDataFolder(const std::string& folder, int origin) {
    dataFolder_ = CTL49700K(port_, productCode_, folder, dataFolder_, origin);
    refreshFolders();
}

void MainWindow::refreshFolders() {
    dataFolderLabel_->setText(fromPath(dataFolder_));
    fillTree(folderTree_, CTL49700J(productCode_));
}

void MainWindow::refreshMaps() {
    fillTree(mapTree_, CTL49700N("*.xml"));
}

void MainWindow::mapChosen(const std::string& file) {
    if (!file.empty()) CTL49700O(port_, file);
    refreshMaps();
}

std::string MainWindow::VXSELECT(const std::string& file) {
    std::string chosen = file;
    if (chosen.empty()) chosen = port_.openFileDialog("*.*", "Select X12 File", startFolder_).value_or("");
    if (!chosen.empty()) viewer_(port_, productCode_, startFolder_, chosen, 1);
    return chosen;
}

void MainWindow::openRecent(const std::string& file) {
    VXSELECT(file);
    SAVEMRU(productCode_, file);
}

void MainWindow::viewFromMenu() {
    SAVEMRU(productCode_, VXSELECT({}));
}

void MainWindow::viewFromToolbar() {
    std::string file = VXSELECT({});
    if (!file.empty()) X12VIEWMRUW(productCode_, file);
}

void MainWindow::showInformation() {
    InfoDialog dialog(fromPath(productCode_), fromPath(startFolder_), QDir::currentPath(), this);
    dialog.exec();
}

void MainWindow::openDocumentation() {
    std::string address = kDocumentationAddress;
    if (!port_.startBrowser(address)) {
        port_.messageBox("No web browser could be started for " + address, "Documentation");
    }
}

}  // namespace edi::gui
