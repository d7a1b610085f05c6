#pragma once
// Runs a command's long step on a thread of its own while the window's event
// loop goes on: the window paints and answers the window system, but takes
// no input (keys, mouse, shortcuts, drops, closing) except Esc and the
// progress bar's Cancel, which stop the step. Input to a modal box shown
// meanwhile still reaches it. A step still running after 300 ms shows in
// the status line what it does and its share done.

#include "app/long_work.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace quillon {

class WorkProgress;
class WorkProgressBar;

class BackgroundWork final : public QObject, public LongWork {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShowAfter{300};

    BackgroundWork(QWidget& window, WorkProgressBar& bar);

    void run(const QString& doing, std::uint64_t total, const std::function<void()>& step, Stop stop) override;
    bool running() const override { return progress_ != nullptr; }
    // Whether a step runs that Esc and Cancel may stop, and the share it has
    // done, from 0 to 1 (0 while none runs or its total is not known yet).
    bool stoppable() const { return running() && stoppable_; }
    double shareDone() const;

    // Called from the event loop just after the next step has started, once
    // (scripts press keys or Esc there).
    void whenNextStepStarts(std::function<void()> action) { atNextStart_ = std::move(action); }
    // What the status line last showed of a step ("Formatting... 35%"), or
    // nothing when no step has run long since the last call.
    std::optional<QString> takeLastShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stop();
    void showProgress();
    void updateProgress();

    QWidget& window_;
    WorkProgressBar& bar_;
    QTimer showTimer_;                  // from the start of a step until it shows
    QTimer tick_;                       // while it shows
    WorkProgress* progress_ = nullptr;  // while a step runs
    QString doing_;
    bool stoppable_ = false;
    std::function<void()> atNextStart_;
    std::optional<QString> lastShown_;
};

}  // namespace quillon
