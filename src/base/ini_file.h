#pragma once
// A small private-profile (INI) file: sections in square brackets, KEY=VALUE lines. Section and key names match
// without regard to case, values are trimmed of blanks, a missing file or key reads as "". Every change rewrites the
// whole file through writeFileAtomic, keeping all other sections and lines (comments included) as they were.
#include <string>
#include <string_view>
#include <vector>

namespace edi {

class IniFile {
  public:
    // Reads the file at `path`. A missing file is an empty one; a file that cannot be read (a folder, a read
    // error) is empty too, but loaded() is false and save() refuses to replace it.
    static IniFile load(const std::string& path);
    // Parses INI text held in memory.
    static IniFile parse(std::string_view text);

    // False when the file existed but could not be read.
    bool loaded() const { return loaded_; }
    // The errno of the failed read (0 when loaded).
    int loadError() const { return loadError_; }

    // The trimmed value of `key` in `section` (the first of each when repeated); "" when missing.
    std::string get(std::string_view section, std::string_view key) const;
    // Sets `key` in `section`, adding the section at the end and the key after the section's last line when
    // missing. False (nothing changed) when a name is empty or holds a bracket, "=" or a control character, or the
    // value holds a line end or another control character other than tab.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of `key` in `section`; true when something was removed.
    bool erase(std::string_view section, std::string_view key);
    // Removes `section` (every copy) with all its lines; true when something was removed.
    bool eraseSection(std::string_view section);

    // The file text as it would be written.
    std::string text() const;
    // Writes the text to `path` through writeFileAtomic. False (with the errno in `error`) when the write fails
    // or the file could not be read when loaded.
    bool save(const std::string& path, int* error = nullptr) const;

  private:
    std::vector<std::string> lines_;
    std::string lineEnd_ = "\r\n";
    bool loaded_ = true;
    int loadError_ = 0;
};

// The value of `key` in `section` of the INI file at `path`; "" when the file, section or key is missing.
std::string iniRead(const std::string& path, std::string_view section, std::string_view key);
// Writes `key` = `value` into `section` of the file at `path`, creating the file on the first write.
bool iniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              int* error = nullptr);
// Deletes `key` from `section`; true when the file is as asked (also when the key was not there).
bool iniDeleteKey(const std::string& path, std::string_view section, std::string_view key, int* error = nullptr);
// Deletes `section` with all its keys; true when the file is as asked (also when the section was not there).
bool iniDeleteSection(const std::string& path, std::string_view section, int* error = nullptr);

}  // namespace edi
