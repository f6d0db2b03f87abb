#pragma once
// The "X12 File Utility" tab: one file stays loaded and is shown as a list of items, a segment tree and a text pane,
// with "Load File", "Select", "Options", "Search", a search field, a status line and an item label.
#include <QWidget>
#include <string>

#include "base/platform.h"
#include "shell/utility_tab.h"

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace edi::gui {

class LazyTreeModel;
class LinesModel;

class UtilityTab : public QWidget {
    Q_OBJECT
  public:
    // The tab's first text in the segment tree, before a file is loaded.
    static constexpr const char* kReadyText = "Ready to load an X12 file";
    // The longest search text.
    static constexpr int kSearchLength = 255;

    // The tab; its actions reach the user through `port`, the recent lists are those of `productCode`.
    UtilityTab(Platform& port, std::string productCode, QWidget* parent = nullptr);

    // The path of the loaded file ("" before the first load).
    const std::string& currentFile() const { return model_.file(); }
    // The tab's state.
    const shell::UtilityTab& model() const { return model_; }
    // Loads `file` as "Load File" does once a file is chosen.
    void load(const std::string& file);

    // The controls, for binding to the tab's state.
    QPushButton* loadButton() const { return load_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* optionsButton() const { return options_; }
    QPushButton* searchButton() const { return search_; }
    QLineEdit* searchField() const { return searchField_; }
    QListView* itemList() const { return items_; }
    LinesModel* itemLines() const { return itemLines_; }
    QTreeView* segmentTree() const { return tree_; }
    LazyTreeModel* segmentNodes() const { return treeNodes_; }
    QPlainTextEdit* textPane() const { return pane_; }
    QLabel* statusLine() const { return status_; }
    QLabel* itemLabel() const { return itemLabel_; }

  public slots:
    // "Load File": "Select File to Load", then the chosen file becomes the tab's file.
    void loadFile();

  signals:
    // A file was loaded (the tab's model holds it).
    void loaded();

  private:
    // Shows the model's state in the controls.
    void refresh(bool newTree);
    void chooseItem(const QModelIndex& index);
    void chooseNode(const QModelIndex& index);
    void search();

    Platform& port_;
    std::string productCode_;
    shell::UtilityTab model_;
    std::size_t treeFirst_ = 0;
    bool syncing_ = false;
    QPushButton* load_;
    QPushButton* select_;
    QPushButton* options_;
    QPushButton* search_;
    QLineEdit* searchField_;
    QListView* items_;
    LinesModel* itemLines_;
    QTreeView* tree_;
    LazyTreeModel* treeNodes_;
    QPlainTextEdit* pane_;
    QLabel* status_;
    QLabel* itemLabel_;
};

}  // namespace edi::gui
