/*
 * Checks buildBlocksInOrder, which cuts a run of items into blocks and builds their texts on
 * several threads with builders made by a factory. It hands each block's text and end index to a
 * take callback strictly in block order. A take that returns false stops the work with a false
 * result, and a builder's exception reaches the caller after only whole earlier blocks were taken.
 */
#include "base/ordered_blocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace edi {
namespace {

// Writes "<item>;" for each item, with an uneven amount of work so that the threads finish out of order.
class NumberBuilder : public BlockBuilder {
  public:
    // The default throwAt, the largest size_t, is never reached by an item index, so this builder
    // does not throw.
    explicit NumberBuilder(std::size_t throwAt = static_cast<std::size_t>(-1)) : throwAt_(throwAt) {}
    void build(std::size_t first, std::size_t last, std::string& out) override {
        // Each call must receive an empty string, even when the builder has built earlier blocks.
        EXPECT_TRUE(out.empty());
        for (std::size_t i = first; i < last; ++i) {
            if (i == throwAt_) throw std::runtime_error("item " + std::to_string(i));
            if (i % 7 == 0) std::this_thread::yield();
            out += std::to_string(i);
            out += ';';
        }
    }

  private:
    std::size_t throwAt_;
};

std::string expected(std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += std::to_string(i) + ";";
    return s;
}

TEST(OrderedBlocks, TextsArriveInItemOrderWhateverTheThreads) {
    struct Case {
        std::size_t count, block;
        unsigned threads;
    };
    for (const Case c : {Case{0, 4, 3}, Case{1, 4, 3}, Case{10, 3, 1}, Case{10, 3, 2}, Case{1000, 7, 3},
                         Case{1000, 1, 4}, Case{64, 64, 4}, Case{65, 64, 2}, Case{5000, 13, 8}}) {
        SCOPED_TRACE(std::to_string(c.count) + " items, blocks of " + std::to_string(c.block) + ", " +
                     std::to_string(c.threads) + " threads");
        std::atomic<int> builders{0};
        std::string all;
        std::vector<std::size_t> lasts;
        const bool done = buildBlocksInOrder(
            c.count, c.block, c.threads,
            [&] {
                ++builders;
                return std::make_unique<NumberBuilder>();
            },
            [&](std::size_t last, std::string& text) {
                all += text;
                lasts.push_back(last);
                return true;
            });
        EXPECT_TRUE(done);
        EXPECT_EQ(all, expected(c.count));
        // The factory runs at most once per thread.
        EXPECT_LE(builders.load(), static_cast<int>(c.threads));
        // The block count is the rounded-up quotient, so 65 items in blocks of 64 make two blocks,
        // ending at 64 and 65.
        const std::size_t blocks = (c.count + c.block - 1) / c.block;
        ASSERT_EQ(lasts.size(), blocks);
        for (std::size_t b = 0; b < blocks; ++b) EXPECT_EQ(lasts[b], std::min(c.count, (b + 1) * c.block));
    }
}

TEST(OrderedBlocks, AFailedTakeStopsTheWork) {
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        int takes = 0;
        const bool done = buildBlocksInOrder(
            10000, 10, threads, [] { return std::make_unique<NumberBuilder>(); },
            [&](std::size_t, std::string&) { return ++takes < 5; });
        EXPECT_FALSE(done);
        EXPECT_EQ(takes, 5);
    }
}

TEST(OrderedBlocks, ABuildersExceptionReachesTheCaller) {
    for (unsigned threads : {1u, 2u, 4u}) {
        SCOPED_TRACE(threads);
        std::string all;
        EXPECT_THROW(buildBlocksInOrder(
                         1000, 10, threads, [] { return std::make_unique<NumberBuilder>(537); },
                         [&](std::size_t, std::string& text) {
                             all += text;
                             return true;
                         }),
                     std::runtime_error);
        // What was handed on before the failure is whole blocks, in order.
        EXPECT_EQ(all, expected(all.empty() ? 0 : std::stoul(all.substr(all.rfind(';', all.size() - 2) + 1)) + 1));
        // Item 537 throws inside the block of items 530 to 539, so at most items 0 to 529 can have
        // been taken.
        EXPECT_LE(all.size(), expected(530).size());
    }
}

}  // namespace
}  // namespace edi
