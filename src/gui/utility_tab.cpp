/*
 * Builds the tab's widgets around a shell::UtilityTab model and keeps them in step with it. Each
 * user action (load, choose an item, choose a tree node, search, Select, Options) calls the model
 * with port_, and most then call refresh, which redraws every control from the model's state.
 * refresh raises syncing_ while it moves the views' current lines, so that the currentChanged
 * signals those moves fire do not come back into chooseItem or chooseNode. The item list's Qt rows
 * count from 0 while the model's items count from 1, and tree children are offset by treeFirst_,
 * the model row of the first child.
 */
#include "gui/utility_tab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/lines_model.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"

namespace edi::gui {

namespace {

// Sets the objectName from the Latin-1 `name`, which is how tests and bindings find the button.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

UtilityTab::UtilityTab(Platform& port, std::string productCode, QWidget* parent)
    : QWidget(parent), port_(port), productCode_(std::move(productCode)), model_(productCode_) {
    setObjectName(QStringLiteral("utilityTab"));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    load_ = button(QStringLiteral("Load File"), "utilityLoadButton", this);
    select_ = button(QStringLiteral("Select"), "utilitySelectButton", this);
    options_ = button(QStringLiteral("Options"), "utilityOptionsButton", this);
    search_ = button(QStringLiteral("Search"), "utilitySearchButton", this);
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("utilitySearchField"));
    searchField_->setMaxLength(kSearchLength);
    searchField_->setFont(screenFont(ScreenFont::NormalMedium));
    for (QPushButton* b : {load_, select_, options_, search_}) row->addWidget(b);
    row->addWidget(searchField_, 1);
    layout->addLayout(row);

    // Starts with no lines; refresh gives it a LineSource that reads the model's list on demand.
    itemLines_ = new LinesModel({}, {}, this);
    items_ = new QListView(this);
    items_->setObjectName(QStringLiteral("utilityItemList"));
    items_->setFont(screenFont(ScreenFont::NormalMedium));
    items_->setUniformItemSizes(true);
    items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    items_->setModel(itemLines_);

    // Until the first refresh(true), the tree shows only kReadyText as its root.
    treeNodes_ = new LazyTreeModel(this);
    treeNodes_->setTree(QString::fromLatin1(kReadyText));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("utilitySegmentTree"));
    tree_->setFont(screenFont(ScreenFont::NormalMedium));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without a stretched last section, the single column takes the width of its longest text
    // rather than the view's width.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    tree_->setModel(treeNodes_);

    pane_ = new QPlainTextEdit(this);
    pane_->setObjectName(QStringLiteral("utilityTextPane"));
    pane_->setFont(screenFont(ScreenFont::NormalMedium));
    pane_->setReadOnly(true);
    pane_->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Tree and pane share the lower half equally; the vertical splitter gives the item list 2
    // parts to the lower half's 3.
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->setObjectName(QStringLiteral("utilityLowerSplitter"));
    lower->addWidget(tree_);
    lower->addWidget(pane_);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("utilitySplitter"));
    split->addWidget(items_);
    split->addWidget(lower);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setObjectName(QStringLiteral("utilityStatusLine"));
    status_->setFont(screenFont(ScreenFont::NormalMedium));
    itemLabel_ = new QLabel(this);
    itemLabel_->setTextFormat(Qt::PlainText);
    itemLabel_->setObjectName(QStringLiteral("utilityItemLabel"));
    itemLabel_->setFont(screenFont(ScreenFont::BoldMedium));
    itemLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(status_, 1);
    bottom->addWidget(itemLabel_);
    layout->addLayout(bottom);

    // Nothing to search, select or list until a file is loaded.
    for (QWidget* w : {static_cast<QWidget*>(search_), static_cast<QWidget*>(select_), static_cast<QWidget*>(options_),
                       static_cast<QWidget*>(items_)}) {
        // refresh later enables or disables these four together from the model's
        // controlsEnabled().
        w->setEnabled(false);
    }
    connect(load_, &QPushButton::clicked, this, &UtilityTab::loadFile);
    connect(search_, &QPushButton::clicked, this, &UtilityTab::search);
    connect(searchField_, &QLineEdit::returnPressed, this, &UtilityTab::search);
    // Select and Options pass port_ so the model shows its own dialogs.
    connect(select_, &QPushButton::clicked, this, [this] { model_.select(port_); });
    connect(options_, &QPushButton::clicked, this, [this] { model_.options(port_); });
    // The detail follows the current line however it moves (click, arrows, page keys); Enter or a double click
    // opens the item's view, or the segment's screen in the tree.
    connect(items_->selectionModel(), &QItemSelectionModel::currentChanged, this, &UtilityTab::chooseItem);
    // The item is chosen first so that Select acts on the activated line rather than on an earlier
    // one.
    connect(items_, &QListView::activated, this, [this](const QModelIndex& index) {
        chooseItem(index);
        model_.select(port_);
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &UtilityTab::chooseNode);
    connect(tree_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        // The root has no segment; a child's row is offset by treeFirst_ to give the model's row.
        if (!index.isValid() || !index.parent().isValid()) return;
        model_.openSegment(port_, treeFirst_ + static_cast<std::size_t>(index.row()));
        refresh(false);
    });
}

// loaded is emitted after every call, whatever the dialog's outcome; refresh(true) rebuilds the
// tree for the new file.
void UtilityTab::loadFile() {
    model_.loadFile(port_);
    refresh(true);
    emit loaded();
}

void UtilityTab::load(const std::string& file) {
    model_.load(port_, file);
    refresh(true);
    emit loaded();
}

// Qt row 0 is model item 1, so the third line (row 2) chooses item 3. Choosing an item can change
// the tree, so it is rebuilt.
void UtilityTab::chooseItem(const QModelIndex& index) {
    if (syncing_ || !index.isValid()) return;
    model_.chooseItem(port_, static_cast<std::size_t>(index.row()) + 1);
    refresh(true);
}

// With treeFirst_ 40, the child at row 2 is model row 42.
void UtilityTab::chooseNode(const QModelIndex& index) {
    // The root node ("File:" and the file name) has no segment of its own.
    if (syncing_ || !index.isValid() || !index.parent().isValid()) return;
    model_.chooseTreeRow(treeFirst_ + static_cast<std::size_t>(index.row()));
    refresh(false);
}

// Characters the code page lacks reach the model as "?".
void UtilityTab::search() {
    model_.search(port_, toCp1252(searchField_->text()));
    refresh(false);
}

void UtilityTab::refresh(bool newTree) {
    // Moving the views' current lines here must not be taken for the user's choice.
    syncing_ = true;
    const shell::UtilityTab& m = model_;
    // The lambdas hold a reference to model_, a member that lives as long as the tab; the view's
    // index i counts from 1, hence i - 1.
    itemLines_->setSource(
        LineSource{[&m] { return m.listLines().size(); }, [&m](std::size_t i) { return m.listLines()[i - 1]; }, {}});
    // A selection of 0 means no item; otherwise it is 1-based, like the list's source.
    if (m.listSelection() > 0) {
        QModelIndex line = itemLines_->index(static_cast<int>(m.listSelection()) - 1);
        items_->setCurrentIndex(line);
        items_->scrollTo(line);
    }
    if (newTree) {
        // Kept so later clicks on tree rows can be turned back into model rows until the next
        // rebuild.
        treeFirst_ = m.tree().firstRow;
        treeNodes_->setTree(
            fromCp1252(m.tree().root),
            LineSource{[&m] { return m.tree().childCount(); }, [&m](std::size_t i) { return m.treeChildText(i); }, {}});
        // Expands the root so its children are visible at once.
        tree_->expand(treeNodes_->index(0, 0));
    }
    // The tree's highlight follows the current row (after a search, a load or a choice in the list).
    const std::size_t row = m.currentRow();
    // treeFirst_ 0 means there are no segment children. With treeFirst_ 40 and 10 children, rows
    // 40 to 49 are shown; row 45 highlights child 5.
    if (treeFirst_ && row >= treeFirst_ && row < treeFirst_ + m.tree().childCount()) {
        QModelIndex node = treeNodes_->index(static_cast<int>(row - treeFirst_), 0, treeNodes_->index(0, 0));
        tree_->setCurrentIndex(node);
        tree_->scrollTo(node);
    }
    // The model's texts are Windows-1252 bytes.
    pane_->setPlainText(fromCp1252(m.paneText()));
    status_->setText(fromCp1252(m.statusLine()));
    itemLabel_->setText(fromCp1252(m.itemLabel()));
    for (QWidget* w : {static_cast<QWidget*>(search_), static_cast<QWidget*>(select_), static_cast<QWidget*>(options_),
                       static_cast<QWidget*>(items_)}) {
        w->setEnabled(m.controlsEnabled());
    }
    // Cleared only at the end, after every signal these updates could fire has been delivered.
    syncing_ = false;
}

}  // namespace edi::gui
