/*
 * Builds the utility tab's widgets. A row holds Load, Select, Options and Search buttons with a
 * length-limited search field, over a vertical split of an item list and a horizontal split of a
 * segment tree and a read-only text pane, with a status line and an item label at the bottom.
 * Every widget gets a fixed object name. Until a file is loaded, only Load works. Its click is the
 * only connection made here, and it stores the file that comes back as the tab's current file.
 */
#include "app/gui/utility_tab.h"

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

#include "app/gui/lines_model.h"
#include "app/gui/screen_fonts.h"
#include "app/gui/select_file_screen.h"

namespace edi::gui {

namespace {

// Gives each button a fixed object name as well as its caption.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

UtilityTab::UtilityTab(Platform& port, std::string productCode, QWidget* parent)
    : QWidget(parent), port_(port), productCode_(std::move(productCode)) {
    setObjectName(QStringLiteral("utilityTab"));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    load_ = button(QStringLiteral("Load File"), "utilityLoadButton", this);
    select_ = button(QStringLiteral("Select"), "utilitySelectButton", this);
    options_ = button(QStringLiteral("Options"), "utilityOptionsButton", this);
    search_ = button(QStringLiteral("Search"), "utilitySearchButton", this);
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("utilitySearchField"));
    // The field accepts at most kSearchLength characters.
    searchField_->setMaxLength(kSearchLength);
    searchField_->setFont(screenFont(ScreenFont::NormalMedium));
    for (QPushButton* b : {load_, select_, options_, search_}) row->addWidget(b);
    row->addWidget(searchField_, 1);
    layout->addLayout(row);

    // The item list starts empty and is read-only through NoEditTriggers.
    itemLines_ = new LinesModel({}, {}, this);
    items_ = new QListView(this);
    items_->setObjectName(QStringLiteral("utilityItemList"));
    items_->setFont(screenFont(ScreenFont::NormalMedium));
    items_->setUniformItemSizes(true);
    items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    items_->setModel(itemLines_);

    treeNodes_ = new LazyTreeModel(this);
    // The tree starts with one ready-text node in place of a file's segments.
    treeNodes_->setTree(QString::fromLatin1(kReadyText));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("utilitySegmentTree"));
    tree_->setFont(screenFont(ScreenFont::NormalMedium));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns size to their contents and the last one is not stretched, so long segment text
    // scrolls sideways.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    tree_->setModel(treeNodes_);

    pane_ = new QPlainTextEdit(this);
    pane_->setObjectName(QStringLiteral("utilityTextPane"));
    pane_->setFont(screenFont(ScreenFont::NormalMedium));
    pane_->setReadOnly(true);
    pane_->setLineWrapMode(QPlainTextEdit::NoWrap);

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
    // The item list gets 2 parts and the tree and pane together get 3 parts of the height.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("utilityStatusLine"));
    status_->setFont(screenFont(ScreenFont::NormalMedium));
    itemLabel_ = new QLabel(this);
    itemLabel_->setObjectName(QStringLiteral("utilityItemLabel"));
    itemLabel_->setFont(screenFont(ScreenFont::BoldMedium));
    itemLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(status_, 1);
    bottom->addWidget(itemLabel_);
    layout->addLayout(bottom);

    // Nothing to search, select or list until a file is loaded.
    for (QWidget* w : {static_cast<QWidget*>(search_), static_cast<QWidget*>(select_),
                       static_cast<QWidget*>(options_), static_cast<QWidget*>(items_)}) {
        w->setEnabled(false);
    }
    // Load is the only button wired here; the others stay disabled and unconnected in this
    // constructor.
    connect(load_, &QPushButton::clicked, this, &UtilityTab::loadFile);
}

void UtilityTab::loadFile() {
    // The current file is passed in, and whatever comes back replaces it.
    currentFile_ = X12SELECTMRU(port_, productCode_, currentFile_);
}

}  // namespace edi::gui
