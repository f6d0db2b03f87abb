#include "base/fileio.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace edi {

namespace {

#ifdef _WIN32
int osOpenRead(const std::string& path) {
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
}
long long osRead(int fd, char* buf, std::size_t n) {
    return ::_read(fd, buf, static_cast<unsigned>(n));
}
int osClose(int fd) {
    return ::_close(fd);
}
long long osSeek(int fd, long long off) {
    return ::_lseeki64(fd, off, SEEK_SET);
}
int osOpenWrite(const std::string& path, bool append) {
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | (append ? _O_APPEND : _O_TRUNC | _O_EXCL),
                   _S_IREAD | _S_IWRITE);
}
long long osWrite(int fd, const char* buf, std::size_t n) {
    return ::_write(fd, buf, static_cast<unsigned>(n));
}
int osSync(int) {
    return 0;
}
#else
// The open does not wait for a pipe's writer and never makes a terminal the controlling one.
int osOpenRead(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}
long long osRead(int fd, char* buf, std::size_t n) {
    ssize_t got;
    do {
        got = ::read(fd, buf, n);
    } while (got < 0 && errno == EINTR);
    return got;
}
int osClose(int fd) {
    return ::close(fd);
}
long long osSeek(int fd, long long off) {
    return ::lseek(fd, off, SEEK_SET);
}
int osOpenWrite(const std::string& path, bool append) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC | O_EXCL), 0666);
}
long long osWrite(int fd, const char* buf, std::size_t n) {
    ssize_t put;
    do {
        put = ::write(fd, buf, n);
    } while (put < 0 && errno == EINTR);
    return put;
}
int osSync(int fd) {
    return ::fsync(fd);
}
#endif

// What an open for reading found: the descriptor (-1 when there is none) and, for a regular file, its size.
struct OpenedFile {
    int fd = -1;
    FileStatus status = FileStatus::Missing;
    int error = 0;
    std::uint64_t size = 0;
};

// Opens `path` for reading when it is a regular file. On POSIX the file is opened first and examined through the
// descriptor (one open, one status call); the name is looked up again only when the open fails, to tell a missing
// file from one that cannot be opened.
OpenedFile openForReading(const std::string& path) {
    OpenedFile f;
#ifdef _WIN32
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        f.error = ENOENT;
        return f;
    }
    if (!std::filesystem::is_regular_file(st)) {
        f.status = FileStatus::NotRegular;
        f.error = std::filesystem::is_directory(st) ? EISDIR : EINVAL;
        return f;
    }
    f.size = std::filesystem::file_size(path, ec);
    f.fd = osOpenRead(path);
    if (f.fd < 0) {
        f.status = FileStatus::OpenFailed;
        f.error = errno;
        return f;
    }
    f.status = FileStatus::Ok;
    return f;
#else
    int fd = osOpenRead(path);
    struct stat st {};
    if (fd < 0) {
        int openError = errno;
        if (::stat(path.c_str(), &st) != 0) {
            f.error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            f.status = FileStatus::NotRegular;
            f.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        } else {
            f.status = FileStatus::OpenFailed;
            f.error = openError;
            f.size = static_cast<std::uint64_t>(st.st_size);
        }
        return f;
    }
    if (::fstat(fd, &st) != 0) {
        f.status = FileStatus::OpenFailed;
        f.error = errno;
        ::close(fd);
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.status = FileStatus::NotRegular;
        f.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return f;
    }
    f.fd = fd;
    f.status = FileStatus::Ok;
    f.size = static_cast<std::uint64_t>(st.st_size);
    return f;
#endif
}

// Reads up to `count` bytes into `into`, in calls of at most `blockSize`: the bytes read, with the errno of a
// failed read in `error` (0 when none). Fewer bytes than asked for means the file ended.
std::size_t readInto(int fd, char* into, std::size_t count, std::size_t blockSize, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < count) {
        std::size_t want = std::min(blockSize, count - done);
        long long got = osRead(fd, into + done, want);
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

std::string errorCode2(int code) {
    if (code < 0 || code > 99) return "**";
    std::string s = std::to_string(code);
    return s.size() == 1 ? " " + s : s;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::uint64_t fileSize(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

FileText readFileText(const std::string& path, std::size_t blockSize) {
    FileText text;
    OpenedFile f = openForReading(path);
    text.status = f.status;
    text.error = f.error;
    text.size = f.size;
    if (f.fd < 0) return text;
    blockSize = std::max<std::size_t>(blockSize, 1);
    if (f.size <= SIZE_MAX - TextBuffer::kPadding) text.bytes = TextBuffer(static_cast<std::size_t>(f.size));
    if (!text.bytes.ok() || text.bytes.size() != f.size) {
        // Too large for memory: the header is still worth reading, so that the checks of the file can run.
        text.status = FileStatus::OutOfMemory;
        text.error = ENOMEM;
        text.bytes = TextBuffer(static_cast<std::size_t>(std::min<std::uint64_t>(f.size, kFileHeadBytes)));
    }
    int error = 0;
    std::size_t done = readInto(f.fd, text.bytes.data(), text.bytes.size(), blockSize, error);
    text.bytes.truncate(done);
    if (error != 0) {
        text.status = FileStatus::ReadFailed;
        text.error = error;
    }
    osClose(f.fd);
    return text;
}

FileText readFileText(const std::string& path, std::uint64_t offset, std::size_t count) {
    FileText text;
    OpenedFile f = openForReading(path);
    text.status = f.status;
    text.error = f.error;
    text.size = f.size;
    text.begin = offset;
    if (f.fd < 0) return text;
    if (offset < f.size) {
        if (osSeek(f.fd, static_cast<long long>(offset)) < 0) {
            text.status = FileStatus::SeekFailed;
            text.error = errno;
        } else {
            text.bytes = TextBuffer(static_cast<std::size_t>(std::min<std::uint64_t>(count, f.size - offset)));
            int error = 0;
            text.bytes.truncate(readInto(f.fd, text.bytes.data(), text.bytes.size(), text.bytes.size() + 1, error));
            if (error != 0) {
                text.status = FileStatus::ReadFailed;
                text.error = error;
            }
        }
    }
    osClose(f.fd);
    return text;
}

FileBytes readWholeFile(const std::string& path, std::size_t blockSize) {
    FileText text = readFileText(path, blockSize);
    FileBytes result;
    result.found = text.found();
    if (text.status == FileStatus::OpenFailed) {
        result.openError = text.error;
        return result;
    }
    if (text.status == FileStatus::OutOfMemory) {
        result.readError = text.error;
        return result;
    }
    if (text.status == FileStatus::ReadFailed) result.readError = text.error;
    result.bytes.assign(text.bytes.data(), text.bytes.size());
    return result;
}

WriteFile::~WriteFile() {
    close();
}

WriteFile::WriteFile(WriteFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

WriteFile& WriteFile::operator=(WriteFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

namespace {

// The temporaries this process holds, for the signal handler: fixed slots (no allocation, no lock), each taken with
// an atomic flag.
struct TemporarySlot {
    std::atomic<bool> used{false};
    char path[4096];
};
TemporarySlot temporaries[64];

void holdTemporary(const std::string& path) {
    if (path.size() >= sizeof(TemporarySlot::path)) return;
    for (TemporarySlot& slot : temporaries) {
        bool expected = false;
        if (slot.used.load() || !slot.used.compare_exchange_strong(expected, true)) continue;
        // The flag is set before the name is complete; a signal in between finds an empty or partial name, and the
        // unlink of a partial name fails harmlessly (no such file) or names the same temporary.
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        return;
    }
}

void releaseTemporary(const std::string& path) {
    for (TemporarySlot& slot : temporaries)
        if (slot.used.load() && path == slot.path) {
            slot.path[0] = '\0';
            slot.used.store(false);
        }
}

const char kTemporaryMark[] = ".edi-";
const char kTemporaryEnd[] = ".tmp";

// Removes temporaries beside `target` left by processes that no longer run: ".NAME.edi-PID-N.tmp" whose PID is gone.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
#ifndef _WIN32
    namespace fs = std::filesystem;
    const std::string prefix = "." + name + kTemporaryMark;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() + 4 || entry.compare(0, prefix.size(), prefix) != 0 ||
            !entry.ends_with(kTemporaryEnd))
            continue;
        const std::string rest = entry.substr(prefix.size());
        char* after = nullptr;
        errno = 0;
        const long pid = std::strtol(rest.c_str(), &after, 10);
        if (errno != 0 || pid <= 0 || after == rest.c_str() || *after != '-') continue;
        if (pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        fs::remove(it->path(), removed);
    }
#else
    (void)folder;
    (void)name;
#endif
}

}  // namespace

WriteFile WriteFile::temporaryBeside(const std::string& target, int& error) {
    namespace fs = std::filesystem;
    fs::path path(target);
    fs::path folder = path.parent_path();
    static std::mt19937_64 rng{std::random_device{}()};
    WriteFile file;
    error = 0;
    removeStaleTemporaries(folder, path.filename().string());
#ifdef _WIN32
    const long long pid = static_cast<long long>(::GetCurrentProcessId());
#else
    const long long pid = static_cast<long long>(::getpid());
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name(1, '.');
        name += path.filename().string();
        name += kTemporaryMark;
        name += std::to_string(pid);
        name += '-';
        name += std::to_string(rng() % 1000000000ULL);
        name += kTemporaryEnd;
        std::string temp = (folder / name).string();
        holdTemporary(temp);
        file.fd_ = osOpenWrite(temp, false);
        if (file.fd_ >= 0) {
#ifndef _WIN32
            // The replacement keeps the permission bits of the file it replaces (a private 0600 file stays private).
            struct stat st {};
            if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(file.fd_, st.st_mode & 07777);
#endif
            file.path_ = std::move(temp);
            return file;
        }
        error = errno;
        releaseTemporary(temp);
        if (error != EEXIST) break;
    }
    return file;
}

WriteFile WriteFile::append(const std::string& path, int& error) {
    WriteFile file;
    error = 0;
    file.fd_ = osOpenWrite(path, true);
    if (file.fd_ < 0)
        error = errno;
    else
        file.path_ = path;
    return file;
}

int WriteFile::write(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    std::size_t done = 0;
    while (done < bytes.size()) {
        long long put = osWrite(fd_, bytes.data() + done, bytes.size() - done);
        if (put < 0) return errno;
        // A write that takes nothing and reports no error would loop forever; the disk is full.
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

int WriteFile::sync() {
    if (fd_ < 0) return EBADF;
    return osSync(fd_) == 0 ? 0 : errno;
}

int WriteFile::close() {
    if (fd_ < 0) return 0;
    int result = osClose(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
}

int replaceFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) releaseTemporary(from);
    return ec ? ec.value() : 0;
}

void removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    releaseTemporary(path);
}

std::string writeTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    // The link's target, however many links lead there; a dangling link names the file to create.
    fs::path target = fs::weakly_canonical(fs::path(path), ec);
    return ec ? path : target.string();
}

int nonRegularDestination(const std::string& path) {
#ifndef _WIN32
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
#else
    (void)path;
    return 0;
#endif
}

std::string writeDestinationProblem(const std::string& path, const std::vector<std::string>& inputs) {
#ifndef _WIN32
    const std::string target = writeTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return "";  // a new file (a missing folder fails at the write)
    if (S_ISDIR(st.st_mode)) return path + " is a directory: nothing was written";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file (a pipe, device or socket): nothing was written";
    for (const std::string& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
            return path + " is the input file " + input + ": it is not replaced";
    }
    if (st.st_nlink > 1) return path + " has other hard links, which would keep the old contents: it is not replaced";
#else
    (void)path;
    (void)inputs;
#endif
    return "";
}

#ifndef _WIN32
namespace {
extern "C" void removeTemporariesAndEnd(int signal) {
    for (TemporarySlot& slot : temporaries)
        if (slot.used.load() && slot.path[0] != '\0') ::unlink(slot.path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
}  // namespace
#endif

void removeTemporariesOnSignals() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the caller's shell ignores (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
#endif
}

bool writeFileAtomic(const std::string& destination, std::string_view bytes, int* error) {
    const std::string path = writeTarget(destination);
    int err = nonRegularDestination(path);
    WriteFile file;
    if (err == 0) file = WriteFile::temporaryBeside(path, err);
    if (file.isOpen()) {
        std::string temp = file.path();
        err = file.write(bytes);
        if (err == 0) err = file.sync();
        int closed = file.close();
        if (err == 0) err = closed;
        if (err == 0) err = replaceFile(temp, path);
        if (err != 0) removeFile(temp);
    }
    if (err != 0 && error) *error = err;
    return err == 0;
}

bool appendToFile(const std::string& path, std::string_view bytes, int* error) {
    int err = 0;
    WriteFile file = WriteFile::append(path, err);
    if (file.isOpen()) {
        err = file.write(bytes);
        int closed = file.close();
        if (err == 0) err = closed;
    }
    if (err != 0 && error) *error = err;
    return err == 0;
}

bool writeTextFile(std::string_view text, const std::string& file, int mode, int* error) {
    int ignored = 0;
    int& err = error ? *error : ignored;
    switch (mode) {
        case 1:
            return writeFileAtomic(file, "", &err);
        case 2:
            return appendToFile(file, text, &err);
        case 10:
        case 11:
        case 12:
            break;
        default:
            err = EINVAL;
            return false;
    }
    if (!writeFileAtomic(file, "", &err)) return false;
    std::error_code ec;
    if (mode == 10) {
        namespace fs = std::filesystem;
        // Without write permission for anyone the file is read-only on POSIX; on Windows the standard library
        // maps this to the read-only attribute.
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        return true;
    }
#ifdef _WIN32
    if (!SetFileAttributesA(file.c_str(), mode == 11 ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM)) {
        err = static_cast<int>(GetLastError());
        return false;
    }
#endif
    // POSIX has no hidden or system attribute; the empty file is all there is to create.
    return true;
}

}  // namespace edi
