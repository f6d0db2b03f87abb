#pragma once
// The files the export reads and writes in the working folder: names joined to the folder, whole-file reads that drop
// one trailing byte 26, whole-file writes that end with one, and the texts the logs write for dates, times, numbers
// and folders.
#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace edi::exports {

// The end-of-file byte that ends every file written whole.
inline constexpr char kEndOfFile = '\x1a';

// `name` in `folder` ("" is the working directory: the name alone).
std::string inFolder(const std::string& folder, std::string_view name);

// The path of the file `name` in `folder`: the exact name when it exists, else the one file whose name differs from it
// only in the case of its letters (file systems that tell cases apart); nullopt when there is none.
std::optional<std::string> findInFolder(const std::string& folder, std::string_view name);

// The whole file at `path` without one trailing byte 26; nullopt when it is no regular file.
std::optional<std::string> readWhole(const std::string& path);

// Writes `text` followed by one byte 26 in one piece, replacing the file only when complete; false, with the errno in
// `error`, when that failed.
bool writeWhole(const std::string& path, std::string_view text, int* error = nullptr);

// The absolute path of `folder` as the logs name it: without a drive letter and the separator after it.
std::string logFolder(const std::string& folder);

// The date as the logs write it (MM/DD/YYYY).
std::string logDate(const DateTime& t);
// The time as the logs write it (HH:MM:SS).
std::string logTime(const DateTime& t);
// `n` right-aligned in ten characters (wider numbers as they are).
std::string tenWide(long long n);

}  // namespace edi::exports
