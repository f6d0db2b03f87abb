#pragma once
// The main window as a core model: its start-up state and the flows behind its menus, toolbar and tabs ("View X12
// File" and the recent lists, the data folder of the Folders tab, the field maps of the Tools tab, the
// documentation). The desktop program binds widgets to it; tests drive it through the scripted port.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/list_browse.h"
#include "base/platform.h"
#include "base/recent_lists.h"
#include "db/claim_tables.h"
#include "db/folder_scan.h"
#include "db/tables_tab.h"

namespace edi::shell {

// The viewer run of a file: port, product code, start folder, file, mode; returns the last screen's output.
using ViewerRun = std::function<std::string(Platform&, const std::string& productCode, const std::string& startFolder,
                                            const std::string& file, int mode)>;

class MainWindowModel {
  public:
    // The main window started in `startFolder` (the working directory); every action reaches the user through
    // `port`. `workFolder` holds the recent-list file, the field maps and the claims tables ("" = the working
    // directory): the scanned-file list is loaded from the tables, which are created there when they are missing.
    MainWindowModel(Platform& port, std::string startFolder, std::string productCode = std::string(kProductCode),
                    std::string workFolder = {});
    ~MainWindowModel();

    // Replaces the viewer run (the X12 viewer by default).
    void setViewer(ViewerRun viewer) { viewer_ = std::move(viewer); }

    // VXSELECT: with an empty name the file dialog chooses one; a name opens in the viewer. Returns the name
    // ("" when the dialog was cancelled).
    std::string selectAndView(const std::string& file);
    // Opens `file` as the recent-file menu does: the viewer, then the file moves to the top of the menu list.
    void openRecent(const std::string& file);
    // "ANSI X12 EDI Viewer": the file dialog and the viewer; the chosen file goes to the top of the menu list.
    void viewFromMenu();
    // The toolbar's "View X12 File": the file dialog and the viewer; the file joins the toolbar's recent list.
    void viewFromToolbar();
    // A file given by name (dropped on the window): recorded in the toolbar's recent list, then opened as "View X12
    // File" opens it.
    void viewFile(const std::string& file);
    // An entry of the toolbar's drop-down: the file of recent-list key `key` opens in the viewer.
    void viewToolbarRecent(int key);
    // "Clear File List": empties the menu's recent-file list.
    void clearRecentFiles();
    // The menu's recent files and their captions ("&N path"), read from the recent-list file now.
    std::vector<std::string> recentFiles() const;
    std::vector<std::string> recentCaptions() const;
    // The toolbar drop-down's entries, read from the recent-list file now.
    std::vector<RecentItem> toolbarRecent() const;

    // "Set Folder": the folder dialog, then the data-folder question. The folder tree changes either way.
    void setFolderFromDialog();
    // A node of the folder tree was chosen (`origin` 1), or a folder from the dialog (`origin` 0).
    void chooseDataFolder(const std::string& folder, int origin);
    // The folder tree ("Available Folders" and the recent folders).
    TreeNode folderTree() const;

    // "Scan Folder": the question, the scan of the data folder and its summary, which the Folders tab shows. Returns
    // the summary ("" when the user declined).
    std::string scanFolder();
    // The scan's question about the data folder alone (a folder must be chosen first); true for Yes.
    bool confirmScan();
    // The scan's work after the question, for a caller that runs it on another thread with a port of that thread;
    // `stop` ends it before the next file (the tables then stay as they were).
    db::ScanOutcome runScan(Platform& port, const std::atomic<bool>* stop = nullptr) const;
    // Takes the outcome of a scan: the scanned-file list and the text the Folders tab shows.
    void takeScan(const db::ScanOutcome& outcome);
    // The text below the folder tree: the last scan's summary.
    const std::string& scanResult() const { return scanResult_; }
    // The claims tables of the working folder.
    db::ClaimTables& claimTables() { return *tables_; }
    // The Tables tab's state and actions.
    db::TablesTab& tablesTab() { return *tablesTab_; }

    // The map tree of the Tools tab ("Available Maps" and the field maps of the working folder).
    TreeNode mapTree() const;
    // A map of the tree was chosen ("" for the root): offers to open it in the text editor.
    void mapChosen(const std::string& file);
    // "Create Map": the field map builder in the working folder (the map tree shows the new map when read again).
    void createMap();

    // "X12 File De-Identifier" and the Tools tab's "De-Identify X12 File": the file dialog, then the "DI_" copy.
    void deidentify();
    // The toolbar's "View HL7 File": the HL7 viewer, its file dialog starting in the data folder.
    void viewHl7();
    // The Tools tab's "CSV Viewer": the CSV viewer, its file dialog starting in the start folder.
    void viewCsv();

    // "Documentation": opens the manual's page `page` in the browser; false when no browser could be started (the
    // desktop program then shows the manual in its own window).
    bool openDocumentation(const std::string& page);

    // The folder the program started in.
    const std::string& startFolder() const { return startFolder_; }
    // The current data folder ("" when none was chosen).
    const std::string& dataFolder() const { return dataFolder_; }
    // The scanned-file list: the files of the claims database's file table, in file-name order.
    const std::vector<db::ScannedFile>& scannedFiles() const { return scannedFiles_; }
    // The product code naming the recent-list file.
    const std::string& productCode() const { return productCode_; }

  private:
    // The X12 file dialog; "" when cancelled.
    std::string chooseFile();

    Platform& port_;
    ViewerRun viewer_;
    std::string productCode_;
    std::string workFolder_;
    std::string startFolder_;
    std::string dataFolder_;
    std::unique_ptr<db::ClaimTables> tables_;
    std::unique_ptr<db::TablesTab> tablesTab_;
    std::vector<db::ScannedFile> scannedFiles_;
    std::string scanResult_;
};

}  // namespace edi::shell
