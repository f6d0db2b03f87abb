#include "gui/browse_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/lines_model.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"

namespace edi::gui {

BrowseDialog::BrowseDialog(ScreenModel& screen, Platform& port, QWidget* parent)
    : QDialog(parent), screen_(screen), port_(port) {
    setObjectName(QStringLiteral("browseDialog"));
    setModal(true);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setObjectName(QStringLiteral("browseCaption"));
    caption_->setFont(screenFont(ScreenFont::BoldMedium));
    caption_->setWordWrap(true);
    layout->addWidget(caption_);

    lines_ = new LinesModel(
        LineSource{[this] { return screen_.lineCount(); }, [this](std::size_t i) { return screen_.line(i); },
                   [this](std::size_t i) { return screen_.lineTip(i); }},
        {}, this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("browseLines"));
    view_->setFont(screenFont(ScreenFont::NormalMedium));
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows of one fixed height: the view never measures a row, so a million rows scroll in constant time.
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 2);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->horizontalHeader()->setSectionsClickable(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->setModel(lines_);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_, 1);

    footer_ = new QLabel(this);
    footer_->setTextFormat(Qt::PlainText);
    footer_->setObjectName(QStringLiteral("browseFooter"));
    footer_->setFont(screenFont(ScreenFont::NormalMedium));
    footer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(footer_);

    buttonRow_ = new QHBoxLayout;
    layout->addLayout(buttonRow_);

    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex&) { activateCurrent(); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onCurrentChanged(current); });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { widenColumn(); });

    // A size the user gave a browse is kept for the next one, in this run and the next.
    const QSize remembered = QSettings().value(QStringLiteral("browse/size")).toSize();
    resize(remembered.isValid() ? remembered : baseToPixels(620, 440));
    refresh();
}

void BrowseDialog::refresh() {
    setWindowTitle(fromCp1252(screen_.title()));
    showTexts();
    // A heading-less browse keeps its header row: it holds the column the lines scroll in.
    lines_->setHeading(fromCp1252(screen_.heading()));
    syncing_ = true;
    lines_->reload();
    syncing_ = false;
    columnWidth_ = 0;
    rebuildButtons();
    showCurrent();
}

void BrowseDialog::rebuildButtons() {
    std::vector<ScreenButton> buttons = screen_.buttons();
    if (buttons == shownButtons_ && !buttons_.empty()) return;
    while (QLayoutItem* item = buttonRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    buttons_.clear();
    shownButtons_ = std::move(buttons);
    buttonRow_->addStretch();
    QString used;  // access keys taken so far: each button gets the first letter of its caption still free
    for (std::size_t i = 0; i < shownButtons_.size(); ++i) {
        auto* button = new QPushButton(withAccessKey(fromCp1252(shownButtons_[i].caption), used), this);
        button->setObjectName(QStringLiteral("browseButton%1").arg(i));
        // Enter belongs to the browse (it activates the line), never to a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
        const int id = shownButtons_[i].id;
        connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
        buttonRow_->addWidget(button);
        buttons_.push_back(button);
    }
    buttonRow_->addStretch();
    bindShortcuts();
}

void BrowseDialog::bindShortcuts() {
    // The keys users expect in a list with search and go-to: Ctrl+F and F3 search, Ctrl+G goes to a line.
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    for (const ScreenButton& b : shownButtons_) {
        QList<QKeySequence> keys;
        if (b.caption == "Search") keys = {QKeySequence::Find, QKeySequence::FindNext};
        if (b.caption == "Go To") keys = {QKeySequence(Qt::CTRL | Qt::Key_G)};
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            const int id = b.id;
            connect(shortcut, &QShortcut::activated, this, [this, id] { press(id); });
            shortcuts_.push_back(shortcut);
        }
    }
}

QString BrowseDialog::withAccessKey(const QString& caption, QString& used) {
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i).toLower();
        if (!c.isLetterOrNumber() || used.contains(c) || (i > 0 && text.at(i - 1) == QLatin1Char('&'))) continue;
        used += c;
        return text.insert(i, QLatin1Char('&'));
    }
    return text;
}

void BrowseDialog::showCurrent() {
    std::size_t current = screen_.current();
    int rows = lines_->rowCount();
    if (current == 0 || rows == 0) {
        widenColumn();
        return;
    }
    int row = static_cast<int>(std::min<std::size_t>(current, static_cast<std::size_t>(rows))) - 1;
    QModelIndex index = lines_->index(row, 0);
    syncing_ = true;
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    widenColumn();
    // Lines are read from their start: scrolling to a line wider than the view must not hide the line numbers.
    view_->horizontalScrollBar()->setValue(0);
}

void BrowseDialog::widenColumn() {
    // The column is as wide as the longest line seen so far (never narrower than the view): lines are measured
    // only as they come on screen, so a million-line browse costs one screen of texts.
    int first = view_->indexAt(QPoint(0, 0)).row();
    int last = view_->indexAt(QPoint(0, view_->viewport()->height() - 1)).row();
    if (first < 0) first = 0;
    if (last < 0) last = std::min(lines_->rowCount() - 1, first + 100);
    int chars = lines_->longestLine(first, last);
    columnWidth_ = std::max(columnWidth_, view_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * (chars + 2));
    int width = std::max(columnWidth_, view_->viewport()->width());
    if (width != view_->horizontalHeader()->sectionSize(0)) view_->horizontalHeader()->resizeSection(0, width);
}

void BrowseDialog::goToRow(int row) {
    if (row < 0 || row >= lines_->rowCount()) return;
    QModelIndex index = lines_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(index);
}

void BrowseDialog::onCurrentChanged(const QModelIndex& current) {
    if (syncing_ || !current.isValid()) return;
    screen_.setCurrent(static_cast<std::size_t>(current.row()) + 1);
    if (screen_.textsFollowCurrent()) showTexts();
}

void BrowseDialog::showTexts() {
    QString caption = fromCp1252(screen_.caption());
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    QString footer = fromCp1252(screen_.footer());
    footer_->setText(footer);
    footer_->setVisible(!footer.isEmpty());
}

void BrowseDialog::press(int button) {
    apply(screen_.press(button, port_));
}

void BrowseDialog::activateCurrent() {
    if (screen_.lineCount() == 0) return;
    QModelIndex current = view_->currentIndex();
    if (current.isValid()) screen_.setCurrent(static_cast<std::size_t>(current.row()) + 1);
    apply(screen_.activate(port_));
}

void BrowseDialog::apply(ScreenAction action) {
    switch (action) {
        case ScreenAction::Stay:
            break;
        case ScreenAction::Refresh:
            refresh();
            break;
        case ScreenAction::Close:
            done(QDialog::Accepted);
            break;
    }
}

void BrowseDialog::done(int result) {
    QSettings().setValue(QStringLiteral("browse/size"), size());
    QDialog::done(result);
}

void BrowseDialog::reject() {
    const int cancel = screen_.cancelButton();
    const bool shown = std::any_of(shownButtons_.begin(), shownButtons_.end(),
                                   [cancel](const ScreenButton& b) { return b.id == cancel; });
    if (cancel == kNoButton || !shown) {
        QDialog::reject();
        return;
    }
    // The screen decides: its cancel action may also keep the screen open.
    press(cancel);
}

bool BrowseDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            activateCurrent();
            return true;
        }
        // Home and End go to the first and last line (a table would move along the row).
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            goToRow(key->key() == Qt::Key_Home ? 0 : lines_->rowCount() - 1);
            return true;
        }
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize) widenColumn();
    return QDialog::eventFilter(watched, event);
}

}  // namespace edi::gui
