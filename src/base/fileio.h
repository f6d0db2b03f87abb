#pragma once
// File access shared by the whole core: whole-file reads in bounded blocks, positioned byte reads, and writes that
// are complete or not at all (temporary file in the same folder, then rename). The few calls that differ between
// POSIX and Windows live in fileio.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_memory.h"

namespace edi {

// The operating system's error number as the system prints it: two characters, right-aligned, "**" above 99.
std::string errorCode2(int code);

// True when `path` names an existing regular file (directories, devices and pipes are not files to read).
bool isRegularFile(const std::string& path);

// Size in bytes of the regular file at `path`; 0 when it is not one.
std::uint64_t fileSize(const std::string& path);

// Result of a whole-file read: the bytes, whether the file was there, and the errno of a failed open or read.
struct FileBytes {
    std::string bytes;
    bool found = false;
    int openError = 0;  // errno of a failed open (0 when it opened)
    int readError = 0;  // errno of a failed read (0 when none)
};

// Reads the whole regular file at `path` in blocks of `blockSize` bytes. A missing file gives found == false.
FileBytes readWholeFile(const std::string& path, std::size_t blockSize = 1000000);

// A whole-file read into a TextBuffer (no copy, no zero-fill of a buffer the read overwrites anyway).
struct FileBuffer {
    TextBuffer bytes;
    bool found = false;
    int openError = 0;
    int readError = 0;
};

// Reads the whole regular file at `path` in blocks of `blockSize` bytes. A missing file gives found == false;
// a file too large for memory gives readError ENOMEM.
FileBuffer readWholeFileBuffer(const std::string& path, std::size_t blockSize = 1000000);

// Calls `sink(block, size)` for consecutive blocks of the file. Returns the errno of a failed open or read, 0 when
// the whole file was delivered. A missing file delivers nothing and returns ENOENT.
int readBlocks(const std::string& path, std::size_t blockSize, void (*sink)(void*, const char*, std::size_t),
               void* context);

// Which step of a positioned read failed.
enum class ReadStep { None, Open, Seek, Read };

// Outcome of a positioned read: the failed step (None when all went well) and its errno.
struct ReadAtResult {
    ReadStep failed = ReadStep::None;
    int error = 0;
    explicit operator bool() const { return failed == ReadStep::None; }
};

// Reads up to `count` bytes at `offset` of a regular file into `out`.
ReadAtResult readAt(const std::string& path, std::uint64_t offset, std::size_t count, std::string& out);

// Writes `bytes` to `path` through a temporary file in the same folder renamed over it when complete.
// On failure the destination is left as it was and `error` (when given) receives the errno.
bool writeFileAtomic(const std::string& path, std::string_view bytes, int* error = nullptr);

// Appends `bytes` to `path` (creating it). False, with the errno in `error`, when the write fails.
bool appendToFile(const std::string& path, std::string_view bytes, int* error = nullptr);

// text_file_write: mode 1 creates an empty file; 2 appends `text` (creating the file when missing); 10, 11, 12
// create an empty file marked read-only, hidden or system (hidden and system exist only on Windows). True when
// the file was written; `error` receives the errno otherwise (EINVAL for an unknown mode).
bool text_file_write(std::string_view text, const std::string& file, int mode, int* error = nullptr);

}  // namespace edi
