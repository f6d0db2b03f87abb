/*
 * Keeps an INI file as its raw lines so that a rewrite alters only the lines a change touches.
 * parse splits the text on LF and records whether the file uses CRLF or LF. get, set, erase and
 * eraseSection each rescan the lines, tracking the current section with sectionOf and matching
 * keys with keyOf, case-insensitively. text joins the lines with the recorded line end, and save
 * refuses when load could not read an existing file. The ini* functions load the file, change it
 * and save it back on every call.
 */
#include "base/ini_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/fileio.h"
#include "base/text.h"

namespace edi {

namespace {

// A carriage return counts as a blank here so that a CR LF line inside a file of LF lines still reads cleanly.
std::string_view trimSpace(std::string_view text) {
    return trim(text, " \t\r");
}

// The section name of a "[name]" line; false for other lines.
bool sectionOf(std::string_view line, std::string_view& name) {
    std::string_view t = trimSpace(line);
    if (t.empty() || t.front() != '[') return false;
    t.remove_prefix(1);
    // When the closing bracket is missing, find returns npos and the rest of the line becomes the
    // name, so "[abc" reads as section "abc". Any text after ']' is ignored.
    name = trimSpace(t.substr(0, t.find(']')));
    return true;
}

// The key and value of a "KEY=VALUE" line; false for section lines, comments and lines without "=".
bool keyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trimSpace(line);
    if (t.empty() || t.front() == '[' || t.front() == ';') return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    // Both sides are trimmed: "A = b c " gives key "A" and value "b c".
    key = trimSpace(t.substr(0, eq));
    value = trimSpace(t.substr(eq + 1));
    return true;
}

bool hasControl(std::string_view text, bool allowTab) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // A tab is accepted only in values, because names are checked with allowTab false.
        if (u < 32 && !(allowTab && c == '\t')) return true;
    }
    return false;
}

bool validSection(std::string_view section) {
    return !section.empty() && section.find(']') == std::string_view::npos && !hasControl(section, false);
}

bool validKey(std::string_view key) {
    return !key.empty() && key.front() != '[' && key.front() != ';' && key.find('=') == std::string_view::npos &&
           !hasControl(key, false);
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    std::size_t firstLf = text.find('\n');
    // The line end defaults to CRLF and switches to LF only when the first LF has no CR before it.
    // A text with no LF at all keeps CRLF, so lines added to a new file end in CRLF.
    if (firstLf != std::string_view::npos && (firstLf == 0 || text[firstLf - 1] != '\r')) ini.lineEnd_ = "\n";
    // Lines keep every byte except the file's own line end, so a rewrite gives back unrelated lines unchanged.
    bool crlf = ini.lineEnd_ == "\r\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        // In an LF file a stray trailing CR stays part of the line, so text() writes it back
        // unchanged.
        if (crlf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        // A final line end yields no empty last line, because the loop stops when start reaches
        // the size. A last line without a line end gets one from text().
        start = end + 1;
    }
    return ini;
}

IniFile IniFile::load(const std::string& path) {
    FileBytes read = readWholeFile(path);
    if (!read.found) {
        IniFile ini;
        std::error_code ec;
        // A missing path leaves loaded_ true, so the first iniWrite creates the file. A path that
        // exists but gave no bytes is marked unloaded.
        if (std::filesystem::exists(path, ec)) {
            ini.loaded_ = false;
            ini.loadError_ = std::filesystem::is_directory(path, ec) ? EISDIR : EINVAL;
        }
        return ini;
    }
    IniFile ini = parse(read.bytes);
    // A partial read must never be written back over the whole file.
    if (read.openError != 0 || read.readError != 0) {
        ini.loaded_ = false;
        ini.loadError_ = read.openError != 0 ? read.openError : read.readError;
    }
    return ini;
}

std::string IniFile::get(std::string_view section, std::string_view key) const {
    section = trimSpace(section);
    key = trimSpace(key);
    bool inSection = false;
    for (const auto& line : lines_) {
        std::string_view name, k, v;
        if (sectionOf(line, name)) {
            // Every header re-evaluates the match, so later copies of the section are searched as
            // well, and the first matching key is returned.
            inSection = equalsNoCase(name, section);
        } else if (inSection && keyOf(line, k, v) && equalsNoCase(k, key)) {
            return std::string(v);
        }
    }
    return {};
}

bool IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trimSpace(section);
    key = trimSpace(key);
    // A line end in a name or value would smuggle extra lines (keys, sections) into the file.
    if (!validSection(section) || !validKey(key) || hasControl(value, true)) return false;
    std::string entry = std::string(key) + "=" + std::string(value);
    std::size_t header = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        // Only the first copy of the section receives the key.
        if (sectionOf(lines_[i], name) && equalsNoCase(name, section)) {
            header = i;
            break;
        }
    }
    if (header == lines_.size()) {
        std::string sectionLine(1, '[');
        sectionLine += section;
        sectionLine += ']';
        lines_.push_back(std::move(sectionLine));
        lines_.push_back(entry);
        return true;
    }
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        std::string_view name, k, v;
        if (sectionOf(lines_[i], name)) break;
        if (keyOf(lines_[i], k, v) && equalsNoCase(k, key)) {
            // Only the first matching line is replaced; any later duplicate in the same copy
            // stays.
            lines_[i] = entry;
            return true;
        }
        // insertAt follows the last non-blank line, so blank lines that separate sections stay
        // after the new key. With "[s]", "A=1", "", "[t]", insertAt is 2 and the key goes before
        // the blank line.
        if (!trimSpace(lines_[i]).empty()) insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return true;
}

bool IniFile::erase(std::string_view section, std::string_view key) {
    section = trimSpace(section);
    key = trimSpace(key);
    bool inSection = false;
    bool removed = false;
    std::vector<std::string> kept;
    kept.reserve(lines_.size());
    for (auto& line : lines_) {
        std::string_view name, k, v;
        if (sectionOf(line, name)) {
            // Matching keys are dropped from every copy of the section.
            inSection = equalsNoCase(name, section);
        } else if (inSection && keyOf(line, k, v) && equalsNoCase(k, key)) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    return removed;
}

bool IniFile::eraseSection(std::string_view section) {
    section = trimSpace(section);
    bool inSection = false;
    bool removed = false;
    std::vector<std::string> kept;
    kept.reserve(lines_.size());
    for (auto& line : lines_) {
        std::string_view name;
        // The header sets inSection before the test, so the header line is dropped too, while the
        // next different header is kept.
        if (sectionOf(line, name)) inSection = equalsNoCase(name, section);
        if (inSection) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    return removed;
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += lineEnd_;
    }
    return out;
}

bool IniFile::save(const std::string& path, int* error) const {
    if (!loaded_) {
        // EIO is the fallback in case no errno was recorded.
        if (error) *error = loadError_ != 0 ? loadError_ : EIO;
        return false;
    }
    return writeFileAtomic(path, text(), error);
}

std::string iniRead(const std::string& path, std::string_view section, std::string_view key) {
    return IniFile::load(path).get(section, key);
}

bool iniWrite(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              int* error) {
    IniFile ini = IniFile::load(path);
    if (!ini.set(section, key, value)) {
        // An invalid name or value is reported as EINVAL, and the file is not touched.
        if (error) *error = EINVAL;
        return false;
    }
    return ini.save(path, error);
}

bool iniDeleteKey(const std::string& path, std::string_view section, std::string_view key, int* error) {
    IniFile ini = IniFile::load(path);
    // When nothing is removed the file is not written, so the call succeeds even for a file that
    // could not be read.
    if (!ini.erase(section, key)) return true;
    return ini.save(path, error);
}

bool iniDeleteSection(const std::string& path, std::string_view section, int* error) {
    IniFile ini = IniFile::load(path);
    if (!ini.eraseSection(section)) return true;
    return ini.save(path, error);
}

}  // namespace edi
