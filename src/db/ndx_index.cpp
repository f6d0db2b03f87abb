/*
 * Reads and writes index B-trees of 512-byte pages in the layout described in the header.
 * NdxWriter::create fixes, from the entry count alone, how many pages each level gets and how many
 * entries each page takes. add then feeds each key into the leaf level; every full page is written
 * and its greatest key passed up as an entry of the level above, so pages reach the file children
 * first and the last page written is the root. finish writes the header on page 0 only after all
 * node pages. NdxReader keeps a stack of (page, position) steps from root to leaf: rewind or seek
 * builds it with descend, and next walks the leaves left to right, popping finished pages and
 * descending into the next child of their parent.
 */
#include "db/ndx_index.h"

#include <algorithm>
#include <cstring>

namespace edi::db {

namespace {

// Numbers in the file are little-endian: byte i holds bits 8i to 8i+7.
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
// The top byte is widened before its shift so that a byte of 0x80 or more is not shifted into the
// sign bit of an int.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Keeps what follows the last slash or backslash, so messages name the file without its directory;
// a path with neither comes back whole.
std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pages kept before they are written, and read at once by a reader.
constexpr std::size_t kPageBlock = 128;

}  // namespace

// Key plus 8 bytes of child and record numbers, rounded up to a multiple of 4: a 10-byte key gives
// (10 + 11) / 4 * 4 = 20, a 100-byte key 108.
std::uint32_t ndxEntrySize(int keyLength) {
    return (static_cast<std::uint32_t>(keyLength) + 8 + 3) / 4 * 4;
}

// The 504 bytes left after 8 are divided among whole entries: 504 / 20 = 25 keys for a 10-byte
// key, 504 / 108 = 4 for a 100-byte key.
std::uint16_t ndxKeysPerPage(int keyLength) {
    return static_cast<std::uint16_t>((kNdxPage - 8) / ndxEntrySize(keyLength));
}

// ---- writer

NdxWriter::~NdxWriter() = default;

std::unique_ptr<NdxWriter> NdxWriter::create(const std::string& path, int keyLength, std::string expression,
                                             std::uint64_t count, std::string& error) {
    // Counts above UINT32_MAX are refused because record and page numbers are stored in 4 bytes.
    if (keyLength < 1 || keyLength > 100 || count > UINT32_MAX) {
        error = "The index " + fileName(path) + " cannot hold keys of " + std::to_string(keyLength) + " bytes.";
        return nullptr;
    }
    std::unique_ptr<NdxWriter> w(new NdxWriter);
    int e = 0;
    w->file_ = FileHandle::open(path, FileHandle::Mode::ReadWrite, e);
    if (!w->file_.isOpen()) {
        error = "The index " + fileName(path) + " could not be created: " + std::strerror(e);
        return nullptr;
    }
    w->path_ = path;
    w->expression_ = std::move(expression);
    w->keyLength_ = static_cast<std::size_t>(keyLength);
    w->entrySize_ = ndxEntrySize(keyLength);
    w->keysPerPage_ = ndxKeysPerPage(keyLength);
    w->count_ = count;
    // The shape of the tree is fixed by the number of entries: each level's pages share its entries evenly, so the
    // last page of a level is never left with a single child.
    const std::uint64_t perLeaf = w->keysPerPage_, perInner = w->keysPerPage_ + 1u;
    Level leaves;
    // Example with 25 keys per page and 52 entries: 3 leaves, base 17 and extra 1, so the leaves
    // take 18, 17 and 17; one inner page then takes all 3 leaves as children and the loop stops.
    // With no entries there is still one leaf, of base 0.
    leaves.pages = std::max<std::uint64_t>(1, (count + perLeaf - 1) / perLeaf);
    leaves.base = count / leaves.pages;
    leaves.extra = count % leaves.pages;
    w->levels_.push_back(leaves);
    // Levels are added until one holds all its children on a single page, so the last level always
    // has exactly one page: the root.
    for (std::uint64_t children = leaves.pages; children > 1;) {
        Level inner;
        inner.pages = (children + perInner - 1) / perInner;
        inner.base = children / inner.pages;
        inner.extra = children % inner.pages;
        w->levels_.push_back(inner);
        children = inner.pages;
    }
    w->key_.assign(w->keyLength_, '\0');
    return w;
}

// Pages get numbers in the order they are handed in, from 1 (page 0 is the header), and are
// buffered until 128 pages gather; since out_ always starts at page outAt_, the number returned is
// the page's place in the file.
std::uint32_t NdxWriter::writePage(const std::string& bytes) {
    out_ += bytes;
    if (out_.size() >= kPageBlock * kNdxPage) flushPages();
    return nextPage_++;
}

// After a failure the errno stays in error_ and nothing more is written, so the first failure is
// the one reported.
bool NdxWriter::flushPages() {
    if (out_.empty() || error_) return !error_;
    error_ = file_.writeAt(outAt_ * kNdxPage, out_);
    outAt_ += out_.size() / kNdxPage;
    out_.clear();
    return !error_;
}

void NdxWriter::addTo(std::size_t level, std::string_view key, std::uint32_t child, std::uint32_t record) {
    Level& l = levels_[level];
    // A page is zeroed when its first entry comes, which leaves the unused tail of every page
    // zero.
    if (l.filled == 0) l.bytes.assign(kNdxPage, '\0');
    // Page i of the level takes base + 1 entries while i < extra, else base.
    const std::uint64_t wanted = l.base + (l.page < l.extra ? 1 : 0);
    // An inner page's last child is the page's rightmost pointer: a page number after its keys, without a key.
    const bool inner = level > 0;
    // For an inner page of 3 children, entries 0 and 1 get child, record 0 and key, and the third
    // gets only its child number, so the page counts 2 keys.
    const bool rightmost = inner && l.filled + 1 == wanted;
    char* e = l.bytes.data() + 4 + l.filled * entrySize_;
    put32(e, child);
    if (!rightmost) {
        put32(e + 4, record);
        // Copies exactly keyLength_ bytes: add passes the padded key_, and upper levels receive
        // lastKey, already cut to that length.
        std::memcpy(e + 8, key.data(), keyLength_);
    }
    // Keys arrive in ascending order, so the last one seen is the greatest below the page.
    l.lastKey.assign(key.substr(0, keyLength_));
    ++l.filled;
    if (l.filled < wanted) return;
    put32(l.bytes.data(), static_cast<std::uint32_t>(inner ? l.filled - 1 : l.filled));
    const std::uint32_t written = writePage(l.bytes);
    ++l.page;
    l.filled = 0;
    // A full page becomes one entry of the level above, with its page number as child, record 0
    // and its greatest key; pages are thus written after all their children.
    if (level + 1 < levels_.size()) {
        const std::string greatest = l.lastKey;
        addTo(level + 1, greatest, written, 0);
    } else {
        root_ = written;
    }
}

bool NdxWriter::add(std::string_view key, std::uint32_t record) {
    // Once a write failure or an order error is recorded every later add is refused, and finish
    // reports the message.
    if (error_ || !message_.empty()) return false;
    if (added_ >= count_) {
        message_ = "more entries than the table has records";
        return false;
    }
    // Keys of the key length (as the sorter hands them out) are taken as they are; others are cut or padded.
    std::string_view padded = key;
    if (key.size() != keyLength_) {
        scratch_.assign(key.substr(0, std::min(key.size(), keyLength_)));
        scratch_.resize(keyLength_, ' ');
        padded = scratch_;
    }
    // memcmp compares bytes as unsigned; equal keys pass, so records with the same key keep the
    // order they are given in.
    if (added_ > 0 && std::memcmp(padded.data(), key_.data(), keyLength_) < 0) {
        message_ = "the keys came out of order";
        return false;
    }
    key_.assign(padded);
    ++added_;
    addTo(0, key_, 0, record);
    return !error_;
}

bool NdxWriter::finish(std::string& error) {
    const std::string name = fileName(path_);
    if (message_.empty() && added_ != count_)
        message_ = std::to_string(added_) + " entries for " + std::to_string(count_) + " records";
    if (!message_.empty()) {
        error = "The index " + name + " could not be built: " + message_ + ".";
        return false;
    }
    // With no entries no page was written; one zeroed page, read as a leaf with 0 keys, becomes
    // the root so the header points at a real page.
    if (count_ == 0) {
        std::string empty(kNdxPage, '\0');
        root_ = writePage(empty);
    }
    flushPages();
    std::string head(kNdxPage, '\0');
    put32(head.data(), root_);
    // nextPage_ is one past the last page handed out, so it counts the header page too.
    put32(head.data() + 4, nextPage_);
    put16(head.data() + 12, static_cast<std::uint16_t>(keyLength_));
    put16(head.data() + 14, keysPerPage_);
    put16(head.data() + 16, 0);
    put32(head.data() + 18, entrySize_);
    // At most 487 bytes of the expression are copied, so at least the page's last byte stays zero
    // to end it; byte 23, the unique flag, stays 0.
    std::memcpy(head.data() + 24, expression_.data(), std::min<std::size_t>(expression_.size(), kNdxPage - 25));
    if (!error_) error_ = file_.writeAt(0, head);
    if (!error_) error_ = file_.sync();
    // The file is closed even after a failure; a close error is reported only when nothing failed
    // earlier.
    int closed = file_.close();
    if (!error_) error_ = closed;
    if (error_) {
        error = "The index " + name + " could not be written: " + std::strerror(error_);
        return false;
    }
    return true;
}

// ---- reader

std::unique_ptr<NdxReader> NdxReader::open(const std::string& path, int keyLength, std::string& error) {
    const std::string name = fileName(path);
    std::unique_ptr<NdxReader> r(new NdxReader);
    int e = 0;
    r->file_ = FileHandle::open(path, FileHandle::Mode::Read, e);
    if (!r->file_.isOpen()) {
        error = "The index " + name + " cannot be opened: " + std::strerror(e);
        return nullptr;
    }
    r->path_ = path;
    r->fileSize_ = r->file_.size(e);
    unsigned char head[kNdxPage] = {};
    // A short read still fills the fields it covers; the checks below then reject any header
    // shorter than a page.
    long long got = r->file_.readAt(0, reinterpret_cast<char*>(head), kNdxPage, e);
    NdxHeader& h = r->header_;
    if (got >= 24) {
        h.root = get32(head);
        h.pages = get32(head + 4);
        h.keyLength = get16(head + 12);
        h.keysPerPage = get16(head + 14);
        h.keyType = get16(head + 16);
        h.entrySize = get32(head + 18);
        h.unique = head[23] != 0;
        const char* expr = reinterpret_cast<const char*>(head + 24);
        // The expression ends at its first zero byte or at the end of what was read.
        h.expression.assign(expr, strnlen(expr, static_cast<std::size_t>(std::max<long long>(got - 24, 0))));
    }
    const std::string damaged = "The index " + name + " is damaged";
    if (got < 0) {
        error = "The index " + name + " cannot be read: " + std::strerror(e);
        return nullptr;
    }
    // Only character keys are accepted; an entry must hold child, record and key, and one entry
    // must fit beside the 4-byte key count and a 4-byte rightmost child number.
    if (got < static_cast<long long>(kNdxPage) || h.keyLength == 0 || h.keyType != 0 ||
        h.entrySize < h.keyLength + 8u || h.entrySize + 8 > kNdxPage) {
        error = damaged + " (its header is not that of a dBase index of character keys).";
        return nullptr;
    }
    // A keyLength of 0 or below skips this check.
    if (keyLength > 0 && h.keyLength != keyLength) {
        error = damaged + " (its keys are " + std::to_string(h.keyLength) + " bytes long, not " +
                std::to_string(keyLength) + ").";
        return nullptr;
    }
    // Page 0 is the header, so the root must lie in 1 to pages - 1, and the file must be at least
    // as long as its page count says.
    if (h.root == 0 || h.root >= h.pages || static_cast<std::uint64_t>(h.pages) * kNdxPage > r->fileSize_) {
        error = damaged + " (it is cut short, or its root page is not in it).";
        return nullptr;
    }
    return r;
}

// Only the first reason is kept; clearing the path ends the walk, and rewind and seek refuse to
// start again while damaged_ is set.
bool NdxReader::fail(std::string why) {
    if (damaged_.empty()) damaged_ = "The index " + fileName(path_) + " is damaged (" + why + ").";
    path_steps_.clear();
    return false;
}

const unsigned char* NdxReader::page(std::uint32_t number) {
    if (number == 0 || number >= header_.pages) {
        fail("a page number points outside the file");
        return nullptr;
    }
    const std::uint64_t at = static_cast<std::uint64_t>(number) * kNdxPage;
    // A page outside the cached block reloads the aligned 128-page block holding it: page 300, at
    // byte 153600, loads the block from byte 131072, pages 256 to 383. A read that ends early
    // shrinks the cache to what came, so the last block of a file may be short.
    if (at < cacheAt_ || at + kNdxPage > cacheAt_ + cache_.size()) {
        const std::uint64_t block = at / (kPageBlock * kNdxPage) * (kPageBlock * kNdxPage);
        cache_.resize(kPageBlock * kNdxPage);
        int e = 0;
        long long got = file_.readAt(block, cache_.data(), cache_.size(), e);
        cache_.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        cacheAt_ = block;
        if (at + kNdxPage > cacheAt_ + cache_.size()) {
            fail(got < 0 ? std::string(std::strerror(e)) : "it ends within a page");
            return nullptr;
        }
    }
    // The pointer points into cache_ and stays usable only until a later call loads another block.
    return reinterpret_cast<const unsigned char*>(cache_.data()) + (at - cacheAt_);
}

std::uint32_t NdxReader::keys(const unsigned char* p) const {
    return get32(p);
}

std::uint32_t NdxReader::child(const unsigned char* p, std::uint32_t i) const {
    return get32(entry(p, i));
}

bool NdxReader::descend(std::uint32_t number, const std::string* key) {
    for (;;) {
        // Every page is visited at most once per walk of a sound tree; more visits mean a loop in the pointers.
        if (++visits_ > 2ull * header_.pages + 2 || path_steps_.size() > 64) return fail("its pages form a loop");
        const unsigned char* p = page(number);
        if (!p) return false;
        const std::uint32_t n = keys(p);
        const bool leaf = isLeaf(p);
        // An inner page needs 4 more bytes than its n entries for the number of its rightmost
        // child.
        if (4 + static_cast<std::uint64_t>(n) * header_.entrySize + (leaf ? 0 : 4) > kNdxPage)
            return fail("a page holds more keys than fit");
        // Linear scan: at becomes the first entry whose key is not below the sought key, or n when
        // all are below, which on an inner page is the rightmost child and on a leaf leaves the
        // step past its end for next to move on.
        std::uint32_t at = 0;
        if (key) {
            while (at < n && std::memcmp(entry(p, at) + 8, key->data(), header_.keyLength) < 0) ++at;
        }
        // On a leaf the step holds the next entry to hand out; on an inner page, the child being
        // walked.
        path_steps_.push_back({number, at});
        if (leaf) return true;
        number = child(p, at);
    }
}

bool NdxReader::rewind() {
    path_steps_.clear();
    // visits_ counts pages over the whole walk, including the descents next makes, and is reset
    // only by rewind and seek.
    visits_ = 0;
    if (!damaged_.empty()) return false;
    return descend(header_.root, nullptr);
}

bool NdxReader::seek(std::string_view key) {
    path_steps_.clear();
    visits_ = 0;
    if (!damaged_.empty()) return false;
    // The key is cut or blank-padded to the index key length, as the writer stored it.
    std::string padded(key.substr(0, std::min<std::size_t>(key.size(), header_.keyLength)));
    padded.resize(header_.keyLength, ' ');
    return descend(header_.root, &padded);
}

bool NdxReader::next(std::uint32_t& record, std::string_view* key) {
    while (!path_steps_.empty()) {
        const std::size_t top = path_steps_.size() - 1;
        const unsigned char* p = page(path_steps_[top].page);
        if (!p) return false;
        const std::uint32_t n = keys(p);
        if (isLeaf(p)) {
            if (path_steps_[top].at < n) {
                // The record number follows the 4-byte child number; the key view points into the
                // page cache and stays valid only until another block is read.
                const unsigned char* e = entry(p, path_steps_[top].at++);
                record = get32(e + 4);
                if (key) *key = std::string_view(reinterpret_cast<const char*>(e + 8), header_.keyLength);
                return true;
            }
            path_steps_.pop_back();
            continue;
        }
        // The subtree of the inner page's current child is done: on to its next child.
        if (++path_steps_[top].at <= n) {
            // Children run from 0 to n, n being the rightmost; child() is read before descend can
            // load another block, so the stale p is never used afterwards.
            if (!descend(child(p, path_steps_[top].at), nullptr)) return false;
            continue;
        }
        path_steps_.pop_back();
    }
    // An empty stack means the walk is past the last entry, or was emptied by a failure.
    return false;
}

}  // namespace edi::db
