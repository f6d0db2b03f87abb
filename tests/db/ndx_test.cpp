// The dBase III index files: what the writer builds is read back by the program's reader and by a walk of the tests'
// own over the raw pages, in key order with equal keys in record order; damaged files are reported, never followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "base/fileio.h"
#include "db/ndx_index.h"
#include "support/temp_dir.h"

namespace edi::db {
namespace {

using test::TempDir;

struct Entry {
    std::string key;  // padded
    std::uint32_t record;
};

// Writes an index of `entries` (sorted here by key, then record) and returns its path.
std::string writeIndex(const TempDir& dir, const std::string& name, int keyLength, std::vector<Entry> entries,
                       const std::string& expression = "SBSXT03K") {
    for (Entry& e : entries) {
        e.key.resize(static_cast<std::size_t>(keyLength), ' ');
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.record < b.record;
    });
    const std::string path = dir.write(name, "");
    std::string error;
    auto w = NdxWriter::create(path, keyLength, expression, entries.size(), error);
    EXPECT_TRUE(w) << error;
    for (const Entry& e : entries) EXPECT_TRUE(w->add(e.key, e.record));
    EXPECT_TRUE(w->finish(error)) << error;
    return path;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

// The tests' own walk of the raw pages: every entry in tree order, with the checks of the format's rules (an inner
// key is the greatest key below it, all leaves at one depth, no inner page with fewer than two children).
struct RawWalk {
    const std::string& bytes;
    std::uint32_t keyLength, entrySize;
    std::vector<Entry> entries;
    int leafDepth = -1;
    std::vector<std::string> problems;

    std::string walk(std::uint32_t page, int depth) {
        const std::size_t at = static_cast<std::size_t>(page) * 512;
        const std::uint32_t n = le32(bytes, at);
        const bool leaf = le32(bytes, at + 4) == 0;
        if (leaf) {
            if (leafDepth < 0) leafDepth = depth;
            if (leafDepth != depth) problems.push_back("leaves at different depths");
            std::string last;
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::size_t e = at + 4 + i * entrySize;
                entries.push_back({bytes.substr(e + 8, keyLength), le32(bytes, e + 4)});
                last = entries.back().key;
            }
            return last;
        }
        if (n < 1) problems.push_back("an inner page with one child");
        std::string greatest;
        for (std::uint32_t i = 0; i <= n; ++i) {
            const std::size_t e = at + 4 + i * entrySize;
            greatest = walk(le32(bytes, e), depth + 1);
            if (i < n && bytes.substr(e + 8, keyLength) != greatest)
                problems.push_back("an inner key that is not the greatest key below it");
        }
        return greatest;
    }
};

TEST(NdxIndex, WrittenIndexesReadBackInKeyOrderWithEqualKeysInRecordOrder) {
    TempDir dir;
    std::mt19937 rng(7);
    struct Case {
        int keyLength;
        std::size_t count;
        int distinct;  // keys drawn from this many values (many equal keys when small)
    };
    // Counts around the page boundaries (one page, one more than fits, a page of pages) and larger trees; keys of
    // the widths the tables use (8, 24, 48, 68, 100).
    const Case cases[] = {{48, 0, 1},  {48, 1, 1},    {48, 9, 3},     {48, 10, 3},     {48, 90, 1},
                          {48, 91, 5}, {24, 1000, 7}, {8, 5000, 400}, {100, 3000, 50}, {68, 20000, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("key length " + std::to_string(c.keyLength) + ", " + std::to_string(c.count) + " entries");
        std::vector<Entry> given;
        for (std::size_t i = 0; i < c.count; ++i) {
            std::string key = "K" + std::to_string(rng() % static_cast<unsigned>(c.distinct));
            given.push_back({key, static_cast<std::uint32_t>(i + 1)});
        }
        // Records arrive shuffled: the order of equal keys must follow the record numbers, not the arrival.
        std::shuffle(given.begin(), given.end(), rng);
        const std::string path = writeIndex(dir, "x.ndx", c.keyLength, given);
        std::vector<Entry> expected = given;
        for (Entry& e : expected) e.key.resize(static_cast<std::size_t>(c.keyLength), ' ');
        std::stable_sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.record < b.record;
        });

        const std::string bytes = TempDir::read(path);
        ASSERT_EQ(bytes.size() % 512, 0u);
        const std::uint32_t entrySize = le32(bytes, 18) & 0xFFFF;
        EXPECT_EQ(entrySize % 4, 0u);
        EXPECT_GE(entrySize, static_cast<std::uint32_t>(c.keyLength) + 8);
        EXPECT_EQ(le32(bytes, 4), bytes.size() / 512) << "the page count is the file's";
        EXPECT_EQ(static_cast<unsigned char>(bytes[12]) | (static_cast<unsigned char>(bytes[13]) << 8), c.keyLength);
        EXPECT_EQ(std::string(bytes.data() + 24), "SBSXT03K");
        RawWalk raw{bytes, static_cast<std::uint32_t>(c.keyLength), entrySize, {}, -1, {}};
        raw.walk(le32(bytes, 0), 0);
        EXPECT_TRUE(raw.problems.empty()) << raw.problems.front();
        ASSERT_EQ(raw.entries.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(raw.entries[i].key, expected[i].key) << i;
            ASSERT_EQ(raw.entries[i].record, expected[i].record) << i;
        }

        std::string error;
        auto reader = NdxReader::open(path, c.keyLength, error);
        ASSERT_TRUE(reader) << error;
        ASSERT_TRUE(reader->rewind());
        std::uint32_t record = 0;
        std::string_view key;
        for (const Entry& e : expected) {
            ASSERT_TRUE(reader->next(record, &key));
            ASSERT_EQ(key, e.key);
            ASSERT_EQ(record, e.record);
        }
        EXPECT_FALSE(reader->next(record));
        EXPECT_TRUE(reader->damaged().empty());

        // A seek finds the first of equal keys, wherever the run of them begins in the tree.
        if (!expected.empty()) {
            for (std::size_t probe : {std::size_t{0}, expected.size() / 3, expected.size() - 1}) {
                std::size_t first = probe;
                while (first > 0 && expected[first - 1].key == expected[probe].key) --first;
                ASSERT_TRUE(reader->seek(expected[probe].key));
                ASSERT_TRUE(reader->next(record, &key));
                EXPECT_EQ(record, expected[first].record);
            }
            // A key above every key leaves nothing to walk; one below every key gives the first entry.
            ASSERT_TRUE(reader->seek(std::string(static_cast<std::size_t>(c.keyLength), '\x7F')));
            EXPECT_FALSE(reader->next(record));
            ASSERT_TRUE(reader->seek(""));
            ASSERT_TRUE(reader->next(record));
            EXPECT_EQ(record, expected.front().record);
        }
    }
}

TEST(NdxIndex, TheWriterRefusesWhatWouldMakeAWrongIndex) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(NdxWriter::create(dir.write("long.ndx", ""), 101, "X", 1, error));
    auto w = NdxWriter::create(dir.write("order.ndx", ""), 8, "X", 3, error);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->add("B", 1));
    EXPECT_FALSE(w->add("A", 2)) << "keys out of order";
    EXPECT_FALSE(w->finish(error));
    EXPECT_NE(error.find("out of order"), std::string::npos) << error;

    auto few = NdxWriter::create(dir.write("few.ndx", ""), 8, "X", 3, error);
    ASSERT_TRUE(few);
    EXPECT_TRUE(few->add("A", 1));
    EXPECT_FALSE(few->finish(error)) << "fewer entries than announced";
}

TEST(NdxIndex, DamagedIndexesAreReportedAndNeverFollowed) {
    TempDir dir;
    std::vector<Entry> entries;
    for (std::uint32_t i = 1; i <= 400; ++i) entries.push_back({"NAME" + std::to_string(i % 37), i});
    const std::string good = writeIndex(dir, "good.ndx", 48, entries);
    const std::string bytes = TempDir::read(good);

    struct Damage {
        const char* what;
        std::string bytes;
        bool opens;  // the header still reads; the walk meets the damage
    };
    std::string loop = bytes;
    // The root's first child pointer made to point at the root itself.
    const std::uint32_t root = le32(bytes, 0);
    for (int i = 0; i < 4; ++i) loop[root * 512 + 4 + i] = bytes[i];
    std::string outside = bytes;
    outside[root * 512 + 4] = '\xFF';
    outside[root * 512 + 5] = '\xFF';
    std::string overfull = bytes;
    overfull[root * 512 + 1] = '\x7F';
    const Damage cases[] = {
        {"empty", "", false},
        {"not an index", std::string(2048, 'x'), false},
        {"cut short", bytes.substr(0, bytes.size() - 512), false},
        {"header only", bytes.substr(0, 512), false},
        {"a loop of pages", loop, true},
        {"a page outside the file", outside, true},
        {"a page with more keys than fit", overfull, true},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        const std::string path = dir.write("bad.ndx", d.bytes);
        std::string error;
        auto reader = NdxReader::open(path, 48, error);
        if (!d.opens) {
            EXPECT_FALSE(reader);
            EXPECT_NE(error.find("bad.ndx"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(reader) << error;
        std::uint32_t record = 0;
        std::size_t walked = 0;
        if (reader->rewind())
            while (reader->next(record) && walked <= entries.size()) ++walked;
        EXPECT_LE(walked, entries.size());
        EXPECT_NE(reader->damaged().find("is damaged"), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(NdxReader::open(good, 24, error)) << "keys of another length";
}

}  // namespace
}  // namespace edi::db
