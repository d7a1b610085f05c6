#pragma once
// The long step of a command (a parse, a check, a write of a large document)
// is run through this, so that the window can stay alive while it runs. The
// step must touch nothing the window shows or the user can change; the
// command applies its result once the step is over, so a cancelled step
// leaves everything as it was.

#include <QString>

#include <cstdint>
#include <functional>

namespace quillon {

class LongWork {
public:
    enum class Stop { allowed, refused };

    virtual ~LongWork() = default;

    // Runs `step` to its end and raises what it raised: WorkCancelled when
    // the user stopped it. `doing` says what it does ("Formatting...");
    // `total` is what the step's progress counts up to (the bytes its parses
    // read). A step that must not be broken off (a write under way) refuses
    // the stop.
    virtual void run(const QString& doing, std::uint64_t total, const std::function<void()>& step,
                     Stop stop = Stop::allowed) = 0;
    // Whether a step is under way (a command started meanwhile waits).
    virtual bool running() const = 0;
};

// Runs each step at once on the calling thread: for tests of the commands
// without a window.
class WorkInPlace final : public LongWork {
public:
    void run(const QString&, std::uint64_t, const std::function<void()>& step, Stop) override { step(); }
    bool running() const override { return false; }
};

}  // namespace quillon
