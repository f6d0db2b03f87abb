#pragma once
// The "Tables", "Folders" and "Tools" tabs of the main window, each a thin binding of widgets to the main-window
// model (the "X12 File Utility" tab has a file of its own).
#include <QWidget>

#include "shell/main_window_model.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace edi::gui {

// "Tables": the scanned X12 files of the claims database, their items and data, and the table buttons.
class TablesTab : public QWidget {
    Q_OBJECT
  public:
    TablesTab(shell::MainWindowModel& model, QWidget* parent = nullptr);

  private:
    shell::MainWindowModel& model_;
};

// "Folders": "Set Folder", the current data folder, the tree of recent folders and "Scan Folder".
class FoldersTab : public QWidget {
    Q_OBJECT
  public:
    FoldersTab(shell::MainWindowModel& model, QWidget* parent = nullptr);
    // Shows the model's data folder and folder tree again.
    void refresh();

  private:
    shell::MainWindowModel& model_;
    QLabel* dataFolderLabel_ = nullptr;
    QTreeWidget* folderTree_ = nullptr;
};

// "Tools": "Create Map" with the tree of field maps, and the tool buttons.
class ToolsTab : public QWidget {
    Q_OBJECT
  public:
    ToolsTab(shell::MainWindowModel& model, QWidget* parent = nullptr);
    // Shows the model's map tree again.
    void refresh();

  signals:
    // "X12 File Information" was pressed (the main window owns that window).
    void fileInformationRequested();

  private:
    shell::MainWindowModel& model_;
    QTreeWidget* mapTree_ = nullptr;
};

// Helpers shared by the tabs and the main window.
namespace widgets {
// A push button named `name` (its objectName, which tests find it by).
QPushButton* button(const QString& caption, const char* name, QWidget* parent);
// A label named `name`.
QLabel* label(const QString& text, const char* name, QWidget* parent);
// A tree without header in the screens' medium font.
QTreeWidget* tree(const char* name, QWidget* parent);
// Fills `tree` with `node` and its children, expanded.
void fill(QTreeWidget* tree, const TreeNode& node);
// Makes `control` (a button or a menu item) say in the message bar of `from`'s window that `feature` is not in this
// version yet.
void sayLater(QObject* control, QWidget* from, const char* feature);
}  // namespace widgets

}  // namespace edi::gui
