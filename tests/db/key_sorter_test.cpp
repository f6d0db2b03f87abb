// The sorter of index entries: keys in order with equal keys in record order, whether everything fits in memory or
// runs were written to disk and merged.
#include "db/key_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace edi::db {
namespace {

// comparePadded treats the shorter key as filled out with blanks and returns -1, 0 or 1. So "A"
// against "A\x01" compares the padding blank (0x20) with 0x01 and gives 1.
TEST(KeySorter, PaddedComparisonIsTheComparisonOfBlankPaddedKeys) {
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {"A", "A", 0},  {"A", "A  ", 0},   {"A", "B", -1},
        {"AB", "A", 1}, {"A", "A\x01", 1},                    // a byte below the blank sorts before the padding
        {"", "", 0},    {"", " ", 0},      {"\xE9", "z", 1},  // bytes compare unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(comparePadded(c.a, c.b), c.expected);
        // Swapping the arguments negates the result in every case.
        EXPECT_EQ(comparePadded(c.b, c.a), -c.expected);
    }
}

TEST(KeySorter, EntriesComeOutInKeyOrderWithEqualKeysInRecordOrder) {
    std::mt19937 rng(11);
    struct Case {
        const char* what;
        std::size_t count;
        int distinct;
        std::size_t spillEvery;  // 0: never
        bool runs;               // consecutive records share their key (the lines of one claim)
    };
    const Case cases[] = {
        {"in memory", 5000, 300, 0, false},
        {"spilled in many runs", 20000, 500, 997, false},
        {"spilled, long runs of one key", 20000, 40, 1500, true},
        {"all keys empty", 3000, 1, 700, true},
        {"already in order", 4000, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeySorter sorter(24);
        std::vector<std::pair<std::string, std::uint32_t>> expected;
        std::string key;
        for (std::size_t i = 0; i < c.count; ++i) {
            // With no distinct count, keys are i/3 zero-filled to eight digits, so entries arrive
            // already sorted, three records per key.
            if (c.distinct == 0) {
                key = std::to_string(i / 3);
                key.insert(0, 8 - key.size(), '0');
            } else if (!c.runs || rng() % 4 == 0) {
                key = c.distinct == 1 ? "" : "NAME " + std::to_string(rng() % static_cast<unsigned>(c.distinct));
            }
            const auto record = static_cast<std::uint32_t>(i + 1);
            // Trailing blanks on the added key make no difference: the drained key is the key
            // blank-padded to the sorter's width of 24.
            sorter.add(key + "   ", record);
            std::string padded = key;
            padded.resize(24, ' ');
            expected.emplace_back(padded, record);
            // A spill returns 0 on success.
            if (c.spillEvery && (i + 1) % c.spillEvery == 0) {
                ASSERT_EQ(sorter.spill(), 0);
                EXPECT_LT(sorter.memoryBytes(), 64u) << "a spill gives its memory back";
            }
        }
        // Records are added in increasing order, so a stable sort by key alone puts equal keys in
        // record order, the order the sorter must keep.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, std::uint32_t>> got;
        ASSERT_EQ(sorter.drain([&](std::string_view k, std::uint32_t r) {
            got.emplace_back(std::string(k), r);
            return true;
        }),
                  0);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        // entries() counts every added entry, spilled ones included.
        EXPECT_EQ(sorter.entries(), c.count);
    }
}

}  // namespace
}  // namespace edi::db
