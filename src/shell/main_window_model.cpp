/*
 * Implements the main window model by handing each menu, toolbar and tab action to the
 * recent-list, folder, scan, map and tool functions, always through the stored port. The
 * constructor reads the remembered data folder, opens the claims tables and loads the scanned-file
 * list, so the tables exist for the Tables tab and for every scan. The file-opening actions share
 * one path: record the file in the matching recent list unless tellUnrecorded returns true, then
 * let selectAndView run the viewer in mode 1. A scan is split into confirmScan, runScan and
 * takeScan so its work can run on another thread, and scanFolder chains all three on the model's
 * own port.
 */
#include "shell/main_window_model.h"

#include <filesystem>

#include "exports/map_builder.h"
#include "shell/viewer_run.h"
#include "tools/csv/csv_viewer.h"
#include "tools/deidentify/deidentify.h"
#include "tools/hl7/hl7_viewer.h"

namespace edi::shell {

MainWindowModel::MainWindowModel(Platform& port, std::string startFolder, std::string productCode,
                                 std::string workFolder)
    : port_(port),
      viewer_([](Platform& p, const std::string& code, const std::string& start, const std::string& file, int mode) {
          // The default viewer run forwards every argument unchanged to runViewer; setViewer
          // replaces it.
          return runViewer(p, code, start, file, mode);
      }),
      productCode_(std::move(productCode)),
      workFolder_(std::move(workFolder)),
      startFolder_(std::move(startFolder)) {
    // The data folder is remembered in the recent-list file; the scanned-file list comes from the claims tables,
    // which are made before the window is shown when the folder has none.
    dataFolder_ = storedDataFolder(productCode_, "", workFolder_);
    tables_ = db::dbaseTables(workFolder_);
    // TablesTab is built from *tables_, so it must follow the tables' creation; the member order
    // (tables_ before tablesTab_) also destroys the tab before the tables.
    tablesTab_ = std::make_unique<db::TablesTab>(*tables_);
    scannedFiles_ = db::loadFileList(port_, *tables_);
}

MainWindowModel::~MainWindowModel() = default;

std::string MainWindowModel::selectAndView(const std::string& file) {
    // An empty name means asking the user; a cancelled dialog gives "", the viewer is skipped and
    // "" is returned, which callers read as a cancel.
    std::string chosen = file.empty() ? chooseFile() : file;
    if (!chosen.empty()) viewer_(port_, productCode_, startFolder_, chosen, 1);
    return chosen;
}

std::string MainWindowModel::chooseFile() {
    return port_.openFileDialog("*.*", "Select X12 File", startFolder_).value_or("");
}

// Each list records the file as soon as it is chosen, before the viewer runs: a viewer that never returns (a crash,
// a killed program) must not lose the entry.
void MainWindowModel::openRecent(const std::string& file) {
    // The file is recorded only when tellUnrecorded returns false; the viewer runs either way.
    if (!tellUnrecorded(port_, file)) recordMenuRecent(productCode_, file, workFolder_);
    selectAndView(file);
}

void MainWindowModel::viewFromMenu() {
    std::string file = chooseFile();
    // Returning on cancel keeps an empty name out of the menu list, and because selectAndView then
    // gets a non-empty name, it does not open the dialog a second time.
    if (file.empty()) return;
    if (!tellUnrecorded(port_, file)) recordMenuRecent(productCode_, file, workFolder_);
    selectAndView(file);
}

void MainWindowModel::viewFromToolbar() {
    // A cancelled dialog passes "" on, and viewFile's empty check stops there.
    viewFile(chooseFile());
}

void MainWindowModel::viewFile(const std::string& file) {
    if (file.empty()) return;
    // This records into the toolbar's list, not the menu's list as openRecent and viewFromMenu do.
    if (!tellUnrecorded(port_, file)) recordToolbarRecent(productCode_, file, workFolder_);
    selectAndView(file);
}

void MainWindowModel::viewToolbarRecent(int key) {
    // openMenuRecent turns the key into a path and calls back with it; the callback goes straight
    // to selectAndView and records nothing itself.
    openMenuRecent(
        productCode_, key, [this](const std::string& f) { selectAndView(f); }, workFolder_);
}

void MainWindowModel::clearRecentFiles() {
    recentMenuClear(productCode_, workFolder_);
}

std::vector<std::string> MainWindowModel::recentFiles() const {
    return recentMenuFiles(productCode_, workFolder_);
}

std::vector<std::string> MainWindowModel::recentCaptions() const {
    return recentMenuCaptions(productCode_, workFolder_);
}

std::vector<RecentItem> MainWindowModel::toolbarRecent() const {
    return toolbarRecentItems(productCode_, workFolder_);
}

void MainWindowModel::setFolderFromDialog() {
    std::optional<std::string> folder =
        port_.folderDialog("Source Folder", dataFolder_.empty() ? startFolder_ : dataFolder_);
    // A cancel (no value) or an empty choice changes nothing; origin 0 marks the dialog as the
    // source.
    if (folder && !folder->empty()) chooseDataFolder(*folder, 0);
}

void MainWindowModel::chooseDataFolder(const std::string& folder, int origin) {
    // Whatever offerDataFolder returns becomes the data folder; the current folder is passed along
    // with the offered one.
    dataFolder_ = offerDataFolder(port_, productCode_, folder, dataFolder_, origin, workFolder_);
}

TreeNode MainWindowModel::folderTree() const {
    return availableFoldersTree(productCode_, workFolder_);
}

bool MainWindowModel::confirmScan() {
    // Checked before db::confirmScan, so the question is never asked about an unset, missing or
    // non-directory folder.
    if (dataFolder_.empty() || !std::filesystem::is_directory(dataFolder_)) {
        port_.messageBox("Choose the data folder to scan first, with \"Set Folder\" or in the folder tree.",
                         "Scan Data Folder");
        return false;
    }
    return db::confirmScan(port_, dataFolder_);
}

// This is const and takes its own port so it can run off the model's thread; it reads tables_ and
// dataFolder_ but changes no member, and the results reach the model only through takeScan.
db::ScanOutcome MainWindowModel::runScan(Platform& port, const std::atomic<bool>* stop) const {
    return db::scanFolder(port, *tables_, dataFolder_, stop);
}

void MainWindowModel::takeScan(const db::ScanOutcome& outcome) {
    // The file list is replaced only when the scan committed; a stopped scan keeps the previous
    // list, but its summary is still shown.
    if (outcome.committed) scannedFiles_ = outcome.files;
    scanResult_ = outcome.summary;
}

std::string MainWindowModel::scanFolder() {
    if (!confirmScan()) return {};
    takeScan(runScan(port_));
    return scanResult_;
}

TreeNode MainWindowModel::mapTree() const {
    return availableMapsTree("*.xml", workFolder_);
}

void MainWindowModel::mapChosen(const std::string& file) {
    if (!file.empty()) openMapInEditor(port_, file);
}

void MainWindowModel::createMap() {
    exports::runMapBuilder(port_, workFolder_);
}

void MainWindowModel::deidentify() {
    tools::chooseAndDeidentify(port_, startFolder_);
}

void MainWindowModel::viewHl7() {
    tools::runHl7Viewer(port_, dataFolder_, "");
}

void MainWindowModel::viewCsv() {
    tools::runCsvViewer(port_, 1, startFolder_, "");
}

bool MainWindowModel::openDocumentation(const std::string& page) {
    // An empty page returns false without trying the browser.
    return !page.empty() && port_.startBrowser(page);
}

}  // namespace edi::shell
