#pragma once
// The recent-list file (product code + ".mru"): the recently opened X12 files as the menu and the toolbar keep them,
// the recently chosen data folders and the current data folder; the "Select File to Load" screen model; the folder
// and map trees of the Folders and Tools tabs. Nothing is cached: every list is read from the file when used and
// written when it changes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_browse.h"
#include "base/platform.h"

namespace edi {

// The product code naming the recent-list file.
inline constexpr std::string_view kProductCode = "VXK4R208";
// Section of the recently opened X12 files.
inline constexpr std::string_view kMruFilesSection = "MRU-Files";
// Section of the recently chosen data folders.
inline constexpr std::string_view kMruFoldersSection = "MRU-Folders";
// Section and key of the current data folder.
inline constexpr std::string_view kFoldersSection = "Folders";
inline constexpr std::string_view kDataDirKey = "DataDir";
// Keys "1" to this number hold the toolbar's recent files and the recent folders.
inline constexpr int kToolbarKeys = 21;
// Keys "1" to this number hold the menu's recent files.
inline constexpr int kMenuKeys = 25;

// Path of the recent-list file of `productCode` in `folder` ("" = the working directory).
std::string recentListPath(std::string_view productCode, const std::string& folder = {});

// X12VIEWMRUW: records an existing `file` in the toolbar's recent list: nothing when a key "1" to "21" already holds
// it, otherwise the trimmed path goes to the first empty key (nothing when all 21 are taken). True when the file is
// listed afterwards.
bool recordToolbarRecent(std::string_view productCode, const std::string& file, const std::string& folder = {});

// The menu's recent-file list: the non-empty keys "1" to "25" in key order.
std::vector<std::string> recentMenuFiles(std::string_view productCode, const std::string& folder = {});
// Menu captions: "&" + number + " " + path for each entry of the menu list.
std::vector<std::string> recentMenuCaptions(std::string_view productCode, const std::string& folder = {});
// SAVEMRU: records `file` the menu's way: it moves to key "1", the others shift down, the 26th is dropped, every
// key is rewritten. Nothing for an empty name. True when the file was written.
bool recordMenuRecent(std::string_view productCode, const std::string& file, const std::string& folder = {});
// "Clear File List": removes the whole recent-file section. True when the file is as asked.
bool recentMenuClear(std::string_view productCode, const std::string& folder = {});

// One item of the toolbar's recent drop-down: the key and the path it holds.
struct RecentItem {
    int key;
    std::string path;
};

// True when `file` can be kept in the recent-list file: its name holds no line break or other control character
// (a name that could write keys of its own into the file is refused).
bool recentListAccepts(std::string_view file);
// Tells the user, through `port`, that `file` is opened but not kept in the recent lists because of its name; false
// (and nothing shown) when the name is fine.
bool tellUnrecorded(Platform& port, const std::string& file);

// X12VIEWMRUR: the items of the toolbar's drop-down, one per non-empty key "1" to "21".
std::vector<RecentItem> toolbarRecentItems(std::string_view productCode, const std::string& folder = {});

// X12RUNMRU: reads the path of `key` and hands it to `open` (the viewer); returns the path.
std::string openMenuRecent(std::string_view productCode, int key, const std::function<void(const std::string&)>& open,
                           const std::string& folder = {});

// X12LOADMRU: entry k is the value of key k for k = 1 to 21, up to the last non-empty key; gaps read as "".
std::vector<std::string> menuRecentList(std::string_view productCode, const std::string& folder = {});

// X12DISPMRU: the list entry at the 1-based `index`; "" outside the list.
std::string recentListEntry(const std::vector<std::string>& list, std::size_t index);

// The "Select File to Load" screen (X12SELECTMRU): a browse of the toolbar's recent list and the buttons
// "Select", "Locate New File" and "Cancel". The dialog binds to it; `result()` is what selectFileToLoad returns.
class SelectFileModel {
  public:
    // The screen for choosing a file while `currentFile` is loaded.
    SelectFileModel(Platform& port, std::string_view productCode, std::string currentFile, std::string folder = {});

    // Dialog title.
    static constexpr std::string_view kTitle = "Select File to Load";
    // Heading of the browse.
    static constexpr std::string_view kHeading = "Recently Used Files";

    // The browse over the recent list (position shared with the buttons).
    ListBrowse& browse() { return browse_; }
    const ListBrowse& browse() const { return browse_; }
    // "Select" or a double click on line `index`: closes with that line's trimmed path. An empty line (or an empty
    // list) chooses nothing and leaves the screen open.
    void select(std::size_t index);
    // "Select" on the browse's current line.
    void selectCurrent() { select(browse_.position()); }
    // "Locate New File": the file dialog, then records the file and closes with it; cancelling the file dialog
    // leaves the screen open.
    void locateNewFile();
    // "Cancel": closes with the current file.
    void cancel();

    // True once a button closed the screen.
    bool closed() const { return closed_; }
    // The chosen path (the current file until something else is chosen).
    const std::string& result() const { return result_; }

  private:
    Platform& port_;
    std::string productCode_;
    std::string folder_;
    ListBrowse browse_;
    std::string result_;
    bool closed_ = false;
};

// CTL49700M: the current data folder from the recent-list file, or `fallback` when none is stored.
std::string storedDataFolder(std::string_view productCode, std::string_view fallback, const std::string& folder = {});

// CTL49700K: offers `chosen` as the data folder (origin 0 "Set Folder" button, 1 a node of the folder tree) and
// returns the data folder afterwards. Yes stores it and adds it to the recent folders; No from the tree offers to
// remove it from the recent folders.
std::string offerDataFolder(Platform& port, std::string_view productCode, const std::string& chosen,
                            const std::string& currentDataFolder, int origin, const std::string& folder = {});

// CTL49700J: the node "Available Folders" with one child per non-empty key "1" to "21" of the recent folders.
TreeNode availableFoldersTree(std::string_view productCode, const std::string& folder = {});

// CTL49700N: the node "Available Maps" with one child per file of `directory` ("" = working directory) whose name
// matches `mask` ("*" and "?", without regard to case), sorted by name.
TreeNode availableMapsTree(std::string_view mask, const std::string& directory = {});

// CTL49700O: asks whether to open the map `file` and starts the text editor on it; true when the editor started.
// When no editor starts, a message names the file.
bool openMapInEditor(Platform& port, const std::string& file);

}  // namespace edi
