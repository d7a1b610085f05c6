// What the release thread is handed is destroyed there, not on the thread
// that handed it over, and only once nothing else holds it.
#include "text/background_release.h"

#include "text/work_progress.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace quillon {
namespace {

// Notes the thread its destructor runs on; a moved-from one notes nothing.
class Witness {
public:
    explicit Witness(std::thread::id& destroyedOn) : destroyedOn_(&destroyedOn) {}
    Witness(Witness&& other) noexcept : destroyedOn_(std::exchange(other.destroyedOn_, nullptr)) {}
    Witness& operator=(Witness&&) = delete;
    ~Witness()
    {
        if (destroyedOn_)
            *destroyedOn_ = std::this_thread::get_id();
    }

private:
    std::thread::id* destroyedOn_;
};

TEST(BackgroundReleaseTest, ObjectsHandedOverAreDestroyedOnAnotherThread)
{
    std::thread::id valueDestroyedOn;
    std::thread::id sharedDestroyedOn;
    releaseInBackground(Witness(valueDestroyedOn));
    releaseInBackground(std::make_shared<Witness>(sharedDestroyedOn));
    waitForBackgroundRelease();
    for (const std::thread::id destroyedOn : {valueDestroyedOn, sharedDestroyedOn}) {
        EXPECT_NE(destroyedOn, std::thread::id()) << "not destroyed yet";
        EXPECT_NE(destroyedOn, std::this_thread::get_id());
    }
}

TEST(BackgroundReleaseTest, AnObjectStillHeldElsewhereLives)
{
    std::thread::id destroyedOn;
    auto kept = std::make_shared<Witness>(destroyedOn);
    releaseInBackground(std::shared_ptr<Witness>(kept));
    waitForBackgroundRelease();
    EXPECT_EQ(destroyedOn, std::thread::id());
    kept.reset();
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

// What a stopped work leaves to be freed lives until the work's progress
// ends, and is then freed on the release thread.
TEST(BackgroundReleaseTest, WhatAWorkLeavesIsFreedOnceItIsOver)
{
    std::thread::id destroyedOn;
    {
        WorkProgress progress;
        progress.freeAfterTheWork(std::make_shared<Witness>(destroyedOn));
        waitForBackgroundRelease();
        EXPECT_EQ(destroyedOn, std::thread::id()) << "freed while the work still ran";
    }
    waitForBackgroundRelease();
    EXPECT_NE(destroyedOn, std::thread::id()) << "not freed once the work was over";
    EXPECT_NE(destroyedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace quillon
