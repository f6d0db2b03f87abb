#pragma once
// An open file read and written at given offsets, for the files the program keeps and updates in place (the claims
// tables and their indexes): positioned reads and writes, the size, and the advisory lock that tells two programs
// using the same file apart. The one holder of such a descriptor, with a POSIX and a Windows branch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace edi {

class FileHandle {
  public:
    // How the file is opened: reading only, or reading and writing an existing file.
    enum class Mode { Read, ReadWrite };

    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens the existing regular file at `path`; not open, with the errno in `error`, on failure (EISDIR or EINVAL
    // for a folder, device or pipe).
    static FileHandle open(const std::string& path, Mode mode, int& error);

    // True while the file is open.
    bool isOpen() const { return fd_ >= 0; }
    // The path the file was opened under.
    const std::string& path() const { return path_; }

    // Reads up to `count` bytes at `offset` into `into`: the bytes read (fewer when the file ends first), or -1 with
    // the errno in `error`.
    long long readAt(std::uint64_t offset, char* into, std::size_t count, int& error) const;
    // Writes all of `bytes` at `offset`: 0, or the errno of the failed write.
    int writeAt(std::uint64_t offset, std::string_view bytes);
    // The file's size now; 0 with the errno in `error` when it cannot be had.
    std::uint64_t size(int& error) const;
    // Asks the system to put what was written on the disk: 0 or errno.
    int sync();
    // Closes the file: 0 or errno.
    int close();

    // Takes an advisory lock on the whole file without waiting: shared (other readers may hold one too) or exclusive
    // (no other program may hold any; the file must be open for writing). 0, or EAGAIN when another program holds a
    // lock that conflicts, or the errno of another failure. Locks of this process never conflict with each other
    // and end when any handle of the process on the file is closed.
    int tryLock(bool exclusive);

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace edi
