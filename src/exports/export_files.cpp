/*
 * Joins names to the working folder and finds files whose names differ only in letter case. Reads
 * and writes whole files, handling one trailing byte 26. Formats folders, dates, times and numbers
 * in the shape the export logs write them.
 */
#include "exports/export_files.h"

#include <cstdio>
#include <filesystem>

#include "base/fileio.h"
#include "base/text.h"

namespace edi::exports {

namespace fs = std::filesystem;

std::string inFolder(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    return (fs::path(folder) / fs::path(std::string(name))).string();
}

std::optional<std::string> findInFolder(const std::string& folder, std::string_view name) {
    std::string exact = inFolder(folder, name);
    if (isRegularFile(exact)) return exact;
    // The names are those of a system whose file names ignore case: a map saved as "vx837P.XML" is the same map.
    std::error_code ec;
    // An unreadable folder leaves ec set, so the loop never runs and nullopt is returned.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    std::optional<std::string> found;
    // Incrementing with an error code ends the walk at the first error instead of throwing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (!equalsNoCase(file, name)) continue;
        std::error_code typeError;
        // A matching directory, or an entry whose type cannot be read, is skipped.
        if (!it->is_regular_file(typeError)) continue;
        // Two names that differ only in case leave the choice open: neither is taken over the other.
        if (found) return std::nullopt;
        found = inFolder(folder, file);
    }
    return found;
}

std::optional<std::string> readWhole(const std::string& path) {
    FileBytes read = readWholeFile(path);
    if (!read.found) return std::nullopt;
    // Only one trailing byte 26 is dropped; a file ending in two keeps one.
    if (!read.bytes.empty() && read.bytes.back() == kEndOfFile) read.bytes.pop_back();
    return std::move(read.bytes);
}

bool writeWhole(const std::string& path, std::string_view text, int* error) {
    std::string bytes;
    // Room for the text plus the end byte, so neither append reallocates.
    bytes.reserve(text.size() + 1);
    bytes.append(text);
    bytes.push_back(kEndOfFile);
    return writeFileAtomic(path, bytes, error);
}

std::string logFolder(const std::string& folder) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    // When the absolute path cannot be formed, the folder is used as given.
    std::string text = ec ? folder : absolute.lexically_normal().string();
    if (text.size() > 1 && text.back() == fs::path::preferred_separator) text.pop_back();
    // A drive prefix and then one leading separator are dropped. For example, "C:\work\edi"
    // becomes "\work\edi" and then "work\edi", and "/home/u/edi" becomes "home/u/edi".
    if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
    if (!text.empty() && (text.front() == '/' || text.front() == '\\')) text.erase(0, 1);
    return text;
}

namespace {
std::string twoDigits(int v) {
    char buf[16];
    // Pads to two digits; a wider value is written in full.
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

std::string logDate(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.month, t.day, t.year);
    return buf;
}

std::string logTime(const DateTime& t) {
    return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

std::string tenWide(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10lld", n);
    return buf;
}

}  // namespace edi::exports
