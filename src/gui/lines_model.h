#pragma once
// Item models that produce their texts on demand: a list of lines (browses, item lists) and a one-node tree with
// lazily produced children (segment trees). A million rows cost nothing until they are on screen.
#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QFont>
#include <cstddef>
#include <functional>
#include <string>

namespace edi::gui {

// Where a lines model takes its texts from: the number of lines and line i (1-based) as Windows-1252 bytes.
struct LineSource {
    std::function<std::size_t()> count;
    std::function<std::string(std::size_t)> line;
    std::function<std::string(std::size_t)> tip;  // optional: the tooltip of line i
};

// A one-column list whose rows ask the source for their text only when shown.
class LinesModel : public QAbstractListModel {
    Q_OBJECT
  public:
    // A model over `source` with the column heading `heading`.
    explicit LinesModel(LineSource source = {}, QString heading = {}, QObject* parent = nullptr);

    // Replaces the source (and heading) and resets the views.
    void setSource(LineSource source, QString heading = {});
    // Sets the column heading.
    void setHeading(const QString& heading);
    // Re-reads the number of lines and forgets every shown text.
    void reload();
    // The longest text among rows first..last (0-based, inclusive), in characters.
    int longestLine(int first, int last) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    LineSource source_;
    QString heading_;
    int rows_ = 0;
};

// A tree of one root node whose children are produced on demand (the segment tree of a loaded file).
class LazyTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    explicit LazyTreeModel(QObject* parent = nullptr);

    // Shows the root `rootText` with the children of `children` (which may have none).
    void setTree(const QString& rootText, LineSource children = {});
    // The root's text.
    QString rootText() const { return root_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QString root_;
    LineSource children_;
    int childCount_ = 0;
};

}  // namespace edi::gui
