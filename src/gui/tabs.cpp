/*
 * Builds three tabs of the main window as thin Qt views over shell::MainWindowModel: the tables
 * tab (sort list, data lines, items), the folders tab (data folder, folder tree, scan) and the
 * tools tab (map tree and tool buttons). Every user action calls the model and then the tab's
 * refresh(), which rereads the model into the widgets; nothing is kept in the widgets that the
 * model does not hold. TablesTab uses syncing_ so that its own refresh does not feed selection
 * changes back into the model. FoldersTab runs the scan on a QThread through a WorkerPort, with
 * stop_ as the stop request, and hands the outcome back to the model in scanEnded on the GUI
 * thread.
 */
#include "gui/tabs.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/screen_model.h"
#include "base/text.h"
#include "gui/lines_model.h"
#include "gui/meter_dialog.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"
#include "gui/worker_port.h"

namespace edi::gui {

namespace widgets {

// Creates a push button owned by `parent`, with `name` (Latin-1) as its object name.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Plain text, so a caption, path or result containing markup characters is shown as typed
    // rather than read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A header-less tree whose column is as wide as its longest line (the last section is not
// stretched), so long paths make the view scroll sideways instead of being cut.
QTreeWidget* tree(const char* name, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHeaderHidden(true);
    t->setFont(screenFont(ScreenFont::NormalMedium));
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->header()->setStretchLastSection(false);
    return t;
}

// Replaces the whole tree with one root for `node` and one level of children; children of the
// children are not shown.
void fill(QTreeWidget* tree, const TreeNode& node) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(fromPath(node.text)));
    for (const TreeNode& child : node.children) new QTreeWidgetItem(root, QStringList(fromPath(child.text)));
    tree->expandAll();
}

// When `control` (a button or an action; anything else gets no connection) fires, shows
// laterVersion(feature) for 6 seconds in the status bar of the main window holding `from`; nothing
// is shown when that window is not a QMainWindow. Connecting with `from` as context ends the
// connection when `from` is destroyed.
void sayLater(QObject* control, QWidget* from, const char* feature) {
    auto say = [from, feature] {
        if (auto* window = qobject_cast<QMainWindow*>(from->window()))
            window->statusBar()->showMessage(QString::fromStdString(laterVersion(feature)), 6000);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, from, say);
    if (auto* action = qobject_cast<QAction*>(control)) QObject::connect(action, &QAction::triggered, from, say);
}

}  // namespace widgets

// Lays out a grid: title across row 0, the sort list in column 0 (rows 1–2) beside the data view
// (rows 1–2 of column 1), the items across row 4 and the buttons across row 5; columns share width
// 1:2 and rows 2 and 4 share height 2:3.
TablesTab::TablesTab(Platform& port, shell::MainWindowModel& model, QWidget* parent)
    : QWidget(parent), port_(port), model_(model) {
    setObjectName(QStringLiteral("tablesTab"));
    auto* layout = new QGridLayout(this);
    title_ = widgets::label({}, "tablesTitle", this);
    title_->setFont(screenFont(ScreenFont::BoldLarge));
    layout->addWidget(title_, 0, 0, 1, 2);

    // Read-only list views with uniform item sizes, so Qt can size rows without measuring each
    // line.
    auto list = [this](const char* name) {
        auto* view = new QListView(this);
        view->setObjectName(QString::fromLatin1(name));
        view->setFont(screenFont(ScreenFont::NormalMedium));
        view->setUniformItemSizes(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return view;
    };
    layout->addWidget(widgets::label(QStringLiteral("Sort by:"), "tablesSortCaption", this), 1, 0);
    sort_ = list("tablesSortBy");
    // The model is parented to its view and is deleted with it.
    sortLines_ = new LinesModel({}, {}, sort_);
    sort_->setModel(sortLines_);
    layout->addWidget(sort_, 2, 0);

    data_ = new QTreeView(this);
    data_->setObjectName(QStringLiteral("tablesData"));
    data_->setFont(screenFont(ScreenFont::NormalMedium));
    data_->setRootIsDecorated(false);
    data_->setUniformRowHeights(true);
    data_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A data line is as wide as its file's path: the column takes its longest line and the view scrolls sideways.
    data_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    data_->header()->setStretchLastSection(false);
    dataLines_ = new LinesModel({}, QStringLiteral("Data"), data_);
    data_->setModel(dataLines_);
    layout->addWidget(data_, 1, 1, 2, 1);

    layout->addWidget(widgets::label(QStringLiteral("Item:"), "tablesItemCaption", this), 3, 0, 1, 2);
    items_ = list("tablesItems");
    itemLines_ = new LinesModel({}, {}, items_);
    items_->setModel(itemLines_);
    layout->addWidget(items_, 4, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(2, 2);
    layout->setRowStretch(4, 3);

    auto* buttons = new QHBoxLayout;
    QPushButton* show837 = widgets::button(QStringLiteral("837"), "tables837Button", this);
    QPushButton* show835 = widgets::button(QStringLiteral("835"), "tables835Button", this);
    QPushButton* load = widgets::button(QStringLiteral("Load File"), "tablesLoadButton", this);
    QPushButton* purge = widgets::button(QStringLiteral("Purge Tables"), "tablesPurgeButton", this);
    for (QPushButton* b : {show837, show835, load, purge}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 5, 0, 1, 2);

    db::TablesTab& m = model_.tablesTab();
    // Showing a type replaces the item list, hence refresh(true).
    connect(show837, &QPushButton::clicked, this, [this, &m] {
        m.show837(port_);
        refresh(true);
    });
    connect(show835, &QPushButton::clicked, this, [this, &m] {
        m.show835(port_);
        refresh(true);
    });
    connect(load, &QPushButton::clicked, this, [this, &m] {
        std::string file = m.itemFile(port_);
        // An empty file name means the chosen item is gone; the status line says so and
        // loadRequested is not emitted.
        if (file.empty()) {
            port_.showStatus("The chosen item is no longer in the tables: there is no file to load.");
            return;
        }
        emit loadRequested(file);
    });
    connect(purge, &QPushButton::clicked, this, [this, &m] {
        m.purge(port_);
        // refresh(false): the item list is not reloaded after the purge.
        refresh(false);
    });
    // The lists follow their current line however it moves (click, arrows, page keys).
    connect(sort_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &m](const QModelIndex& index) {
        // View rows count from 0 and model positions from 1 (row 0 is position 1). The change is
        // ignored while refresh is moving the line itself (syncing_) and while m.type() is 0.
        if (syncing_ || !index.isValid() || m.type() == 0) return;
        m.chooseSort(port_, static_cast<std::size_t>(index.row()) + 1);
        refresh(true);
    });
    // A click on the highlighted line orders the items by it too (after "837" the first line is highlighted while the
    // items are in their first order).
    connect(sort_, &QListView::clicked, this, [this, &m](const QModelIndex& index) {
        const auto position = static_cast<std::size_t>(index.row()) + 1;
        // Clicking a different line first fires currentChanged, which applies that sort; this
        // click then finds it applied at the same position and returns, so the items are not
        // sorted twice.
        if (!index.isValid() || m.type() == 0 || (m.sortApplied() && m.sortPosition() == position)) return;
        m.chooseSort(port_, position);
        refresh(true);
    });
    connect(items_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &m](const QModelIndex& index) {
        if (syncing_ || !index.isValid() || m.type() == 0) return;
        m.chooseItem(port_, static_cast<std::size_t>(index.row()) + 1);
        // refresh(false) keeps the item list and its scroll position while only the chosen item
        // changes.
        refresh(false);
    });
    connect(data_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &m](const QModelIndex& index) {
        // Choosing a data line changes only the model's data position; no refresh follows.
        if (!syncing_ && index.isValid()) m.chooseData(static_cast<std::size_t>(index.row()) + 1);
    });
    refresh(true);
}

void TablesTab::refresh(bool newItems) {
    // Set for the whole refresh so that setCurrentIndex below does not reach the currentChanged
    // handlers and call back into the model.
    syncing_ = true;
    const db::TablesTab& m = model_.tablesTab();
    title_->setText(fromCp1252(m.title()));
    sortLines_->setSource(
        LineSource{[&m] { return m.sortLines().size(); }, [&m](std::size_t i) { return m.sortLines()[i - 1]; }, {}});
    sort_->setCurrentIndex(sortLines_->index(static_cast<int>(m.sortPosition()) - 1));
    // Until a sort line is chosen the items are in their first order: no line is shown as chosen.
    if (m.type() != 0 && !m.sortApplied()) sort_->selectionModel()->clearSelection();
    // Items are reloaded only on request, so a refresh after choosing an item does not reset the
    // list or its scrolling.
    if (newItems) {
        itemLines_->setSource(
            LineSource{[&m] { return m.itemCount(); }, [&m](std::size_t i) { return m.item(i).line; }, {}});
        if (m.itemCount() > 0) {
            const QModelIndex line = itemLines_->index(static_cast<int>(m.itemPosition()) - 1);
            items_->setCurrentIndex(line);
            items_->scrollTo(line);
        }
    }
    dataLines_->setSource(
        LineSource{[&m] { return m.dataLines().size(); }, [&m](std::size_t i) { return m.dataLines()[i - 1]; }, {}},
        QStringLiteral("Data"));
    // With no data lines there is no current line to set.
    if (!m.dataLines().empty()) data_->setCurrentIndex(dataLines_->index(static_cast<int>(m.dataPosition()) - 1));
    syncing_ = false;
}

// One row with the Set Folder button and the current data folder, the folder tree below taking the
// spare height, then the Scan Folder button beside the scan result.
FoldersTab::FoldersTab(Platform& port, shell::MainWindowModel& model, QWidget* parent)
    : QWidget(parent), port_(port), model_(model) {
    setObjectName(QStringLiteral("foldersTab"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QPushButton* set = widgets::button(QStringLiteral("Set Folder"), "setFolderButton", this);
    top->addWidget(set);
    QLabel* caption = widgets::label(QStringLiteral("Current Data Folder :"), "dataFolderCaption", this);
    caption->setFont(screenFont(ScreenFont::BoldMedium));
    top->addWidget(caption);
    dataFolderLabel_ = widgets::label({}, "dataFolderLabel", this);
    dataFolderLabel_->setFont(screenFont(ScreenFont::NormalMedium));
    // The folder path can be selected and copied, not edited.
    dataFolderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(dataFolderLabel_, 1);
    layout->addLayout(top);

    folderTree_ = widgets::tree("folderTree", this);
    layout->addWidget(folderTree_, 1);

    auto* bottom = new QHBoxLayout;
    scan_ = widgets::button(QStringLiteral("Scan Folder"), "scanFolderButton", this);
    bottom->addWidget(scan_, 0, Qt::AlignTop);
    result_ = widgets::label({}, "scanResult", this);
    result_->setFont(screenFont(ScreenFont::NormalMedium));
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(result_, 1);
    layout->addLayout(bottom);

    connect(set, &QPushButton::clicked, this, [this] {
        model_.setFolderFromDialog();
        refresh();
    });
    connect(scan_, &QPushButton::clicked, this, &FoldersTab::scanFolder);
    // The tree is rebuilt after each choice, so the choice runs after the click has been delivered.
    connect(folderTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The folder text is copied before the deferral because refresh deletes the clicked item
        // when it rebuilds the tree.
        std::string folder = toPath(item->text(0));
        QTimer::singleShot(0, this, [this, folder] {
            model_.chooseDataFolder(folder, 1);
            refresh();
        });
    });
    refresh();
}

FoldersTab::~FoldersTab() {
    // Nothing to wait for when no scan is running.
    if (!worker_) return;
    // The window is closing: the scan ends before its next file, shows nothing more, and leaves the tables as they
    // were; the calls it has waiting on this thread are handled while it ends.
    stop_ = true;
    workerPort_->silence();
    while (!worker_->wait(20)) QCoreApplication::processEvents();
    delete worker_;
    delete meter_;
}

void FoldersTab::refresh() {
    dataFolderLabel_->setText(fromPath(model_.dataFolder()));
    widgets::fill(folderTree_, model_.folderTree());
    // Trailing line breaks are dropped so the label does not end in blank lines.
    result_->setText(fromCp1252(trimRight(model_.scanResult(), "\n")));
}

void FoldersTab::scanFolder() {
    // A second click during a scan, or a scan the user does not confirm, does nothing.
    if (worker_ || !model_.confirmScan()) return;
    scan_->setEnabled(false);
    result_->setText(QStringLiteral("Scanning %1 ...").arg(fromPath(model_.dataFolder())));
    meter_ = new MeterDialog(QStringLiteral("Listing the data folder"), QStringLiteral("Please Wait...."), window());
    // The meter and the worker port exist before the thread is created, because the thread body
    // uses *workerPort_ from its first step.
    workerPort_ = std::make_unique<WorkerPort>(port_, this, meter_);
    stop_ = false;
    // outcome_ is written on the worker thread and read only in scanEnded, after the thread has
    // finished.
    worker_ = QThread::create([this] { outcome_ = model_.runScan(*workerPort_, &stop_); });
    worker_->setObjectName(QStringLiteral("folderScan"));
    connect(worker_, &QThread::finished, this, &FoldersTab::scanEnded);
    worker_->start();
}

// Runs on the GUI thread once the worker has finished: frees the thread with deleteLater, closes
// the meter, drops the port, gives the outcome to the model and clears it, then re-enables the
// button and shows the new tree and result before emitting scanned.
void FoldersTab::scanEnded() {
    worker_->deleteLater();
    worker_ = nullptr;
    delete meter_;
    meter_ = nullptr;
    workerPort_.reset();
    model_.takeScan(outcome_);
    outcome_ = {};
    scan_->setEnabled(true);
    refresh();
    emit scanned();
}

// The map tree under Create Map on the left and the tool buttons stacked on the right; Form
// Settings only shows the sayLater message.
ToolsTab::ToolsTab(shell::MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("toolsTab"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* mapRow = new QHBoxLayout;
    QPushButton* createMap = widgets::button(QStringLiteral("Create Map"), "createMapButton", this);
    connect(createMap, &QPushButton::clicked, this, [this] {
        model_.createMap();
        refresh();
    });
    mapRow->addWidget(createMap);
    mapRow->addStretch();
    left->addLayout(mapRow);
    mapTree_ = widgets::tree("mapTree", this);
    left->addWidget(mapTree_, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    QPushButton* formSettings = widgets::button(QStringLiteral("Form Settings"), "formSettingsButton", this);
    widgets::sayLater(formSettings, this, "Claim form settings");
    QPushButton* deidentify = widgets::button(QStringLiteral("De-Identify X12 File"), "deidentifyButton", this);
    QPushButton* information = widgets::button(QStringLiteral("X12 File Information"), "fileInformationButton", this);
    QPushButton* csv = widgets::button(QStringLiteral("CSV Viewer"), "csvViewerButton", this);
    for (QPushButton* b : {formSettings, deidentify, information, csv}) right->addWidget(b);
    connect(deidentify, &QPushButton::clicked, this, [this] { model_.deidentify(); });
    // The X12 File Information button only forwards the click as fileInformationRequested.
    connect(information, &QPushButton::clicked, this, &ToolsTab::fileInformationRequested);
    connect(csv, &QPushButton::clicked, this, [this] { model_.viewCsv(); });
    right->addStretch();
    layout->addLayout(right);

    connect(mapTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The root names the list, not a file: only a file node offers to open it.
        std::string file = item->parent() ? toPath(item->text(0)) : std::string();
        // Deferred like the folder tree's choice, because refresh deletes the clicked item; a
        // click on the root passes an empty name to mapChosen.
        QTimer::singleShot(0, this, [this, file] {
            model_.mapChosen(file);
            refresh();
        });
    });
    refresh();
}

// Rebuilds the map tree from the model.
void ToolsTab::refresh() {
    widgets::fill(mapTree_, model_.mapTree());
}

}  // namespace edi::gui
