/*
 * Two item models that ask LineSource callbacks for a text only when a row is drawn. LinesModel
 * keeps just the row count, read from the source at construction, setSource and reload;
 * LazyTreeModel keeps the root's text and the child count from setTree. Both turn a view's 0-based
 * row into the source's 1-based line number by adding one.
 */
#include "gui/lines_model.h"

#include <algorithm>
#include <climits>

#include "gui/text_codec.h"

namespace edi::gui {

namespace {

// A source without a count function has no rows; counts above INT_MAX are cut to INT_MAX, the most
// rows a Qt model can report.
int clampedCount(const LineSource& source) {
    if (!source.count) return 0;
    std::size_t n = source.count();
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// Internal id of the root node; children carry their row + 1 so that 0 is never a child.
constexpr quintptr kRootId = 0;

}  // namespace

LinesModel::LinesModel(LineSource source, QString heading, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)), heading_(std::move(heading)) {
    rows_ = clampedCount(source_);
}

void LinesModel::setSource(LineSource source, QString heading) {
    beginResetModel();
    source_ = std::move(source);
    heading_ = std::move(heading);
    rows_ = clampedCount(source_);
    endResetModel();
}

void LinesModel::setHeading(const QString& heading) {
    // An unchanged heading sends no headerDataChanged, so views do not repaint the header for
    // nothing.
    if (heading == heading_) return;
    heading_ = heading;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// Keeps the source but resets the views, so every shown row fetches its text again.
void LinesModel::reload() {
    beginResetModel();
    rows_ = clampedCount(source_);
    endResetModel();
}

int LinesModel::longestLine(int first, int last) const {
    int longest = 0;
    if (!source_.line) return 0;
    for (int row = std::max(first, 0); row <= last && row < rows_; ++row) {
        longest = std::max(longest, static_cast<int>(source_.line(static_cast<std::size_t>(row) + 1).size()));
    }
    return longest;
}

int LinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const auto i = static_cast<std::size_t>(index.row()) + 1;
    if (role == Qt::DisplayRole && source_.line) return fromCp1252(source_.line(i));
    // A source with no tip function, or an empty tip, gives no tooltip.
    if (role == Qt::ToolTipRole && source_.tip) {
        std::string tip = source_.tip(i);
        if (!tip.empty()) return fromCp1252(tip);
    }
    return {};
}

QVariant LinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0) return heading_;
    return QAbstractListModel::headerData(section, orientation, role);
}

LazyTreeModel::LazyTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void LazyTreeModel::setTree(const QString& rootText, LineSource children) {
    beginResetModel();
    root_ = rootText;
    children_ = std::move(children);
    childCount_ = clampedCount(children_);
    endResetModel();
}

QModelIndex LazyTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // The top level has only row 0, the root with id 0; children are made with id row + 1, so row
    // 0 gets id 1.
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, kRootId) : QModelIndex();
    if (parent.internalId() != kRootId || row >= childCount_) return {};
    return createIndex(row, 0, static_cast<quintptr>(row) + 1);
}

QModelIndex LazyTreeModel::parent(const QModelIndex& child) const {
    // Every index that is not the root is a child of the root, so its parent is always row 0 of
    // the top level.
    if (!child.isValid() || child.internalId() == kRootId) return {};
    return createIndex(0, 0, kRootId);
}

int LazyTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return 1;
    // Children have no rows of their own: the tree is never more than two levels deep.
    return parent.internalId() == kRootId ? childCount_ : 0;
}

int LazyTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant LazyTreeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (index.internalId() == kRootId) return root_;
    if (!children_.line) return {};
    return fromCp1252(children_.line(static_cast<std::size_t>(index.row()) + 1));
}

}  // namespace edi::gui
