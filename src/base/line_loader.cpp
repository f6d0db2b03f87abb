#include "base/line_loader.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/fileio.h"
#include "base/text.h"

namespace edi {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kBreakWidth = 72;

bool isLineEnd(unsigned char c) {
    return c == '\r' || c == '\n' || c == 26;
}

// The file errors the loader can report, numbered as their "n Control : " line.
enum class FileError { Open = 1, Fmax = 2, Fmin = 3, FseekLoop = 4, Fread = 5 };

std::string_view fileErrorName(FileError kind) {
    switch (kind) {
        case FileError::Open:
            return "FC-Open #";
        case FileError::Fmax:
            return "FC-Fmax #";
        case FileError::Fmin:
            return "FC-Fmin #";
        case FileError::FseekLoop:
            return "FC-Fseek Loop #";
        case FileError::Fread:
            return "FC-Fread #";
    }
    return "";
}

void appendError(std::string& errors, const std::string& block) {
    if (!errors.empty()) errors += kLineBreak;
    errors += block;
}

std::string fileErrorText(FileError kind, int code, const std::string& file, int selector) {
    std::string text = "Cfile <ERROR> ";
    text += fileErrorName(kind);
    text += errorCode2(code);
    text += kLineBreak;
    text += "File : " + file;
    text += kLineBreak;
    text += std::to_string(static_cast<int>(kind)) + " Control : " + std::to_string(selector);
    return text;
}

std::string controlCharText(unsigned char byte, std::uint64_t position, const std::string& file, int selector) {
    std::string text = "Cfile <ERROR> FC-Fread Control Character #" + errorCode2(byte);
    text += kLineBreak;
    text += "Position : " + std::to_string(position);
    text += kLineBreak;
    text += "File : " + file;
    text += kLineBreak;
    text += "6 Control : " + std::to_string(selector);
    return text;
}

// Selector 36 feeds a 72-column text field: a long line becomes several records, broken at the last blank that
// keeps a piece within 72 characters, or hard at 72 when a piece has no blank to break at.
void appendBroken(std::vector<std::string>& records, std::string_view line) {
    if (line.size() <= kBreakWidth) {
        records.emplace_back(line);
        return;
    }
    std::string_view rest = line;
    while (rest.size() > kBreakWidth) {
        std::size_t blank = rest.rfind(' ', kBreakWidth);
        std::string_view head = blank == std::string_view::npos ? std::string_view{} : trimRight(rest.substr(0, blank));
        std::size_t next = blank + 1;
        if (head.empty()) {
            head = rest.substr(0, kBreakWidth);
            next = kBreakWidth;
        }
        records.emplace_back(head);
        rest = trimLeft(rest.substr(next));
    }
    if (!rest.empty()) records.emplace_back(rest);
}

// The loader proper, over bytes already read. `errors` is null when the caller has no use for the error texts
// (the settings readers), which keeps a file full of control bytes from building a large text nobody reads.
void splitLines(std::string_view bytes, int selector, const std::string& file, std::string* errors,
                std::vector<std::string>& records) {
    std::string line;
    auto flush = [&] {
        if (selector == 36) {
            appendBroken(records, line);
        } else {
            records.push_back(line);
        }
        line.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (isLineEnd(c)) {
            flush();
            if (i + 1 < bytes.size() && isLineEnd(static_cast<unsigned char>(bytes[i + 1]))) ++i;
        } else if (c < 32) {
            if (errors) appendError(*errors, controlCharText(c, i + 1, file, selector));
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) flush();
}

LoadedLines loadLines(const std::string& file, int selector, bool wantErrors) {
    LoadedLines result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return result;
    FileBytes read = readWholeFile(file);
    std::string* errors = wantErrors ? &result.errors : nullptr;
    if (!read.found) {
        // The name exists but is no regular file (a folder, a device): report it as a failed open.
        if (errors) {
            int code = std::filesystem::is_directory(file, ec) ? EISDIR : EINVAL;
            appendError(*errors, fileErrorText(FileError::Open, code, file, selector));
        }
        return result;
    }
    if (read.openError != 0) {
        if (errors) appendError(*errors, fileErrorText(FileError::Open, read.openError, file, selector));
        return result;
    }
    splitLines(read.bytes, selector, file, errors, result.records);
    if (read.readError != 0 && errors)
        appendError(*errors, fileErrorText(FileError::Fread, read.readError, file, selector));
    return result;
}

}  // namespace

std::string_view lineLoaderField(int selector) {
    switch (selector) {
        case 0:
            return "SBS00B";
        case 1:
            return "SBS00A";
        case 2:
            return "CSC00A";
        case 3:
            return "CSC00B";
        case 4:
            return "CSC31B";
        case 28:
            return "SBS28B";
        case 36:
            return "SBS36B";
        case 37:
            return "SBS37B";
        case 38:
            return "SBS00A";
        default:
            return "";
    }
}

LoadedLines loadLines(const std::string& file, int selector) {
    return loadLines(file, selector, true);
}

std::vector<std::string> readSettingsLines(const std::string& file) {
    std::vector<std::string> lines = loadLines(file, 1, false).records;
    for (auto& line : lines) {
        std::string_view cut = std::string_view(line).substr(0, kSettingsLineWidth);
        line = upperAscii(trimBlanks(cut));
    }
    return lines;
}

}  // namespace edi
