#pragma once
// What the file tools share: the X12 delimiters a tool reads a file with, a reader of a file in large blocks, and a
// copy that is written beside its destination and renamed over it only when complete. Only the standard library is
// used, so the tools build unchanged on every platform.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "x12/segment_store.h"

namespace edi::tools {

// The block the tools read and write a file in.
inline constexpr std::size_t kToolBlock = 1 << 20;

// How far into a file the tools look for its "ISA" (past a byte-order mark, blank lines or a few words).
inline constexpr std::size_t kIsaSearchBytes = 64 * 1024;

// The delimiters a tool reads an X12 file with: terminator, element and sub-element separator at their fixed places
// after the first "ISA" (any case) of the file's first kIsaSearchBytes bytes, or after the file's start when there
// is none; "~", "*" and ">" stand for the bytes the file is too short to hold.
x12::Delims toolDelims(const std::string& file);

// The delimiters of a file whose first bytes are `head` (the rule of toolDelims).
x12::Delims delimsOfHead(std::string_view head);

// A file open for reading in blocks. Closed when dropped.
class BlockReader {
  public:
    // Opens `path` for reading; a path that is not a regular file does not open (ENOENT, EISDIR or EINVAL).
    explicit BlockReader(const std::string& path);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // True while the file is open.
    bool isOpen() const { return file_ != nullptr; }
    // The errno of a failed open (0 when it opened).
    int openError() const { return openError_; }
    // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the file or after a failure.
    std::size_t read(char* buffer, std::size_t size);
    // The errno of a failed read (0 while none failed).
    int readError() const { return readError_; }

  private:
    std::FILE* file_ = nullptr;
    int openError_ = 0;
    int readError_ = 0;
};

// A new file written whole or not at all: the bytes go to a temporary file in the destination's folder, which
// commit() renames over the destination. Dropped without a commit, or after a failure, the temporary file is
// removed and the destination is as it was.
class AtomicCopy {
  public:
    // Creates the temporary file beside `target`.
    explicit AtomicCopy(std::string target);
    ~AtomicCopy();
    AtomicCopy(const AtomicCopy&) = delete;
    AtomicCopy& operator=(const AtomicCopy&) = delete;

    // True when the temporary file was created and nothing has failed since.
    bool ok() const { return file_ != nullptr && error_ == 0; }
    // The errno of the first failure (creating, writing or renaming); 0 while there is none.
    int error() const { return error_; }
    // The destination.
    const std::string& target() const { return target_; }
    // Appends `bytes`; false (with error()) when the write failed or an earlier step had.
    bool write(std::string_view bytes);
    // Closes the temporary file, cuts it to its first `keep` bytes when it is longer, and renames it over the
    // destination; false (with error()) when that failed.
    bool commit(std::uint64_t keep = UINT64_MAX);

  private:
    void discard();
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    int error_ = 0;
};

}  // namespace edi::tools
