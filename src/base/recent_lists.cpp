/*
 * Keeps the recent-list file as an INI file that is read afresh on each call. Every function loads
 * it through IniFile, reads or edits the numbered keys of one section, and saves it back when
 * something changed. The toolbar list fills the first free key and never reorders. The menu list
 * puts the newest file at key 1 and rewrites every key. The data-folder functions and the tree
 * builders use the same file.
 */
#include "base/recent_lists.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/text.h"

namespace edi {

namespace {

// Keys are plain decimal numbers, so key 3 is named "3"; every lookup in the file goes through
// this one spelling.
std::string keyName(int key) {
    return std::to_string(key);
}

// The first key in 1..`last` of `section` whose trimmed value equals `value`; 0 when none.
int findKey(const IniFile& ini, std::string_view section, std::string_view value, int last) {
    for (int key = 1; key <= last; ++key) {
        if (ini.get(section, keyName(key)) == value) return key;
    }
    return 0;
}

// The first empty key in 1..`last` of `section`; 0 when all hold a value.
int firstEmptyKey(const IniFile& ini, std::string_view section, int last) {
    for (int key = 1; key <= last; ++key) {
        if (ini.get(section, keyName(key)).empty()) return key;
    }
    return 0;
}

// Iterative wildcard match ("*" any run, "?" one character), ignoring case; linear in practice, no recursion.
bool matchesMask(std::string_view name, std::string_view mask) {
    // starM and starN remember the last '*' seen and the name position it was tried at; on a
    // mismatch the star swallows one more character and matching resumes after it. For example,
    // with "Map1.TXT" against "*.txt", the star takes "Map1" one character at a time until '.'
    // matches, then "TXT" matches "txt" without regard to case, so the result is true.
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || equalsNoCase(mask.substr(m, 1), name.substr(n, 1)))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

// A blank folder gives the bare file name, resolved against the working directory.
std::string recentListPath(std::string_view productCode, const std::string& folder) {
    std::string name = std::string(productCode) + ".mru";
    if (folder.empty()) return name;
    return (std::filesystem::path(folder) / name).string();
}

bool recordToolbarRecent(std::string_view productCode, const std::string& file, const std::string& folder) {
    // The existence check uses `file` as given, while the stored value is the blank-trimmed path;
    // a missing or non-regular file records nothing and returns false.
    if (!isRegularFile(file)) return false;
    std::string path(trimBlanks(file));
    std::string listFile = recentListPath(productCode, folder);
    IniFile ini = IniFile::load(listFile);
    // The whole range is searched before a free key is taken, so a gap left in the list never makes a file that
    // is already listed appear twice.
    if (findKey(ini, kMruFilesSection, path, kToolbarKeys) != 0) return true;
    int key = firstEmptyKey(ini, kMruFilesSection, kToolbarKeys);
    if (key == 0) return false;
    return ini.set(kMruFilesSection, keyName(key), path) && ini.save(listFile);
}

std::vector<std::string> recentMenuFiles(std::string_view productCode, const std::string& folder) {
    IniFile ini = IniFile::load(recentListPath(productCode, folder));
    std::vector<std::string> files;
    // Reads keys 1 to 25 and skips empty ones, so a gap closes up in the result: keys 1 "A", 2
    // empty, 3 "C" give {"A", "C"}.
    for (int key = 1; key <= kMenuKeys; ++key) {
        std::string value = ini.get(kMruFilesSection, keyName(key));
        if (!value.empty()) files.push_back(std::move(value));
    }
    return files;
}

std::vector<std::string> recentMenuCaptions(std::string_view productCode, const std::string& folder) {
    std::vector<std::string> captions;
    int number = 0;
    // Numbering follows the position in the gap-free menu list, not the key, so the example above
    // gives "&1 A" and "&2 C".
    for (const auto& file : recentMenuFiles(productCode, folder)) {
        std::string caption(1, '&');
        caption += std::to_string(++number);
        caption += ' ';
        caption += file;
        captions.push_back(std::move(caption));
    }
    return captions;
}

bool recentListAccepts(std::string_view file) {
    // Tab (9) is the one byte below 32 let through; a name holding byte 10 or 13 is refused.
    return std::none_of(file.begin(), file.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\t'; });
}

bool tellUnrecorded(Platform& port, const std::string& file) {
    if (recentListAccepts(file)) return false;
    port.messageBox(
        file + "\nThis file name holds a line break or another control character: the file is opened but not " +
            "kept in the recent file list.",
        "Recent Files");
    return true;
}

bool recordMenuRecent(std::string_view productCode, const std::string& file, const std::string& folder) {
    std::string path(trimBlanks(file));
    if (path.empty()) return false;
    std::string listFile = recentListPath(productCode, folder);
    IniFile ini = IniFile::load(listFile);
    // The new path goes first, then the old entries in key order, minus empty ones, the path
    // itself and unwritable ones. With keys 1 "A", 2 "B", 3 "C", recording "B" gives {"B", "A",
    // "C"}; with all 25 keys full and a new file, the old key 25 is cut off below.
    std::vector<std::string> files{path};
    for (int key = 1; key <= kMenuKeys; ++key) {
        std::string value = ini.get(kMruFilesSection, keyName(key));
        // An entry damaged by hand (control bytes) cannot be written back as one line; it is dropped rather than
        // blocking every later rewrite of the list.
        bool writable = std::none_of(value.begin(), value.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\t'; });
        if (!value.empty() && value != path && writable) files.push_back(std::move(value));
    }
    if (files.size() > static_cast<std::size_t>(kMenuKeys)) files.resize(kMenuKeys);
    // Every key 1 to 25 is written or erased, so keys beyond the new list's length lose any stale
    // value from a longer list.
    for (int key = 1; key <= kMenuKeys; ++key) {
        auto index = static_cast<std::size_t>(key - 1);
        if (index < files.size()) {
            // A failed set returns before saving, so the file on disk stays unchanged.
            if (!ini.set(kMruFilesSection, keyName(key), files[index])) return false;
        } else {
            ini.erase(kMruFilesSection, keyName(key));
        }
    }
    return ini.save(listFile);
}

bool recentMenuClear(std::string_view productCode, const std::string& folder) {
    return iniDeleteSection(recentListPath(productCode, folder), kMruFilesSection);
}

std::vector<RecentItem> toolbarRecentItems(std::string_view productCode, const std::string& folder) {
    IniFile ini = IniFile::load(recentListPath(productCode, folder));
    std::vector<RecentItem> items;
    for (int key = 1; key <= kToolbarKeys; ++key) {
        std::string value = ini.get(kMruFilesSection, keyName(key));
        if (!value.empty()) items.push_back({key, std::move(value)});
    }
    return items;
}

std::string openMenuRecent(std::string_view productCode, int key, const std::function<void(const std::string&)>& open,
                           const std::string& folder) {
    std::string path = iniRead(recentListPath(productCode, folder), kMruFilesSection, keyName(key));
    if (open) open(path);
    return path;
}

std::vector<std::string> menuRecentList(std::string_view productCode, const std::string& folder) {
    IniFile ini = IniFile::load(recentListPath(productCode, folder));
    std::vector<std::string> list;
    std::size_t lastFilled = 0;
    // Unlike recentMenuFiles, this reads only keys 1 to 21 and keeps gaps as empty lines, so line
    // positions equal key numbers. lastFilled trims the empty tail: keys 1 "A", 2 empty, 3 "C"
    // give {"A", "", "C"}.
    for (int key = 1; key <= kToolbarKeys; ++key) {
        list.push_back(ini.get(kMruFilesSection, keyName(key)));
        if (!list.back().empty()) lastFilled = list.size();
    }
    list.resize(lastFilled);
    return list;
}

std::string recentListEntry(const std::vector<std::string>& list, std::size_t index) {
    // Index 0 and anything past the end give "" rather than failing, so position 0 on an empty
    // list selects nothing.
    return index >= 1 && index <= list.size() ? list[index - 1] : std::string();
}

// browse_ is built from folder_, which works only because folder_ is declared before browse_; the
// list is read once here and does not follow later changes to the file.
SelectFileModel::SelectFileModel(Platform& port, std::string_view productCode, std::string currentFile,
                                 std::string folder)
    : port_(port),
      productCode_(productCode),
      folder_(std::move(folder)),
      browse_(menuRecentList(productCode, folder_), std::string(kHeading)),
      result_(std::move(currentFile)) {}

void SelectFileModel::select(std::size_t index) {
    std::string path(trimBlanks(recentListEntry(browse_.lines(), index)));
    // A gap in the list is an empty line: loading "" would only show an empty store, so it chooses nothing.
    if (path.empty()) return;
    result_ = std::move(path);
    closed_ = true;
}

void SelectFileModel::locateNewFile() {
    std::optional<std::string> chosen = port_.openFileDialog("*.*", "Select X12 File", "");
    if (!chosen || chosen->empty()) return;
    // tellUnrecorded shows its message only for a refused name; a failed recording is ignored and
    // the file is still chosen.
    if (!tellUnrecorded(port_, *chosen)) recordToolbarRecent(productCode_, *chosen, folder_);
    result_ = *chosen;
    closed_ = true;
}

void SelectFileModel::cancel() {
    // result_ still holds the current file, so result() gives back the file that was loaded.
    closed_ = true;
}

std::string storedDataFolder(std::string_view productCode, std::string_view fallback, const std::string& folder) {
    std::string value = iniRead(recentListPath(productCode, folder), kFoldersSection, kDataDirKey);
    return value.empty() ? std::string(fallback) : value;
}

std::string offerDataFolder(Platform& port, std::string_view productCode, const std::string& chosen,
                            const std::string& currentDataFolder, int origin, const std::string& folder) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception; such a choice is ignored without asking.
    if (!std::filesystem::is_directory(chosen, ec)) return currentDataFolder;
    std::string listFile = recentListPath(productCode, folder);
    std::string trimmed(trimBlanks(chosen));
    if (port.askYesNo("Set current data folder to " + chosen, "Set Data Folder?", true)) {
        IniFile ini = IniFile::load(listFile);
        bool ok = ini.set(kFoldersSection, kDataDirKey, trimmed);
        // The folder joins the recent folders only when it is not there yet and a key is free; a
        // full list still stores the data folder.
        if (ok && findKey(ini, kMruFoldersSection, trimmed, kToolbarKeys) == 0) {
            int key = firstEmptyKey(ini, kMruFoldersSection, kToolbarKeys);
            if (key != 0) ok = ini.set(kMruFoldersSection, keyName(key), trimmed);
        }
        int error = 0;
        if (ok) ok = ini.save(listFile, &error);
        // The folder is used for this run either way; the user learns that it will not be remembered.
        if (!ok) {
            port.messageBox("The data folder could not be saved in " + listFile +
                                (error != 0 ? " (error " + errorCode2(error) + ")." : "."),
                            "Set Data Folder?");
        }
        return trimmed;
    }
    // Only a choice from the folder tree (origin 1) goes on to the removal offer; any other origin
    // keeps the current folder.
    if (origin != 1) return currentDataFolder;
    IniFile ini = IniFile::load(listFile);
    if (findKey(ini, kMruFoldersSection, trimmed, kToolbarKeys) == 0) return currentDataFolder;
    // Removal drops a remembered choice, so the safe answer (No) is the default.
    if (port.askYesNo("Remove " + chosen + " from the recent used list?", "Remove folder from list?", false)) {
        // Each pass erases one key holding the folder and searches again, so every duplicate is
        // removed, not just the first; the loop ends when findKey returns 0.
        for (int key = findKey(ini, kMruFoldersSection, trimmed, kToolbarKeys); key != 0;
             key = findKey(ini, kMruFoldersSection, trimmed, kToolbarKeys)) {
            ini.erase(kMruFoldersSection, keyName(key));
        }
        int error = 0;
        if (!ini.save(listFile, &error)) {
            port.messageBox(
                "The recent folder list could not be saved in " + listFile + " (error " + errorCode2(error) + ").",
                "Remove folder from list?");
        }
    }
    return currentDataFolder;
}

TreeNode availableFoldersTree(std::string_view productCode, const std::string& folder) {
    IniFile ini = IniFile::load(recentListPath(productCode, folder));
    TreeNode root{"Available Folders", {}};
    for (int key = 1; key <= kToolbarKeys; ++key) {
        std::string value = ini.get(kMruFoldersSection, keyName(key));
        if (!value.empty()) root.children.push_back({std::move(value), {}});
    }
    return root;
}

TreeNode availableMapsTree(std::string_view mask, const std::string& directory) {
    namespace fs = std::filesystem;
    TreeNode root{"Available Maps", {}};
    std::vector<std::string> names;
    std::error_code ec;
    // An empty directory means ".", the working directory; an unreadable directory sets ec and
    // gives an empty tree.
    fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // A failed type query reads as not regular, so that entry is skipped while the listing
        // continues.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (matchesMask(name, mask)) names.push_back(std::move(name));
    }
    // std::sort compares bytes, so upper-case names sort before lower-case ones.
    std::sort(names.begin(), names.end());
    for (auto& name : names) root.children.push_back({std::move(name), {}});
    return root;
}

bool openMapInEditor(Platform& port, const std::string& file) {
    if (!port.askYesNo("Open " + file + " map file?", "Open map file?", true)) return false;
    if (port.startEditor(file)) return true;
    // The user said Yes: a silent failure would leave them waiting for an editor that never comes.
    port.messageBox("No text editor could be started for " + file + ".", "Open map file?");
    return false;
}

}  // namespace edi
