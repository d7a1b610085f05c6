// The progress of a command's long work.
#include "text/work_progress.h"

#include "text/background_release.h"

#include <algorithm>

namespace quillon {

namespace {

// One for each thread: a thread that the work starts has none until it opens a scope itself.
thread_local WorkProgress* current = nullptr;

}  // namespace

WorkProgress::~WorkProgress()
{
    if (freedAfter_.empty())
        return;
    for (std::shared_ptr<const void>& thing : freedAfter_)
        releaseInBackground(std::move(thing));
    returnFreedMemoryInBackground();
}

void WorkProgress::freeAfterTheWork(std::shared_ptr<const void> thing)
{
    try {
        freedAfter_.push_back(std::move(thing));
    } catch (const std::bad_alloc&) {
        // Freed here and now, as it would have been.
    }
}

void WorkProgress::freeKeptNow() noexcept
{
    // The references are dropped on the calling thread, and the destructor then has only what was
    // kept later to hand over.
    freedAfter_.clear();
}

void WorkProgress::advance(std::uint64_t amount)
{
    // Checked before counting, so the step that raises is not added to the share.
    if (stopRequested())
        throw WorkCancelled();
    count(amount);
}

double WorkProgress::share() const
{
    const std::uint64_t total = total_.load(std::memory_order_relaxed);
    if (total == 0)
        return 0.0;
    // Work may count more than the total foretold: 250 of 200 still reads as 1.
    return std::min(1.0, static_cast<double>(done_.load(std::memory_order_relaxed)) / static_cast<double>(total));
}

WorkProgress* currentWorkProgress()
{
    return current;
}

WorkProgressScope::WorkProgressScope(WorkProgress& progress) : previous_(current)
{
    // The initializer has already saved the outer progress, so scopes can nest if they end in
    // reverse order.
    current = &progress;
}

WorkProgressScope::~WorkProgressScope()
{
    current = previous_;
}

}  // namespace quillon
