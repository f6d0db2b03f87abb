/*
 * Builds a long run of items in blocks and hands each block's text to the calling thread strictly
 * in item order. buildBlocksInOrder runs everything on the caller when one thread suffices;
 * otherwise a BlockRing lets workers claim block numbers from a shared counter and park finished
 * text in a small ring of slots, while the caller drains the slots in order and returns each
 * string for reuse. runInRanges instead splits the items into contiguous ranges and imposes no
 * order on results.
 */
#include "base/ordered_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace edi {

// hardware_concurrency reports 0 when it cannot tell; the clamp turns that into 1 and caps larger
// machines at 4.
unsigned blockThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 4u);
}

namespace {

// Blocks travel through a ring of slots: block b goes into slot b % slots, and only once block b - slots, the one
// before it in that slot, has been handed on (a later block waiting for the same slot never takes it first). Threads
// take blocks in increasing order, so the block the caller waits for is always being built or next to be.
class BlockRing {
  public:
    BlockRing(std::size_t count, std::size_t blockSize, unsigned threads)
        : count_(count), blockSize_(blockSize), blocks_((count + blockSize - 1) / blockSize), slots_(2 * threads) {
        // Slot i starts with turn i, so blocks 0 to slots - 1 may take their slots at once.
        for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].turn = i;
    }

    void work(const MakeBlockBuilder& make) {
        try {
            // A throw from make() is caught below just like a throw from build().
            std::unique_ptr<BlockBuilder> builder = make();
            for (;;) {
                // fetch_add gives each block number to exactly one thread, in increasing order.
                const std::size_t b = next_.fetch_add(1);
                if (b >= blocks_) return;
                Slot& slot = slots_[b % slots_.size()];
                std::string text;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stop_ || slot.turn == b; });
                    if (stop_) return;
                    // The string was handed back by deliver, so its capacity is reused from block
                    // to block.
                    text = std::move(slot.text);
                }
                text.clear();
                const std::size_t first = b * blockSize_;
                // Built outside the lock so threads build and the caller takes at the same time;
                // the last block may be short (count 10, blockSize 4: items 8 to 10).
                builder->build(first, std::min(count_, first + blockSize_), text);
                {
                    std::lock_guard lock(mutex_);
                    slot.text = std::move(text);
                    slot.ready = true;
                }
                changed_.notify_all();
            }
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                // Only the first exception is kept; stop_ wakes other workers so they return
                // instead of waiting for slots that will never turn.
                if (!error_) error_ = std::current_exception();
                stop_ = true;
            }
            changed_.notify_all();
        }
    }

    // Hands the blocks on in order; false when `take` stopped the work.
    bool deliver(const TakeBlock& take) {
        std::string text;
        for (std::size_t b = 0; b < blocks_; ++b) {
            Slot& slot = slots_[b % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return error_ || slot.ready; });
                // Returns true so the caller stops, joins and rethrows the error rather than
                // reporting a refused take.
                if (error_) return true;
                text = std::move(slot.text);
            }
            const bool going = take(std::min(count_, (b + 1) * blockSize_), text);
            {
                std::lock_guard lock(mutex_);
                slot.text = std::move(text);
                slot.ready = false;
                // Passes the slot to the block slots_.size() later, which may already be waiting
                // on it.
                slot.turn = b + slots_.size();
                if (!going) stop_ = true;
            }
            changed_.notify_all();
            if (!going) return false;
        }
        return true;
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

    std::exception_ptr error() const { return error_; }

  private:
    struct Slot {
        std::size_t turn = 0;  // the block that may take the slot next (ready: that block is built)
        bool ready = false;
        std::string text;
    };

    const std::size_t count_, blockSize_, blocks_;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::exception_ptr error_;
};

}  // namespace

bool buildBlocksInOrder(std::size_t count, std::size_t blockSize, unsigned threads, const MakeBlockBuilder& make,
                        const TakeBlock& take) {
    // No items: take is never called.
    if (count == 0) return true;
    blockSize = std::max<std::size_t>(blockSize, 1);
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    // Never more threads than blocks: 10 items in blocks of 4 make 3 blocks, so at most 3 threads.
    threads = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), blocks));
    if (threads == 1) {
        std::unique_ptr<BlockBuilder> builder = make();
        std::string text;
        for (std::size_t first = 0; first < count; first += blockSize) {
            const std::size_t last = std::min(count, first + blockSize);
            text.clear();
            builder->build(first, last, text);
            if (!take(last, text)) return false;
        }
        return true;
    }
    BlockRing ring(count, blockSize, threads);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    bool going = true;
    try {
        // If starting a thread throws, the threads already started are stopped and joined before
        // rethrowing, since destroying a joinable std::thread terminates the program.
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back([&ring, &make] { ring.work(make); });
        going = ring.deliver(take);
    } catch (...) {
        ring.stop();
        for (std::thread& t : pool) t.join();
        throw;
    }
    // Workers may still wait for slots after the last block or a refused take; stop wakes them so
    // join returns.
    ring.stop();
    for (std::thread& t : pool) t.join();
    if (ring.error()) std::rethrow_exception(ring.error());
    return going;
}

void runInRanges(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t first, std::size_t last)>& work) {
    threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1)));
    if (threads == 1) {
        work(0, count);
        return;
    }
    // per rounds up: 10 items on 4 threads give [0,3), [3,6), [6,9), [9,10); with 10 items on 6
    // threads the last range is empty.
    const std::size_t per = (count + threads - 1) / threads;
    // One entry per range, so each thread stores its exception without locking.
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    auto range = [&](unsigned t) {
        try {
            const std::size_t first = std::min(count, t * per);
            work(first, std::min(count, first + per));
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    for (unsigned t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(range, t);
        } catch (...) {
            range(t);  // no thread to be had: this range on the calling thread
        }
    }
    // The caller's range runs only after the other threads are started, so all ranges overlap in
    // time.
    range(0);
    for (std::thread& t : pool) t.join();
    // Every thread is joined before any exception is rethrown; the lowest-numbered range that
    // failed wins.
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace edi
