// What the program tells the system about large memory.
#include "text/memory_advice.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace quillon {

void preferLargePages(const void* start, std::size_t size) noexcept
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    if (size < kLargePagesFrom)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (begin + size) & ~(kLargePage - 1);
    // Advice only: where it is refused the buffer works all the same.
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

void returnFreedMemory() noexcept
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void growHeapsInLargeSteps() noexcept
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
#endif
}

}  // namespace quillon
