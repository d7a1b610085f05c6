#pragma once
// What the program tells the system about the memory of a large document,
// for speed and for its peak; nothing here changes what any buffer holds.

#include <cstddef>

namespace quillon {

// Buffers smaller than this are left alone: they gain little.
constexpr std::size_t kLargePagesFrom = std::size_t(8) << 20;

// Asks the kernel to back a large buffer, not yet touched, with large pages
// (2 MB on x86-64) where it can. Memory a program takes for the first time
// costs a page fault per page, and on a virtual machine each costs
// microseconds: reading a 50 MB file into fresh 4 KB pages took longer than
// parsing it. The advice covers the whole large pages inside
// [start, start + size); nothing for a small buffer, nothing where the
// system takes no advice.
void preferLargePages(const void* start, std::size_t size) noexcept;

// Gives the system back the pages of memory the program has freed but the
// allocator keeps (a parse's many small nodes and IDs, freed together), so
// that a large allocation next takes their place instead of adding to the
// program's peak.
void returnFreedMemory() noexcept;

// Lets the allocator's heaps grow in steps of kHeapStep rather than of what
// each request needs. A parse on a command's thread builds its tree of
// millions of small nodes in that thread's own heap, which otherwise grows
// (and is asked to) a little at a time: on a 200 MB document the steps took
// a seventh of the parse. Untouched room costs no memory. Called once, at
// start-up.
constexpr std::size_t kHeapStep = std::size_t(16) << 20;
void growHeapsInLargeSteps() noexcept;

}  // namespace quillon
