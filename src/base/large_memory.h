#pragma once
// Memory for the large, long-lived arrays of a loaded file (its text and its segment rows). Large blocks come
// straight from the operating system in whole pages, asking for huge pages where the system offers them: a
// gigabyte file otherwise spends more time in page faults than in reading and splitting.
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace edi {

// Blocks at least this large are taken from the operating system; smaller ones from the heap.
inline constexpr std::size_t kLargeBlock = 1 << 20;

// Allocates `bytes` bytes (zero-filled when taken from the operating system); nullptr when out of memory.
void* allocateLarge(std::size_t bytes);
// Frees a block from allocateLarge of the same size.
void freeLarge(void* block, std::size_t bytes);

// A standard allocator over allocateLarge, for vectors that grow to millions of elements.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = allocateLarge(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) { freeLarge(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

// The bytes of a file held in memory, followed by eight zero bytes so that short fixed-width reads at any position
// stay inside the block.
class TextBuffer {
  public:
    static constexpr std::size_t kPadding = 8;
    TextBuffer() = default;
    // A buffer of `size` bytes whose contents the caller fills; false from ok() when memory ran out.
    explicit TextBuffer(std::size_t size) : capacity_(size + kPadding) {
        data_ = static_cast<char*>(allocateLarge(capacity_));
        if (!data_) {
            capacity_ = 0;
            failed_ = true;
            return;
        }
        size_ = size;
        std::memset(data_ + size_, 0, kPadding);
    }
    explicit TextBuffer(std::string_view text) : TextBuffer(text.size()) {
        if (data_) std::memcpy(data_, text.data(), text.size());
    }
    ~TextBuffer() {
        if (data_) freeLarge(data_, capacity_);
    }
    TextBuffer(TextBuffer&& o) noexcept : data_(o.data_), size_(o.size_), capacity_(o.capacity_), failed_(o.failed_) {
        o.data_ = nullptr;
        o.size_ = o.capacity_ = 0;
        o.failed_ = false;
    }
    TextBuffer& operator=(TextBuffer&& o) noexcept {
        if (this != &o) {
            if (data_) freeLarge(data_, capacity_);
            data_ = o.data_;
            size_ = o.size_;
            capacity_ = o.capacity_;
            failed_ = o.failed_;
            o.data_ = nullptr;
            o.size_ = o.capacity_ = 0;
            o.failed_ = false;
        }
        return *this;
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // False when the memory for the buffer could not be had.
    bool ok() const { return !failed_; }
    char* data() { return data_ ? data_ : empty_; }
    const char* data() const { return data_ ? data_ : empty_; }
    std::size_t size() const { return size_; }
    // Keeps only the first `size` bytes (a file that shrank while it was read).
    void truncate(std::size_t size) {
        if (size >= size_) return;
        size_ = size;
        std::memset(data_ + size_, 0, kPadding);
    }
    std::string_view view() const { return {data(), size_}; }
    std::size_t memoryBytes() const { return capacity_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
    char empty_[kPadding] = {};
};

}  // namespace edi
