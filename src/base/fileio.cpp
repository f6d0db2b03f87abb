#include "base/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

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
int osOpenRead(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

// Opens `path` for reading only when it is a regular file; otherwise returns -1 with errno set.
int openRegular(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        errno = ENOENT;
        return -1;
    }
    if (std::filesystem::is_directory(st)) {
        errno = EISDIR;
        return -1;
    }
    if (!std::filesystem::is_regular_file(st)) {
        errno = EINVAL;
        return -1;
    }
    return osOpenRead(path);
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        long long put = osWrite(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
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

FileBuffer readWholeFileBuffer(const std::string& path, std::size_t blockSize) {
    FileBuffer result;
    if (!isRegularFile(path)) return result;
    result.found = true;
    std::uint64_t size = fileSize(path);
    int fd = openRegular(path);
    if (fd < 0) {
        result.openError = errno;
        return result;
    }
    result.bytes = TextBuffer(static_cast<std::size_t>(size));
    if (!result.bytes.ok()) {
        result.readError = ENOMEM;
        osClose(fd);
        return result;
    }
    std::size_t done = 0;
    while (done < size) {
        std::size_t want = std::min<std::uint64_t>(blockSize, size - done);
        long long got = osRead(fd, result.bytes.data() + done, want);
        if (got < 0) {
            result.readError = errno;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    result.bytes.truncate(done);
    osClose(fd);
    return result;
}

FileBytes readWholeFile(const std::string& path, std::size_t blockSize) {
    FileBuffer buffer = readWholeFileBuffer(path, blockSize);
    FileBytes result;
    result.bytes.assign(buffer.bytes.data(), buffer.bytes.size());
    result.found = buffer.found;
    result.openError = buffer.openError;
    result.readError = buffer.readError;
    return result;
}

int readBlocks(const std::string& path, std::size_t blockSize, void (*sink)(void*, const char*, std::size_t),
               void* context) {
    // A small file needs no block-sized buffer.
    std::size_t bufferSize = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, fileSize(path) + 1));
    int fd = openRegular(path);
    if (fd < 0) return errno;
    std::string buffer(std::max<std::size_t>(bufferSize, 1), '\0');
    blockSize = buffer.size();
    int error = 0;
    for (;;) {
        long long got = osRead(fd, buffer.data(), blockSize);
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        sink(context, buffer.data(), static_cast<std::size_t>(got));
    }
    osClose(fd);
    return error;
}

ReadAtResult readAt(const std::string& path, std::uint64_t offset, std::size_t count, std::string& out) {
    out.clear();
    int fd = openRegular(path);
    if (fd < 0) return {ReadStep::Open, errno};
    ReadAtResult result;
    if (osSeek(fd, static_cast<long long>(offset)) < 0) {
        result = {ReadStep::Seek, errno};
    } else {
        out.resize(count);
        long long got = osRead(fd, out.data(), count);
        if (got < 0) {
            result = {ReadStep::Read, errno};
            got = 0;
        }
        out.resize(static_cast<std::size_t>(got));
    }
    osClose(fd);
    return result;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, int* error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.parent_path();
    static std::mt19937_64 rng{std::random_device{}()};
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        std::string name(1, '.');
        name += target.filename().string();
        name += '.';
        name += std::to_string(rng() % 1000000000ULL);
        name += ".tmp";
        temp = folder / name;
        fd = osOpenWrite(temp.string(), false);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    bool ok = writeAll(fd, bytes) && osSync(fd) == 0;
    int saved = errno;
    if (osClose(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    std::error_code ec;
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            saved = ec.value();
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        if (error) *error = saved;
    }
    return ok;
}

bool appendToFile(const std::string& path, std::string_view bytes, int* error) {
    int fd = osOpenWrite(path, true);
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    bool ok = writeAll(fd, bytes);
    int saved = errno;
    if (osClose(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok && error) *error = saved;
    return ok;
}

bool text_file_write(std::string_view text, const std::string& file, int mode, int* error) {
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
