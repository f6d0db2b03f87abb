#pragma once
// The entries of one index, collected while a table is written and handed out in key order with equal keys in
// record order. Consecutive records with the same key are kept as one run of records (the lines of one claim share
// their file, names and record key), and what memory cannot hold goes to a temporary file as sorted runs that are
// merged at the end, so a table of any size is indexed in a bounded amount of memory.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace edi::db {

class KeySorter {
  public:
    // A sorter of keys of `keyLength` bytes; keys compare as if blank-padded to that length.
    explicit KeySorter(std::size_t keyLength);
    ~KeySorter();
    KeySorter(const KeySorter&) = delete;
    KeySorter& operator=(const KeySorter&) = delete;

    // Adds the key of record `record`; records come in increasing order. The key may be longer (it is cut) or
    // carry trailing blanks.
    void add(std::string_view key, std::uint32_t record);
    // Bytes the sorter holds in memory.
    std::size_t memoryBytes() const { return arena_.capacity() + order_.capacity() * sizeof(std::uint32_t); }
    // Writes what memory holds as one sorted run to the temporary file: 0 or the errno of the failure.
    int spill();
    // Hands every entry to `out` in key order (equal keys in record order), each key blank-padded to the key
    // length; stops when `out` returns false. 0, or the errno of a failed read or write of the temporary file.
    int drain(const std::function<bool(std::string_view key, std::uint32_t record)>& out);
    // Entries added.
    std::uint64_t entries() const { return entries_; }

  private:
    // A group in the arena: first record (4 bytes), count (4), key length (2), key bytes.
    static constexpr std::size_t kGroupHead = 10;
    std::string_view keyAt(std::uint32_t offset) const;
    void sortGroups();

    std::size_t keyLength_;
    std::string arena_;
    std::vector<std::uint32_t> order_;  // offsets of the groups in arena_
    bool sorted_ = true;                // the groups came in key order
    std::uint32_t last_ = 0;            // offset of the last group, when there is one
    std::uint64_t entries_ = 0;
    std::FILE* spillFile_ = nullptr;
    struct Run {
        long long offset;
        long long bytes;
    };
    std::vector<Run> runs_;
    long long spilled_ = 0;
};

// Compares two keys as blank-padded texts.
int comparePadded(std::string_view a, std::string_view b);

}  // namespace edi::db
