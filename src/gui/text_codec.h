#pragma once
// The boundary between the core's single-byte texts and Qt's Unicode strings: display texts are Windows-1252 bytes,
// file paths are the operating system's own encoding.
#include <QString>
#include <string>
#include <string_view>

namespace edi::gui {

// Decodes Windows-1252 bytes for display (0x80-0x9F through the code page's table, the rest as Latin-1).
QString fromCp1252(std::string_view bytes);
// Encodes `text` as Windows-1252 bytes; a character the code page lacks becomes "?".
std::string toCp1252(const QString& text);

// A path as the core hands it to the file system, shown or passed to Qt.
QString fromPath(const std::string& path);
// A path chosen in Qt, as the core opens it.
std::string toPath(const QString& path);

}  // namespace edi::gui
