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

// What a work leaves to be freed lives until the work's progress ends, and
// is then freed on the release thread; what it frees before it builds as
// much again is freed in place.
TEST(BackgroundReleaseTest, WhatAWorkLeavesIsFreedOnceItIsOver)
{
    std::thread::id leftDestroyedOn;
    std::thread::id keptDestroyedOn;
    {
        WorkProgress progress;
        progress.freeAfterTheWork(std::make_shared<Witness>(keptDestroyedOn));
        progress.freeKeptNow();
        EXPECT_EQ(keptDestroyedOn, std::this_thread::get_id()) << "not freed in place";
        progress.freeAfterTheWork(std::make_shared<Witness>(leftDestroyedOn));
        waitForBackgroundRelease();
        EXPECT_EQ(leftDestroyedOn, std::thread::id()) << "freed while the work still ran";
    }
    waitForBackgroundRelease();
    EXPECT_NE(leftDestroyedOn, std::thread::id()) << "not freed once the work was over";
    EXPECT_NE(leftDestroyedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace quillon
