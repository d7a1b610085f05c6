#pragma once
// Room for the line handles of a text split at once, taken from one large
// buffer in large pages: faulting in millions of handles a small page at a
// time costs more than splitting them. A vector that later grows moves out
// to memory of its own; the buffer stays until the last vector that took
// room from it is gone.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace quillon {

class HandleArena {
public:
    explicit HandleArena(std::size_t bytes);
    HandleArena(const HandleArena&) = delete;
    HandleArena& operator=(const HandleArena&) = delete;

    // Room for `bytes` from the buffer, or nothing once it is used up.
    void* take(std::size_t bytes) noexcept;
    bool holds(const void* address) const noexcept
    {
        const char* at = static_cast<const char*>(address);
        return !std::less<const char*>()(at, buffer_.get()) && std::less<const char*>()(at, end_);
    }

private:
    std::unique_ptr<char[]> buffer_;
    const char* end_;
    char* next_;
};

// Takes room from an arena while it lasts, then from the heap; room taken
// from the arena is given back with the arena. A copy of a vector takes
// the heap.
template <typename T>
class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ArenaAllocator() = default;
    explicit ArenaAllocator(std::shared_ptr<HandleArena> arena) : arena_(std::move(arena)) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena_)
    {
    }

    T* allocate(std::size_t count)
    {
        if (arena_) {
            if (void* room = arena_->take(count * sizeof(T)))
                return static_cast<T*>(room);
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* room, std::size_t count) noexcept
    {
        if (!arena_ || !arena_->holds(room))
            std::allocator<T>().deallocate(room, count);
    }
    ArenaAllocator select_on_container_copy_construction() const { return {}; }
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) { return a.arena_ == b.arena_; }

private:
    template <typename U>
    friend class ArenaAllocator;
    std::shared_ptr<HandleArena> arena_;
};

}  // namespace quillon
