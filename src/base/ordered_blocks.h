#pragma once
// Work over many independent items on several threads. Long outputs built item by item (a report of every claim, an
// export of every remittance) whose items can be built independently: the items are cut into blocks, the blocks are
// built on several threads, each thread with a builder of its own (its own caches over the shared, read-only store),
// and the texts are handed on in item order. Only a few blocks are held at any time, so memory does not grow with the
// output.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace edi {

// Builds the text of items [first, last) into `out` (appended; `out` arrives empty).
class BlockBuilder {
  public:
    virtual ~BlockBuilder() = default;
    virtual void build(std::size_t first, std::size_t last, std::string& out) = 0;
};

// Makes one builder; called once on each thread that builds blocks.
using MakeBlockBuilder = std::function<std::unique_ptr<BlockBuilder>()>;
// Takes the text of the items before `last`, in order; false stops the work (a failed sink).
using TakeBlock = std::function<bool(std::size_t last, std::string& text)>;

// The threads worth using for block building on this machine (at least 1, at most 4).
unsigned blockThreads();

// Builds items [0, count) in blocks of `blockSize` on `threads` threads (1: on the calling thread alone, in order)
// and hands each block's text to `take` on the calling thread, in item order. Returns false when `take` stopped the
// work. An exception of a builder stops the work and reaches the caller.
bool buildBlocksInOrder(std::size_t count, std::size_t blockSize, unsigned threads, const MakeBlockBuilder& make,
                        const TakeBlock& take);

// Runs `work` over [0, count) cut into `threads` contiguous ranges, one per thread (the calling thread takes the
// first), and returns when all are done. An exception of one reaches the caller.
void runInRanges(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t first, std::size_t last)>& work);

}  // namespace edi
