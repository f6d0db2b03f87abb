#include "base/large_memory.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace edi {

void* allocateLarge(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes < kLargeBlock) return std::malloc(bytes);
#ifdef _WIN32
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // A hint only: where huge pages are not offered the block works the same with ordinary pages.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
#endif
}

void freeLarge(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes < kLargeBlock) {
        std::free(block);
        return;
    }
#ifdef _WIN32
    VirtualFree(block, 0, MEM_RELEASE);
#else
    munmap(block, bytes);
#endif
}

}  // namespace edi
