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

// How a read of a file went.
enum class FileStatus {
    Ok,           // every byte asked for was read
    Missing,      // no such file
    NotRegular,   // a folder, device or pipe
    OpenFailed,   // the file is there but did not open
    SeekFailed,   // positioning for a part of the file failed
    ReadFailed,   // a read failed part way; the bytes before it are kept
    OutOfMemory,  // no memory for the whole file; only its first kFileHeadBytes are kept
};

// Bytes kept of a file too large for memory, so that its header can still be examined.
inline constexpr std::size_t kFileHeadBytes = 64 * 1024;

// Bytes of a file as one read left them: the file's bytes from offset `begin`, how the read went with its errno,
// and the size the open file had.
struct FileText {
    TextBuffer bytes;
    FileStatus status = FileStatus::Missing;
    int error = 0;
    std::uint64_t size = 0;
    std::uint64_t begin = 0;
    // True when the name is a regular file (whether or not it could be read).
    bool found() const { return status != FileStatus::Missing && status != FileStatus::NotRegular; }
};

// Reads the whole regular file at `path`: one open, the size from the open file, reads of `blockSize` bytes into
// one buffer.
FileText readFileText(const std::string& path, std::size_t blockSize = 1000000);

// Reads up to `count` bytes at `offset` of the regular file at `path` (nothing when the file ends before `offset`).
FileText readFileText(const std::string& path, std::uint64_t offset, std::size_t count);

// A file open for writing: a new temporary file beside the file it is to replace, or a file appended to. Closed
// when dropped. The one holder of a descriptor for writing, with a POSIX and a Windows branch.
class WriteFile {
  public:
    WriteFile() = default;
    ~WriteFile();
    WriteFile(WriteFile&& other) noexcept;
    WriteFile& operator=(WriteFile&& other) noexcept;
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    // Creates a new, empty temporary file in the folder of `target`; not open, with the errno in `error`, on failure.
    static WriteFile temporaryBeside(const std::string& target, int& error);
    // Opens `path` for appending, creating it when missing; not open, with the errno in `error`, on failure.
    static WriteFile append(const std::string& path, int& error);

    // True while the file is open.
    bool isOpen() const { return fd_ >= 0; }
    // The path the file was opened under.
    const std::string& path() const { return path_; }
    // Writes all of `bytes`: 0, or the errno of the failed write.
    int write(std::string_view bytes);
    // Asks the system to put what was written on the disk: 0 or errno.
    int sync();
    // Closes the file: 0 or errno (a write the system had delayed can fail here).
    int close();

  private:
    int fd_ = -1;
    std::string path_;
};

// Renames `from` over `to`, replacing it: 0 or the errno of the failure. A temporary file renamed is no longer one
// to remove on a signal.
int replaceFile(const std::string& from, const std::string& to);
// Removes the file at `path`; a missing file is no error.
void removeFile(const std::string& path);

// Where a whole-file write to `path` lands: the target of a symbolic link (the link stays and the file it names is
// replaced), otherwise `path` itself.
std::string writeTarget(const std::string& path);

// 0 when a whole-file write may rename over `path` (missing or a regular file); EISDIR for a folder, EINVAL for a
// pipe, device or socket, which a rename would replace with a regular file.
int nonRegularDestination(const std::string& path);

// Whether a report may replace `path`: "" when it may, else the message. Refused: a destination that exists and is
// not a regular file (a folder, FIFO, device or socket), a file with other hard links (renaming over one name would
// leave the others with the old contents), and the same file (device and inode) as one of `inputs`, whatever the
// spelling of either path. A symbolic link is judged by its target.
std::string writeDestinationProblem(const std::string& path, const std::vector<std::string>& inputs = {});

// Temporary files of whole-file writes are named ".NAME.edi-PID-N.tmp" beside the file NAME they replace. The
// temporaries this process holds are removed when SIGINT, SIGTERM or SIGHUP ends it (the signal then ends the
// process as it would have); call once at start. Temporaries of processes that no longer run (a SIGKILL, a power
// cut) are removed by the next write beside the same file.
void removeTemporariesOnSignals();

// Writes `bytes` to `path` through a temporary file in the same folder renamed over it when complete.
// On failure the destination is left as it was and `error` (when given) receives the errno.
bool writeFileAtomic(const std::string& path, std::string_view bytes, int* error = nullptr);

// Appends `bytes` to `path` (creating it). False, with the errno in `error`, when the write fails.
bool appendToFile(const std::string& path, std::string_view bytes, int* error = nullptr);

// text_file_write: mode 1 creates an empty file; 2 appends `text` (creating the file when missing); 10, 11, 12
// create an empty file marked read-only, hidden or system (hidden and system exist only on Windows). True when
// the file was written; `error` receives the errno otherwise (EINVAL for an unknown mode).
bool writeTextFile(std::string_view text, const std::string& file, int mode, int* error = nullptr);

}  // namespace edi
