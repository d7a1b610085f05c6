#include "text/handle_arena.h"

#include "text/memory_advice.h"

namespace quillon {

HandleArena::HandleArena(std::size_t bytes)
    : buffer_(new char[bytes]), end_(buffer_.get() + bytes), next_(buffer_.get())
{
    preferLargePages(buffer_.get(), bytes);
}

void* HandleArena::take(std::size_t bytes) noexcept
{
    // Handles need no more alignment than their size gives them.
    if (static_cast<std::size_t>(end_ - next_) < bytes)
        return nullptr;
    void* room = next_;
    next_ += bytes;
    return room;
}

}  // namespace quillon
