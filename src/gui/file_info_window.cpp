/*
 * Shows the result of one file-information pass in a window of its own. FileInfoWindow builds a
 * tree view, a column of value labels and a list view over a ReportModel, and reads all three from
 * the core model model_. selectFile and showFile each run a pass in model_ and then call
 * showResult, which rebuilds the tree, rewrites the labels and points the report model at the
 * report held inside model_'s result. The report model keeps only that pointer, so it is pointed
 * at nothing (show(nullptr)) before selectFile starts a new pass.
 */
#include "gui/file_info_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "gui/screen_fonts.h"
#include "gui/tabs.h"
#include "gui/text_codec.h"

namespace edi::gui {

namespace {

// Copies a TreeNode's subtree under `into`: each child item gets its own children first, then all
// children of one level are added in a single call; the recursion goes as deep as the node tree.
void addChildren(QTreeWidgetItem* into, const TreeNode& node, const QIcon& icon) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(node.children.size()));
    for (const TreeNode& child : node.children) {
        auto* item = new QTreeWidgetItem(QStringList(fromCp1252(child.text)));
        item->setIcon(0, icon);
        addChildren(item, child, icon);
        items.push_back(item);
    }
    into->addChildren(items);
}

}  // namespace

// The control-character report as rows read when they are shown: a file with a line break after each segment has a
// report line per segment, millions for a large file, and only the lines on screen are ever made.
class ReportModel : public QAbstractListModel {
  public:
    explicit ReportModel(QObject* parent) : QAbstractListModel(parent) {}
    // Resetting makes every view drop its rows and ask rowCount again; the pointer is not owned,
    // and null shows an empty list.
    void show(const tools::ControlReport* report) {
        beginResetModel();
        report_ = report;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid() || !report_) return 0;
        // Report sizes are 64-bit but Qt rows are int: a report beyond INT_MAX lines shows only
        // its first INT_MAX lines.
        return static_cast<int>(std::min<std::uint64_t>(report_->size(), std::numeric_limits<int>::max()));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!report_ || !index.isValid() || role != Qt::DisplayRole) return {};
        // Rows are 0-based and go to line() unchanged; only the display role has a value, so no
        // tooltip or other role is produced.
        return fromCp1252(report_->line(static_cast<std::uint64_t>(index.row())));
    }

  private:
    const tools::ControlReport* report_ = nullptr;
};

// Qt::Window makes this a top-level window although the main window is its parent; with
// WA_DeleteOnClose, closing it also deletes it.
FileInfoWindow::FileInfoWindow(Platform& port, const std::string& startFolder, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), port_(port), model_(startFolder), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("fileInfoWindow"));
    setWindowTitle(QString::fromLatin1(tools::FileInfoWindow::kTitle));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    QLabel* prompt = widgets::label(QString::fromLatin1(tools::FileInfoWindow::kPrompt), "fileInfoPrompt", this);
    prompt->setFont(screenFont(ScreenFont::BoldMedium));
    layout->addWidget(prompt);

    auto* middle = new QHBoxLayout;
    tree_ = widgets::tree("fileInfoTree", this);
    middle->addWidget(tree_, 3);
    auto* values = new QVBoxLayout;
    // One label for each entry fileInfoLabels gives for empty totals; that count fixes how many
    // values showResult can fill later.
    for (const std::string& text : tools::fileInfoLabels({})) {
        QLabel* value = widgets::label(fromCp1252(text), "fileInfoValue", this);
        value->setFont(screenFont(ScreenFont::NormalMedium));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addWidget(value);
        values_.push_back(value);
    }
    values->addStretch();
    middle->addLayout(values, 2);
    layout->addLayout(middle, 3);

    report_ = new QListView(this);
    report_->setObjectName(QStringLiteral("fileInfoReport"));
    report_->setFont(screenFont(ScreenFont::NormalMedium));
    report_->setUniformItemSizes(true);
    report_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    reportModel_ = new ReportModel(this);
    report_->setModel(reportModel_);
    // The chosen lines can be copied, as from any text on screen.
    auto* copy = new QAction(report_);
    copy->setShortcut(QKeySequence::Copy);
    // With WidgetShortcut, Ctrl+C copies only while the report list has the focus, not from
    // anywhere else in the window.
    copy->setShortcutContext(Qt::WidgetShortcut);
    report_->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        QModelIndexList rows = report_->selectionModel()->selectedRows();
        // selectedRows gives rows in the order they were picked; sorting puts them back in row
        // order, so the copy reads as the report does. Lines are joined by CR LF, and nothing goes
        // to the clipboard when no row is chosen.
        std::sort(rows.begin(), rows.end());
        QStringList lines;
        for (const QModelIndex& row : rows) lines << row.data().toString();
        if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    });
    layout->addWidget(report_, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* select = widgets::button(QStringLiteral("&Select a File"), "fileInfoSelectButton", this);
    QPushButton* exit = widgets::button(QStringLiteral("E&xit"), "fileInfoExitButton", this);
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(exit);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(select, &QPushButton::clicked, this, &FileInfoWindow::selectFile);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // The signal also comes with a null item when the tree is cleared; that case neither beeps nor
    // changes the title.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (!item) return;
        QApplication::beep();
        if (mainWindow_) mainWindow_->setWindowTitle(item->text(0));
    });
    resize(baseToPixels(640, 480));
}

void FileInfoWindow::selectFile() {
    tree_->clear();
    // Before model_ runs a new pass, the old tree goes and the report view lets go of the old
    // report, so nothing on screen reads a result while it is replaced.
    reportModel_->show(nullptr);
    model_.selectFile(port_);
    showResult();
}

void FileInfoWindow::showFile(const std::string& file) {
    model_.show(port_, file);
    showResult();
}

void FileInfoWindow::showResult() {
    tree_->clear();
    const tools::FileInformation& info = model_.info();
    // With no file chosen the tree stays empty; the labels and the report are still refreshed from
    // the current result.
    if (!model_.file().empty()) {
        const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
        auto* root = new QTreeWidgetItem(tree_, QStringList(fromPath(info.tree.text)));
        root->setIcon(0, folder);
        addChildren(root, info.tree, folder);
        // expandToDepth(1) opens the root and its direct children, so the first two levels below
        // the root are visible at once.
        tree_->expandToDepth(1);
    }
    const std::vector<std::string> labels = tools::fileInfoLabels(info.totals);
    // Bounded by both counts: extra label texts are dropped, and extra value labels keep the text
    // they had.
    for (std::size_t i = 0; i < labels.size() && i < values_.size(); ++i) values_[i]->setText(fromCp1252(labels[i]));
    reportModel_->show(&info.report);
}

}  // namespace edi::gui
