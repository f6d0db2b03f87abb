/*
 * Implements FileHandle, the owner of one descriptor that is read and written at explicit offsets,
 * sized, synced and locked. The Windows branch uses the C runtime descriptor calls; the POSIX
 * branch uses pread, pwrite and fcntl. open is the only way to get an open handle. Every other
 * call returns EBADF on a handle that is not open, except close, which returns 0. Moves hand the
 * descriptor over and set the source to -1, so the two destructors never close the same
 * descriptor.
 */
#include "base/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace edi {

FileHandle::~FileHandle() {
    close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The handle's own descriptor is closed before it takes the other's; the self-check above
        // keeps a self-move from closing the descriptor it would then keep.
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

#ifdef _WIN32

FileHandle FileHandle::open(const std::string& path, Mode mode, int& error) {
    FileHandle f;
    error = 0;
    std::error_code ec;
    // The name is examined before the open, so a folder, device or pipe is refused with EISDIR or
    // EINVAL without being opened.
    auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        error = ENOENT;
        return f;
    }
    if (!std::filesystem::is_regular_file(st)) {
        error = std::filesystem::is_directory(st) ? EISDIR : EINVAL;
        return f;
    }
    f.fd_ = ::_open(path.c_str(), (mode == Mode::Read ? _O_RDONLY : _O_RDWR) | _O_BINARY);
    if (f.fd_ < 0)
        error = errno;
    else
        f.path_ = path;
    return f;
}

long long FileHandle::readAt(std::uint64_t offset, char* into, std::size_t count, int& error) const {
    error = 0;
    if (fd_ < 0) return error = EBADF, -1;
    // Unlike the POSIX pread branch, this seek-then-read moves the descriptor's shared file
    // position.
    if (::_lseeki64(fd_, static_cast<long long>(offset), SEEK_SET) < 0) return error = errno, -1;
    std::size_t done = 0;
    while (done < count) {
        // _read takes an unsigned count, so each call asks for at most 1 << 30 bytes: a 3 GiB read
        // takes three calls.
        int got = ::_read(fd_, into + done, static_cast<unsigned>(std::min<std::size_t>(count - done, 1 << 30)));
        if (got < 0) return error = errno, -1;
        // A read of 0 bytes is the end of the file; the shorter count is returned, not an error.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

int FileHandle::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    if (::_lseeki64(fd_, static_cast<long long>(offset), SEEK_SET) < 0) return errno;
    std::size_t done = 0;
    while (done < bytes.size()) {
        int put = ::_write(fd_, bytes.data() + done,
                           static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1 << 30)));
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

std::uint64_t FileHandle::size(int& error) const {
    error = 0;
    long long end = fd_ < 0 ? -1 : ::_filelengthi64(fd_);
    // fd_ < 0 gives end = -1, so one test covers both cases; only then is EBADF chosen over errno.
    if (end < 0) return error = fd_ < 0 ? EBADF : errno, 0;
    return static_cast<std::uint64_t>(end);
}

int FileHandle::sync() {
    if (fd_ < 0) return EBADF;
    return ::_commit(fd_) == 0 ? 0 : errno;
}

int FileHandle::close() {
    if (fd_ < 0) return 0;
    int result = ::_close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
}

int FileHandle::tryLock(bool exclusive) {
    if (fd_ < 0) return EBADF;
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    OVERLAPPED at{};
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    // The zeroed OVERLAPPED starts the range at offset 0, and the MAXDWORD low and high lengths
    // extend it over any file size.
    if (::LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &at)) return 0;
    // A conflicting lock becomes EAGAIN to match the POSIX branch; every other failure becomes
    // EIO.
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? EAGAIN : EIO;
}

#else

FileHandle FileHandle::open(const std::string& path, Mode mode, int& error) {
    FileHandle f;
    error = 0;
    int fd = ::open(path.c_str(), (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return f;
    }
    struct stat st {};
    // The check goes through the opened descriptor, so it examines the very object that was
    // opened. When fstat fails, st stays zeroed, S_ISDIR is false, and the error is EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return f;
    }
    f.fd_ = fd;
    f.path_ = path;
    return f;
}

long long FileHandle::readAt(std::uint64_t offset, char* into, std::size_t count, int& error) const {
    error = 0;
    if (fd_ < 0) return error = EBADF, -1;
    std::size_t done = 0;
    while (done < count) {
        // pread takes the offset itself and leaves the file position alone, which lets this method
        // be const. A read interrupted by a signal is retried.
        ssize_t got = ::pread(fd_, into + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return error = errno, -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

int FileHandle::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // A write that takes nothing and reports no error would loop forever; the disk is full.
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

std::uint64_t FileHandle::size(int& error) const {
    error = 0;
    struct stat st {};
    if (fd_ < 0) return error = EBADF, 0;
    if (::fstat(fd_, &st) != 0) return error = errno, 0;
    return static_cast<std::uint64_t>(st.st_size);
}

int FileHandle::sync() {
    if (fd_ < 0) return EBADF;
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int FileHandle::close() {
    if (fd_ < 0) return 0;
    int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
}

int FileHandle::tryLock(bool exclusive) {
    if (fd_ < 0) return EBADF;
    // Record locks of the whole file: the kind other programs on this system take on the tables they hold open.
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 covers from l_start to the end of the file, however far the file later grows.
    lock.l_len = 0;
    if (::fcntl(fd_, F_SETLK, &lock) == 0) return 0;
    // A conflicting lock may be reported as EACCES or EAGAIN depending on the system; both become
    // EAGAIN.
    return errno == EACCES || errno == EAGAIN ? EAGAIN : errno;
}

#endif

}  // namespace edi
