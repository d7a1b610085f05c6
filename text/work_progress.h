#pragma once
// How far a command's long work has come, and whether the user asked it to
// stop. The work runs on a thread of its own and reports through the
// progress made current on that thread; the window reads the share done and
// asks it to stop. Work on a thread with no current progress reports nothing
// and is never stopped.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace quillon {

// Raised in the work once a stop was asked; it ends the command with
// everything as it was before it, and no box.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The command was cancelled"; }
};

class WorkProgress {
public:
    explicit WorkProgress(std::uint64_t total = 0) : total_(total) {}
    // What the work left to be freed goes to the release thread
    // (text/background_release.h), which then gives memory back.
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The amount the whole work comes to, in the unit advance counts.
    void setTotal(std::uint64_t total) { total_.store(total, std::memory_order_relaxed); }
    // Counts `amount` more done; raises WorkCancelled once a stop was asked.
    void advance(std::uint64_t amount);
    // Counts `amount` more done, whether or not a stop was asked (a write
    // under way is never broken off).
    void count(std::uint64_t amount) { done_.fetch_add(amount, std::memory_order_relaxed); }
    // The share done, from 0 to 1 (0 while the total is unknown).
    double share() const;

    void requestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }

    // Keeps what the work is done with (a large parse's document) until the
    // work is over, and then has it freed off the window's thread, and the
    // memory given back. Freeing millions of small blocks takes the better
    // part of a second and holds the allocator's lock for the work's memory
    // meanwhile: freed in the work, it would keep the work, and a stop,
    // from ending. Called on the work's thread.
    void freeAfterTheWork(std::shared_ptr<const void> thing);
    // Frees what was kept so far here and now: before the work builds
    // something as large again.
    void freeKeptNow() noexcept;

private:
    std::atomic<std::uint64_t> total_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::shared_ptr<const void>> freedAfter_;
};

// The progress the work on this thread reports to; null when none.
WorkProgress* currentWorkProgress();

// Makes a progress the current one of this thread while it lives.
class WorkProgressScope {
public:
    explicit WorkProgressScope(WorkProgress& progress);
    ~WorkProgressScope();
    WorkProgressScope(const WorkProgressScope&) = delete;
    WorkProgressScope& operator=(const WorkProgressScope&) = delete;

private:
    WorkProgress* previous_;
};

// Counts `amount` done for the current work, if any, raising WorkCancelled
// once its stop was asked.
inline void reportWorkDone(std::uint64_t amount)
{
    if (WorkProgress* progress = currentWorkProgress())
        progress->advance(amount);
}

// Counts `amount` written for the current work, if any; never stops it.
inline void reportWorkWritten(std::uint64_t amount)
{
    if (WorkProgress* progress = currentWorkProgress())
        progress->count(amount);
}

}  // namespace quillon
