// The replaced global operator new behind failing_allocation.h.
#include "tests/support/failing_allocation/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// How many more allocations on this thread may succeed; -1: all of them.
thread_local long allocationsLeft = -1;
// Decides whether the count stays at 0 after a planned failure, so that later allocations fail
// too.
thread_local bool failsFromThen = false;
thread_local bool failed = false;

// With 2 allowed and a single failure, the count goes 2, 1, 0; the third call throws and sets it
// back to -1, so the fourth succeeds.
void* allocate(std::size_t size)
{
    if (allocationsLeft == 0) {
        if (!failsFromThen)
            allocationsLeft = -1;
        failed = true;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0)
        --allocationsLeft;
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace quillon {

void failAllocationAfter(long allowed, AllocationFailure failure)
{
    allocationsLeft = allowed;
    failsFromThen = failure == AllocationFailure::fromThen;
    failed = false;
}

void stopFailingAllocations()
{
    // The failed flag is left alone, so a test can stop the failures first and ask
    // allocationFailed afterwards.
    allocationsLeft = -1;
}

bool allocationFailed()
{
    return failed;
}

}  // namespace quillon

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// Counts against the same allowance as the throwing forms, but reports a planned failure as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Memory comes from malloc in every form of new above, so each delete must hand it to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
