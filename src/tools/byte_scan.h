#pragma once
// Finding the few bytes a file tool acts on (segment terminators, control characters) 64 bytes at a time: a chunk
// of a block gives a mask with bit i set for each byte i wanted, and a pass visits the set bits instead of every
// byte or a search call per segment. Vector instructions where the compiler offers them, plain code elsewhere.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace edi::tools {

// The bytes a mask covers.
inline constexpr std::size_t kScanChunk = 64;

// The masks of one chunk: bytes equal to the byte asked for, and bytes below 32.
struct ChunkMasks {
    std::uint64_t equal = 0;
    std::uint64_t control = 0;
};

// The masks of the `size` bytes at `p` (at most kScanChunk; bits from `size` on are clear).
inline ChunkMasks chunkMasks(const char* p, std::size_t size, char wanted) {
    ChunkMasks m;
    if (size < kScanChunk) {
        // A short chunk is copied into a full one so that the same code reads it; its padding is masked off.
        char padded[kScanChunk] = {};
        std::memcpy(padded, p, size);
        m = chunkMasks(padded, kScanChunk, wanted);
        const std::uint64_t valid = size == 0 ? 0 : ~std::uint64_t{0} >> (kScanChunk - size);
        m.equal &= valid;
        m.control &= valid;
        return m;
    }
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(wanted);
    const __m128i limit = _mm_set1_epi8(31);
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto eq = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        // Unsigned v <= 31 exactly when the smaller of v and 31 is v.
        const auto low = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
        m.equal |= std::uint64_t{eq} << (16 * k);
        m.control |= std::uint64_t{low} << (16 * k);
    }
#else
    for (std::size_t i = 0; i < kScanChunk; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        m.equal |= std::uint64_t{p[i] == wanted} << i;
        m.control |= std::uint64_t{c < 32} << i;
    }
#endif
    return m;
}

// The positions of one byte in a block, visited in order.
class ByteFinder {
  public:
    // A finder of `wanted` in the `size` bytes at `bytes`.
    ByteFinder(const char* bytes, std::size_t size, char wanted) : bytes_(bytes), size_(size), wanted_(wanted) {}

    // The position of the first `wanted` at or after `from`, or the block's size when there is none.
    std::size_t next(std::size_t from) {
        if (from >= size_) return size_;
        const std::size_t chunk = from & ~(kScanChunk - 1);
        if (!loaded_ || chunk != base_) load(chunk);
        std::uint64_t m = mask_ & (~std::uint64_t{0} << (from - base_));
        while (m == 0) {
            if (base_ + kScanChunk >= size_) return size_;
            load(base_ + kScanChunk);
            m = mask_;
        }
        return base_ + static_cast<std::size_t>(std::countr_zero(m));
    }

  private:
    void load(std::size_t chunk) {
        base_ = chunk;
        mask_ = chunkMasks(bytes_ + chunk, size_ - chunk < kScanChunk ? size_ - chunk : kScanChunk, wanted_).equal;
        loaded_ = true;
    }

    const char* bytes_;
    std::size_t size_;
    char wanted_;
    bool loaded_ = false;
    std::size_t base_ = 0;
    std::uint64_t mask_ = 0;
};

}  // namespace edi::tools
