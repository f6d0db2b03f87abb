/*
 * Finds a file's X12 delimiters, reads files in blocks, and writes copies that replace their
 * destination only when complete. Delimiters come from fixed offsets after the first "ISA" in the
 * file's first kIsaSearchBytes. BlockReader keeps the first read errno, and every read after it
 * returns 0. AtomicCopy writes to an exclusively created temporary file in the destination's
 * folder. commit() closes it, optionally truncates it, then renames it, and any failure removes
 * the temporary file.
 */
#include "tools/file_pass.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include "base/text.h"

namespace edi::tools {

namespace fs = std::filesystem;

// In a fixed-length ISA, byte 103 is the element separator before ISA16, byte 104 is ISA16 itself
// and byte 105 is the terminator.
x12::Delims delimsOfHead(std::string_view head) {
    std::size_t isa = findNoCase(head, "ISA");
    if (isa == std::string_view::npos) isa = 0;
    // A head too short for an offset gets the default; for example, a 100-byte head with ISA at 0
    // gets "~", "*" and ">".
    auto at = [&](std::size_t offset, char fallback) {
        return isa + offset < head.size() ? head[isa + offset] : fallback;
    };
    x12::Delims d;
    d.term = at(105, '~');
    d.elem = at(103, '*');
    d.sub = at(104, '>');
    return d;
}

x12::Delims toolDelims(const std::string& file) {
    std::string head(kIsaSearchBytes, '\0');
    BlockReader in(file);
    std::size_t got = 0;
    // Reads may return fewer bytes than asked, so it loops until the head is full, the file ends
    // or a read fails; a file that does not open gives an empty head and the defaults.
    while (in.isOpen() && got < head.size()) {
        std::size_t n = in.read(head.data() + got, head.size() - got);
        if (n == 0) break;
        got += n;
    }
    head.resize(got);
    return delimsOfHead(head);
}

BlockReader::BlockReader(const std::string& path) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        openError_ = ENOENT;
        return;
    }
    if (!fs::is_regular_file(st)) {
        openError_ = fs::is_directory(st) ? EISDIR : EINVAL;
        return;
    }
    // errno is cleared first so a failed fopen that sets no errno is reported as EIO.
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        openError_ = errno ? errno : EIO;
        return;
    }
    // The caller's blocks are the buffer: no second copy through the library's own.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

BlockReader::~BlockReader() {
    if (file_) std::fclose(file_);
}

std::size_t BlockReader::read(char* buffer, std::size_t size) {
    if (!file_ || readError_ != 0) return 0;
    errno = 0;
    std::size_t got = std::fread(buffer, 1, size, file_);
    // A short read without ferror is the end of the file and records nothing.
    if (got < size && std::ferror(file_)) readError_ = errno ? errno : EIO;
    return got;
}

AtomicCopy::AtomicCopy(std::string target) : target_(std::move(target)) {
    static std::mt19937_64 rng{std::random_device{}()};
    fs::path dest(target_);
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        std::string name = ".";
        name += dest.filename().string();
        name += '.';
        name += std::to_string(rng() % 1000000000ULL);
        name += ".tmp";
        temp_ = (dest.parent_path() / name).string();
        errno = 0;
        // "x": a new file only, never one that happens to have the same name.
        file_ = std::fopen(temp_.c_str(), "wbx");
        // Only a name clash tries again with a new random name, up to 16 times; any other error
        // stops at once.
        if (!file_ && errno != EEXIST) break;
    }
    if (!file_) {
        error_ = errno ? errno : EIO;
        // An empty temp_ makes discard() remove nothing.
        temp_.clear();
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

AtomicCopy::~AtomicCopy() {
    discard();
}

void AtomicCopy::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove(temp_, ec);
        temp_.clear();
    }
}

bool AtomicCopy::write(std::string_view bytes) {
    if (!ok()) return false;
    if (bytes.empty()) return true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = errno ? errno : EIO;
        // The temporary file goes at once; later write or commit calls fail on ok().
        discard();
        return false;
    }
    written_ += bytes.size();
    return true;
}

bool AtomicCopy::commit(std::uint64_t keep) {
    if (!ok()) {
        discard();
        return false;
    }
    errno = 0;
    int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = errno ? errno : EIO;
        discard();
        return false;
    }
    std::error_code ec;
    // The default keep never truncates; with 1000 bytes written and keep 900, the last 100 are
    // cut.
    if (keep < written_) fs::resize_file(temp_, keep, ec);
    if (!ec) fs::rename(temp_, target_, ec);
    if (ec) {
        error_ = ec.value();
        discard();
        return false;
    }
    // Cleared so the destructor's discard() does not remove the file now at the target.
    temp_.clear();
    return true;
}

}  // namespace edi::tools
