#pragma once
// The main window: the "Functions" and "Exit" menus with the recent-file list, the toolbar, the four tabs
// "X12 File Utility", "Tables", "Folders", "Tools" and the message bar. It stays open for the whole run; its state
// and flows are the shell's main-window model, which the menus, toolbar and tabs are bound to.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "shell/main_window_model.h"

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace edi::gui {

class UtilityTab;
class FileInfoWindow;
class FoldersTab;
class TablesTab;
class ToolsTab;

// The viewer run of a file: port, product code, start folder, file, mode; returns the last screen's output.
using ViewerRun = shell::ViewerRun;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The main window started in the current directory; every action reaches the user through `port`.
    explicit MainWindow(Platform& port, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window's state and flows.
    shell::MainWindowModel& model() { return model_; }
    // Replaces the viewer run (the X12 viewer by default).
    void setViewer(ViewerRun viewer) { model_.setViewer(std::move(viewer)); }

    // VXSELECT: with an empty name the file dialog chooses one; a name opens in the viewer. Returns the name
    // ("" when the dialog was cancelled).
    std::string selectAndView(const std::string& file) { return model_.selectAndView(file); }
    // Opens `file` as the recent-file menu does: the viewer, then the file moves to the top of the menu list.
    void openRecent(const std::string& file) { model_.openRecent(file); }
    // "ANSI X12 EDI Viewer": the file dialog and the viewer; the chosen file goes to the top of the menu list.
    void viewFromMenu() { model_.viewFromMenu(); }
    // The toolbar's "View X12 File": the file dialog and the viewer; the file joins the toolbar's recent list.
    void viewFromToolbar() { model_.viewFromToolbar(); }
    // VXINFO: the Information dialog.
    void showInformation();
    // CTLD47300: the non-modal "X12 File Information" window (shown again when it is open).
    FileInfoWindow* showFileInformation();
    // "Documentation": the manual in the browser, or in the program's own help window when no browser starts.
    void openDocumentation();

    // The folder the program started in.
    const std::string& startFolder() const { return model_.startFolder(); }
    // The current data folder ("" when none was chosen).
    const std::string& dataFolder() const { return model_.dataFolder(); }
    // The files of the claims database's file table (none until the claims tables exist).
    const std::vector<db::ScannedFile>& scannedFiles() const { return model_.scannedFiles(); }
    // The X12 File Utility tab.
    UtilityTab* utilityTab() const { return utility_; }
    // The Tables and Folders tabs.
    TablesTab* tablesTab() const { return tables_; }
    FoldersTab* foldersTab() const { return folders_; }
    // The toolbar's "View X12 File" button (its menu is the recent drop-down).
    QToolButton* viewButton() const { return viewButton_; }
    // The "Functions" menu.
    QMenu* functionsMenu() const { return functions_; }

    // The width and height of the window: 100 columns by 30 rows of the default character cell.
    static QSize startSize();

  private:
    void buildMenu();
    void rebuildRecentMenu();
    void buildToolbar();
    void rebuildViewerDropDown();
    void showLoadedFile();
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    Platform& port_;
    shell::MainWindowModel model_;

    QMenu* functions_ = nullptr;
    QAction* recentStart_ = nullptr;  // the item the recent files follow
    QAction* clearRecent_ = nullptr;  // "Clear File List", after the recent files
    std::vector<QAction*> recentActions_;
    QToolButton* viewButton_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    UtilityTab* utility_ = nullptr;
    TablesTab* tables_ = nullptr;
    FoldersTab* folders_ = nullptr;
    ToolsTab* tools_ = nullptr;
    QLabel* messageText_ = nullptr;
    QLabel* fileInfo_ = nullptr;
    QPointer<FileInfoWindow> fileInfoWindow_;
};

}  // namespace edi::gui
