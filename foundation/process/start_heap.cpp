#include "foundation/process/start_heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::size_t kReserve = std::size_t(24) << 20;
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 32 << 20;

}  // namespace

void ReserveStartHeap()
{
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1 || mallopt(M_TRIM_THRESHOLD, kTrimThreshold) != 1)
        return;
    const auto breakBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* const block = std::malloc(kReserve);
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const auto breakAfter = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Freed, the block joins the free top of the heap, which the trim threshold keeps.
    std::free(block);
    // Only a block the heap's break grew for is advised (it starts in the heap's old free top
    // and ends in the new part): another allocator's may lie anywhere.
    if (first == 0 || first + kReserve <= breakBefore || first + kReserve > breakAfter)
        return;
    const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = breakAfter & ~(kHugePage - 1);
    // Without transparent huge pages the advice fails and the heap keeps 4 KB pages.
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
