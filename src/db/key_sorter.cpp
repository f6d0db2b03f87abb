/*
 * Collects (key, record number) pairs and hands them back in key order, comparing keys as if
 * blank-padded to keyLength_. Consecutive records with an equal key are stored as one group in a
 * byte arena, indexed by offsets in order_. When the arena would pass 1 GiB, its groups are sorted
 * and written as a run to a temporary file. drain either sorts the in-memory groups or merges
 * every run through a heap; all add calls come before drain.
 */
#include "db/key_sorter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace edi::db {

namespace {

// Native byte order through memcpy, so no alignment is needed; the spill file is written and read
// back by the same process.
void put32(char* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}
std::uint32_t get32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint16_t get16(const char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The arena is written out before its offsets could overflow, whatever the caller's memory budget.
constexpr std::size_t kArenaLimit = std::size_t{1} << 30;

// Bytes read at once from each run of the temporary file while merging.
constexpr std::size_t kRunBuffer = std::size_t{64} << 10;

}  // namespace

int comparePadded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned; n == 0 skips the call.
    if (int c = n ? std::memcmp(a.data(), b.data(), n) : 0) return c < 0 ? -1 : 1;
    // The longer text is compared with the blanks the shorter one is padded with.
    std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
    // For "AB" against "AB\t", the rest is "\t" with sign -1; '\t' is below a blank, so the result
    // is 1, as "AB " and "AB\t" would compare.
    const int sign = a.size() > n ? 1 : -1;
    for (char ch : rest)
        if (ch != ' ') return static_cast<unsigned char>(ch) < static_cast<unsigned char>(' ') ? -sign : sign;
    return 0;
}

KeySorter::KeySorter(std::size_t keyLength) : keyLength_(keyLength) {}

KeySorter::~KeySorter() {
    if (spillFile_) std::fclose(spillFile_);
}

std::string_view KeySorter::keyAt(std::uint32_t offset) const {
    const char* g = arena_.data() + offset;
    // A group's head holds its first record at 0, its record count at 4 and its key length at 8;
    // the key follows the head.
    return std::string_view(g + kGroupHead, get16(g + 8));
}

void KeySorter::add(std::string_view key, std::uint32_t record) {
    // Keys are cut to keyLength_ and lose trailing blanks; drain pads them back.
    key = key.substr(0, std::min(key.size(), keyLength_));
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    ++entries_;
    if (!order_.empty()) {
        char* g = arena_.data() + last_;
        const std::uint32_t first = get32(g), count = get32(g + 4);
        const std::string_view lastKey = keyAt(last_);
        // Records 7, 8 and 9 with key "X" become one group: first 7, count 3. order_ is empty
        // after a spill, so a group never reaches across one.
        if (first + count == record && lastKey == key) {
            put32(g + 4, count + 1);
            return;
        }
        // sorted_ stays true while keys arrive in order, letting sortGroups skip the sort.
        if (sorted_ && comparePadded(key, lastKey) < 0) sorted_ = false;
    }
    // Spill before appending, so the new group's offset fits.
    if (arena_.size() + kGroupHead + key.size() > kArenaLimit) spill();
    last_ = static_cast<std::uint32_t>(arena_.size());
    char head[kGroupHead];
    put32(head, record);
    put32(head + 4, 1);
    const auto length = static_cast<std::uint16_t>(key.size());
    std::memcpy(head + 8, &length, 2);
    arena_.append(head, kGroupHead);
    arena_.append(key);
    order_.push_back(last_);
}

void KeySorter::sortGroups() {
    if (sorted_) return;
    // Groups of equal keys stay in record order: each group's first record breaks the tie.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const int c = comparePadded(keyAt(a), keyAt(b));
        // Equal keys keep record order, broken on each group's first record.
        return c != 0 ? c < 0 : get32(arena_.data() + a) < get32(arena_.data() + b);
    });
    sorted_ = true;
}

int KeySorter::spill() {
    if (order_.empty()) return 0;
    if (!spillFile_) {
        spillFile_ = std::tmpfile();
        // errno or, when unset, EIO.
        if (!spillFile_) return errno ? errno : EIO;
    }
    sortGroups();
    // The run starts where the bytes spilled so far end.
    Run run{spilled_, 0};
    for (std::uint32_t offset : order_) {
        const std::size_t size = kGroupHead + get16(arena_.data() + offset + 8);
        if (std::fwrite(arena_.data() + offset, 1, size, spillFile_) != size) return errno ? errno : EIO;
        run.bytes += static_cast<long long>(size);
    }
    spilled_ += run.bytes;
    runs_.push_back(run);
    // The memory itself goes back (an assignment of an empty string keeps a string's buffer).
    std::string().swap(arena_);
    std::vector<std::uint32_t>().swap(order_);
    // An emptied arena counts as sorted.
    sorted_ = true;
    return 0;
}

int KeySorter::drain(const std::function<bool(std::string_view key, std::uint32_t record)>& out) {
    std::string padded;
    auto emit = [&](std::string_view key, std::uint32_t first, std::uint32_t count) {
        padded.assign(key);
        // The key is padded back to keyLength_ with blanks, and each record of the group is passed
        // on.
        padded.resize(keyLength_, ' ');
        for (std::uint32_t i = 0; i < count; ++i)
            if (!out(padded, first + i)) return false;
        return true;
    };
    // Without runs, everything is still in memory and is sorted there.
    if (runs_.empty()) {
        sortGroups();
        for (std::uint32_t offset : order_) {
            const char* g = arena_.data() + offset;
            if (!emit(keyAt(offset), get32(g), get32(g + 4))) break;
        }
        return 0;
    }
    // What is left in the arena becomes the last run, and the flush lets the same FILE read back
    // what was written.
    if (int e = spill()) return e;
    if (std::fflush(spillFile_) != 0) return errno ? errno : EIO;

    // Each run is read through a buffer of its own; the run whose next group has the smallest key (then the
    // smallest record) goes first.
    struct Reader {
        long long next, end;
        std::string buffer;
        std::size_t at = 0;
        std::string key;
        std::uint32_t first = 0, count = 0;
    };
    std::vector<Reader> readers;
    for (const Run& r : runs_) readers.push_back({r.offset, r.offset + r.bytes, {}, 0, {}, 0, 0});
    int error = 0;
    auto have = [&](Reader& r, std::size_t bytes) {
        if (r.buffer.size() - r.at >= bytes) return true;
        r.buffer.erase(0, r.at);
        r.at = 0;
        // Reads at least kRunBuffer bytes but never past the run's end; false once the run is used
        // up or a read failed.
        const long long want = std::min<long long>(static_cast<long long>(std::max(kRunBuffer, bytes)), r.end - r.next);
        if (want <= 0) return false;
        const std::size_t kept = r.buffer.size();
        r.buffer.resize(kept + static_cast<std::size_t>(want));
        if (fseeko(spillFile_, r.next, SEEK_SET) != 0 ||
            std::fread(r.buffer.data() + kept, 1, static_cast<std::size_t>(want), spillFile_) !=
                static_cast<std::size_t>(want)) {
            error = errno ? errno : EIO;
            return false;
        }
        r.next += want;
        return r.buffer.size() - r.at >= bytes;
    };
    auto advance = [&](Reader& r) {
        if (!have(r, kGroupHead)) return false;
        const char* g = r.buffer.data() + r.at;
        r.first = get32(g);
        r.count = get32(g + 4);
        const std::size_t length = get16(g + 8);
        if (!have(r, kGroupHead + length)) return false;
        r.key.assign(r.buffer.data() + r.at + kGroupHead, length);
        r.at += kGroupHead + length;
        return true;
    };
    // Used as std::heap's "less", so the heap's top is the smallest key, then the smallest first
    // record.
    auto later = [&](std::size_t a, std::size_t b) {
        int c = comparePadded(readers[a].key, readers[b].key);
        return c != 0 ? c > 0 : readers[a].first > readers[b].first;
    };
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (advance(readers[i])) heap.push_back(i);
    if (error) return error;
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Reader& r = readers[heap.back()];
        // A false from `out` ends the drain with 0.
        if (!emit(r.key, r.first, r.count)) return 0;
        if (advance(r))
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
        if (error) return error;
    }
    return 0;
}

}  // namespace edi::db
