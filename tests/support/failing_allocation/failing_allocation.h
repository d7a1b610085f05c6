#pragma once
// A test program that links quillon_failing_allocation has its global operator
// new replaced: allocations on the calling thread can be made to fail, so a
// test can run out of memory at any allocation it chooses.

namespace quillon {

enum class AllocationFailure {
    once,      // the chosen allocation fails, then memory is back
    fromThen,  // the chosen allocation and every later one fail
};

// Lets `allowed` more allocations on this thread succeed, then fails the next.
void failAllocationAfter(long allowed, AllocationFailure failure);
// Every allocation on this thread succeeds again.
void stopFailingAllocations();
// Whether an allocation failed since failAllocationAfter.
bool allocationFailed();

}  // namespace quillon
