#pragma once
// The "Tables", "Folders" and "Tools" tabs of the main window, each a thin binding of widgets to the main-window
// model (the "X12 File Utility" tab has a file of its own).
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "base/platform.h"
#include "shell/main_window_model.h"

class QLabel;
class QListView;
class QPushButton;
class QThread;
class QTreeView;
class QTreeWidget;

namespace edi::gui {

class LinesModel;
class MeterDialog;
class WorkerPort;

// "Tables": the 837 and 835 tables of the claims database: the sort choices, the item list in the chosen order, the
// chosen item's data, "Load File" and "Purge Tables".
class TablesTab : public QWidget {
    Q_OBJECT
  public:
    TablesTab(Platform& port, shell::MainWindowModel& model, QWidget* parent = nullptr);

    // The controls, for tests.
    QListView* sortList() const { return sort_; }
    QListView* itemList() const { return items_; }
    QTreeView* dataList() const { return data_; }
    QLabel* titleLine() const { return title_; }

  signals:
    // "Load File" found the chosen item's X12 file.
    void loadRequested(const std::string& file);

  private:
    // Shows the model's lists again (`newItems`: the item list changed).
    void refresh(bool newItems);

    Platform& port_;
    shell::MainWindowModel& model_;
    QLabel* title_ = nullptr;
    QListView* sort_ = nullptr;
    QListView* items_ = nullptr;
    QTreeView* data_ = nullptr;
    LinesModel* sortLines_ = nullptr;
    LinesModel* itemLines_ = nullptr;
    LinesModel* dataLines_ = nullptr;
    bool syncing_ = false;
};

// "Folders": "Set Folder", the current data folder, the tree of recent folders, "Scan Folder" and the last scan's
// summary. The scan runs on a thread of its own under one meter; the window stays responsive meanwhile.
class FoldersTab : public QWidget {
    Q_OBJECT
  public:
    FoldersTab(Platform& port, shell::MainWindowModel& model, QWidget* parent = nullptr);
    ~FoldersTab() override;
    // Shows the model's data folder and folder tree again.
    void refresh();
    // True while a scan runs.
    bool scanning() const { return worker_ != nullptr; }

  public slots:
    // "Scan Folder": the question, then the scan on its own thread.
    void scanFolder();

  signals:
    // A scan ended (the model holds its outcome).
    void scanned();

  private:
    void scanEnded();

    Platform& port_;
    shell::MainWindowModel& model_;
    QLabel* dataFolderLabel_ = nullptr;
    QTreeWidget* folderTree_ = nullptr;
    QPushButton* scan_ = nullptr;
    QLabel* result_ = nullptr;
    // The running scan: its thread, port, meter, outcome and stop flag.
    QThread* worker_ = nullptr;
    std::unique_ptr<WorkerPort> workerPort_;
    MeterDialog* meter_ = nullptr;
    db::ScanOutcome outcome_;
    std::atomic<bool> stop_{false};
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
