// The thread that destroys what others are done with.
#include "text/background_release.h"

#include "text/memory_advice.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quillon {

namespace {

constexpr int kNiceness = 10;

class ReleaseThread {
public:
    ReleaseThread() = default;
    ReleaseThread(const ReleaseThread&) = delete;
    ReleaseThread& operator=(const ReleaseThread&) = delete;

    // At the end of the program: what is still queued goes first.
    ~ReleaseThread()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    // Throws (and keeps nothing) when there is no memory to queue the object
    // or no thread to destroy it.
    void hand(std::shared_ptr<const void>& thing)
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(thing));
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (...) {
                thing = std::move(queue_.back());
                queue_.pop_back();
                throw;
            }
        }
        wake_.notify_one();
    }

    void waitUntilEmpty()
    {
        std::unique_lock lock(mutex_);
        emptied_.wait(lock, [this] { return queue_.empty() && !releasing_; });
    }

private:
    void run()
    {
        // The window's thread goes first: freeing can wait. (A thread's own
        // niceness, as Linux keeps it.)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            std::shared_ptr<const void> thing = std::move(queue_.front());
            queue_.pop_front();
            releasing_ = true;
            lock.unlock();
            thing.reset();
            lock.lock();
            releasing_ = false;
            if (queue_.empty())
                emptied_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable emptied_;
    std::deque<std::shared_ptr<const void>> queue_;
    bool releasing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

ReleaseThread& releaseThread()
{
    static ReleaseThread thread;
    return thread;
}

}  // namespace

void releaseInBackground(std::shared_ptr<const void> thing) noexcept
{
    if (!thing)
        return;
    try {
        releaseThread().hand(thing);
    } catch (...) {
        // `thing` still holds it, and lets it go as this returns.
    }
}

void returnFreedMemoryInBackground() noexcept
{
    // Its "destruction" is the call, made in turn after what came before.
    static const int marker = 0;
    try {
        releaseInBackground(std::shared_ptr<const void>(&marker, [](const void*) { returnFreedMemory(); }));
    } catch (const std::bad_alloc&) {
        // The memory stays with the program until it is used again.
    }
}

void waitForBackgroundRelease() noexcept
{
    releaseThread().waitUntilEmpty();
}

}  // namespace quillon
