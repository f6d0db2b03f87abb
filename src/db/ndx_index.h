#pragma once
// Index files in dBase III's own format (.ndx): a B-tree of 512-byte pages over the keys of one table, read and
// written here (no library of the system writes the format).
//
// Page 0 is the header; little-endian numbers:
//   bytes 0-3    page number of the root
//   bytes 4-7    number of pages in the file (the header included): the next free page
//   bytes 8-11   zero
//   bytes 12-13  key length (at most 100)
//   bytes 14-15  keys per page: (512 - 8) / entry size
//   bytes 16-17  key type: 0 character, 1 numeric (this program writes character keys only)
//   bytes 18-21  entry size: key length + 8, rounded up to a multiple of 4
//   byte  22     zero
//   byte  23     1 for a unique index, else 0
//   bytes 24-    the key expression ("SBSXT03K"), ended by a zero byte; the rest of the page is zero
// Every other page is a node:
//   bytes 0-3    number of keys n on the page
//   bytes 4-     n entries of entry size bytes each: the page number of the child on the left (0 on a leaf page),
//                the record number (1-based; 0 on an inner page) and the key, blank-padded to the key length
//   An inner page has n + 1 children: after its n entries a last entry holds only the page number of the rightmost
//   child. The key of an inner entry is the greatest key below its child, so a search follows the first entry whose
//   key is not below the key sought, or the rightmost child.
// Keys compare byte by byte. The writer builds the tree from the bottom from keys given in order: records with equal
// keys stay in the order they are given (the order of the records), pages are filled evenly and no inner page has
// fewer than two children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_handle.h"

namespace edi::db {

// Bytes of an index page.
inline constexpr std::size_t kNdxPage = 512;

// What an index file's header says.
struct NdxHeader {
    std::uint32_t root = 0;
    std::uint32_t pages = 0;
    std::uint16_t keyLength = 0;
    std::uint16_t keysPerPage = 0;
    std::uint16_t keyType = 0;
    std::uint32_t entrySize = 0;
    bool unique = false;
    std::string expression;
};

// The entry size and keys per page of keys of `keyLength` bytes.
std::uint32_t ndxEntrySize(int keyLength);
std::uint16_t ndxKeysPerPage(int keyLength);

// Writes an index file from entries given in key order.
class NdxWriter {
  public:
    ~NdxWriter();
    NdxWriter(const NdxWriter&) = delete;
    NdxWriter& operator=(const NdxWriter&) = delete;

    // Starts an index of exactly `count` entries with keys of `keyLength` bytes (1 to 100) and the expression
    // `expression`, in the existing empty file `path`; nullptr with the reason in `error`.
    static std::unique_ptr<NdxWriter> create(const std::string& path, int keyLength, std::string expression,
                                             std::uint64_t count, std::string& error);

    // Adds the next entry: `key` of any length (cut or blank-padded to the key length) and the record number
    // (1-based). Keys must come in order; false once the writer failed.
    bool add(std::string_view key, std::uint32_t record);
    // Writes the last pages and the header and puts the file on the disk; false with the reason in `error` (also
    // when fewer or more entries came than announced).
    bool finish(std::string& error);

  private:
    NdxWriter() = default;
    // One level of the tree being built: how many pages it has and how many entries (children) each takes.
    struct Level {
        std::uint64_t pages = 0, base = 0, extra = 0;  // page i takes base + (i < extra) entries
        std::uint64_t page = 0;                        // the page being filled
        std::uint64_t filled = 0;                      // entries on it
        std::string bytes;                             // its bytes
        std::string lastKey;                           // the greatest key below it so far
    };
    void addTo(std::size_t level, std::string_view key, std::uint32_t child, std::uint32_t record);
    std::uint32_t writePage(const std::string& bytes);
    bool flushPages();

    FileHandle file_;
    std::string path_;
    std::string expression_;
    std::size_t keyLength_ = 0;
    std::uint32_t entrySize_ = 0;
    std::uint16_t keysPerPage_ = 0;
    std::uint64_t count_ = 0, added_ = 0;
    std::vector<Level> levels_;
    std::uint32_t nextPage_ = 1;
    std::uint32_t root_ = 0;
    std::string out_;  // pages not yet written, from page outAt_
    std::uint64_t outAt_ = 1;
    std::string key_;      // the last key added, padded
    std::string scratch_;  // a key being padded
    int error_ = 0;
    std::string message_;
};

// An index file open for reading: walks its entries in key order, from the first or from a key.
class NdxReader {
  public:
    // Opens the index file `path`, whose keys must be `keyLength` bytes long; nullptr with the reason in `error`.
    static std::unique_ptr<NdxReader> open(const std::string& path, int keyLength, std::string& error);

    const NdxHeader& header() const { return header_; }
    // Places the walk before the first entry.
    bool rewind();
    // Places the walk before the first entry whose key is not below `key` (blank-padded to the key length).
    bool seek(std::string_view key);
    // The next entry of the walk: its record number and key; false at the end or when the file is damaged
    // (damaged() then tells).
    bool next(std::uint32_t& record, std::string_view* key = nullptr);
    // The reason the walk stopped early ("" when the file is sound so far).
    const std::string& damaged() const { return damaged_; }

  private:
    NdxReader() = default;
    // The bytes of page `page`, read through a block cache; nullptr (and damaged_) when it cannot be had.
    const unsigned char* page(std::uint32_t page);
    std::uint32_t keys(const unsigned char* p) const;
    std::uint32_t child(const unsigned char* p, std::uint32_t i) const;
    const unsigned char* entry(const unsigned char* p, std::uint32_t i) const { return p + 4 + i * header_.entrySize; }
    bool isLeaf(const unsigned char* p) const { return child(p, 0) == 0; }
    // Goes down from `page` to a leaf, following child `first` of each page (0: the leftmost; for a key, the first
    // entry not below it).
    bool descend(std::uint32_t page, const std::string* key);
    bool fail(std::string why);

    FileHandle file_;
    std::string path_;
    NdxHeader header_;
    std::uint64_t fileSize_ = 0;
    struct Step {
        std::uint32_t page;
        std::uint32_t at;
    };
    std::vector<Step> path_steps_;
    std::uint64_t visits_ = 0;
    std::string cache_;
    std::uint64_t cacheAt_ = 0;
    std::string damaged_;
};

}  // namespace edi::db
