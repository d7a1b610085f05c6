#pragma once
// Asks the kernel to back a large buffer, not yet touched, with large pages
// (2 MB on x86-64) where it can. Memory a program takes for the first time
// costs a page fault per page, and on a virtual machine each costs
// microseconds: reading a 50 MB file into fresh 4 KB pages took longer than
// parsing it. The buffer's size and contents are as they would be anyway.

#include <cstddef>

namespace quillon {

// Buffers smaller than this are left alone: they gain little.
constexpr std::size_t kLargePagesFrom = std::size_t(8) << 20;

// The advice for the whole large pages inside [start, start + size); does
// nothing for a small buffer, and nothing where the system takes no advice.
void preferLargePages(const void* start, std::size_t size) noexcept;

}  // namespace quillon
