#pragma once
// Destroys what the caller is done with on a thread of its own. Freeing the
// lines of a large document, or a parsed document, takes tens of
// milliseconds, which the window's thread should not spend between two
// paints. What is handed over must share nothing that goes on being used
// but through atomic counts (std::shared_ptr), since it is destroyed while
// the caller goes on.

#include <memory>
#include <type_traits>
#include <utility>

namespace quillon {

// Hands the last hold on an object over; when even that runs out of memory,
// the object is released here and now.
void releaseInBackground(std::shared_ptr<const void> thing) noexcept;

template <typename T>
void releaseInBackground(std::shared_ptr<T>&& thing) noexcept
{
    releaseInBackground(std::shared_ptr<const void>(std::move(thing)));
}

template <typename T, typename Deleter>
void releaseInBackground(std::unique_ptr<T, Deleter>&& thing) noexcept
{
    if (!thing)
        return;
    std::shared_ptr<const void> held;
    try {
        held = std::shared_ptr<T>(std::move(thing));
    } catch (...) {
        return;
    }
    releaseInBackground(std::move(held));
}

// The same for an object held by value (moved from `thing`): when there is
// no memory to hand it over, `thing` keeps it and is destroyed by the caller
// as ever.
template <typename T>
void releaseInBackground(T&& thing) noexcept requires(!std::is_lvalue_reference_v<T>)
{
    std::shared_ptr<const void> held;
    try {
        held = std::make_shared<const std::decay_t<T>>(std::move(thing));
    } catch (...) {
        return;
    }
    releaseInBackground(std::move(held));
}

// Hands what `held` still holds over when the scope ends, however it ends:
// what a command's long step made and the command did not take, or what the
// command's result took the place of.
template <typename T>
class ReleaseAtScopeEnd {
public:
    explicit ReleaseAtScopeEnd(T& held) : held_(held) {}
    ~ReleaseAtScopeEnd() { releaseInBackground(std::move(held_)); }
    ReleaseAtScopeEnd(const ReleaseAtScopeEnd&) = delete;
    ReleaseAtScopeEnd& operator=(const ReleaseAtScopeEnd&) = delete;

private:
    T& held_;
};

// Once everything handed over so far is destroyed, gives the memory freed
// back to the system (returnFreedMemory in text/memory_advice.h), there.
void returnFreedMemoryInBackground() noexcept;

// Waits until everything handed over so far is destroyed: before libxml2 is
// cleaned up at the end of the program, and in tests.
void waitForBackgroundRelease() noexcept;

}  // namespace quillon
