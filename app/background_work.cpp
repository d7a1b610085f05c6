// A command's long step on its own thread, with the window kept alive.
#include "app/background_work.h"

#include "app/work_progress_bar.h"
#include "text/work_progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>
#include <utility>

namespace quillon {

namespace {

// Runs one step on a worker thread while a nested event loop keeps the calling thread responsive,
// then joins the worker and rethrows whatever the step threw. progress_ marks a step as running:
// the timers read its share for the bar, and stop() leaves a request on it. An application-wide
// event filter holds back input meanwhile. A stop request does not end the loop; only the step's
// own return or exception does.
constexpr std::chrono::milliseconds kTick{100};

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// A box shown while the step runs (a question from elsewhere) is answered
// as usual.
bool inModalWindow(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window()->isModal();
}

}  // namespace

BackgroundWork::BackgroundWork(QWidget& window, WorkProgressBar& bar) : window_(window), bar_(bar)
{
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowAfter);
    connect(&showTimer_, &QTimer::timeout, this, &BackgroundWork::showProgress);
    tick_.setInterval(kTick);
    connect(&tick_, &QTimer::timeout, this, &BackgroundWork::updateProgress);
    connect(&bar_, &WorkProgressBar::cancelRequested, this, &BackgroundWork::stop);
}

void BackgroundWork::run(const QString& doing, std::uint64_t total, const std::function<void()>& step, Stop stop)
{
    // A step started while another runs (from a timer) runs in place.
    if (running()) {
        step();
        return;
    }
    WorkProgress progress(total);
    std::exception_ptr failure;
    QEventLoop loop;
    {
        // Until the step is over, whatever happens here.
        struct Running {
            // Undoes the set-up at the closing brace, before the failure is rethrown, so the
            // caller handles it with running() false and the filter gone. A thread that cannot
            // start is covered too.
            BackgroundWork& work;
            ~Running()
            {
                qApp->removeEventFilter(&work);
                work.showTimer_.stop();
                work.tick_.stop();
                work.progress_ = nullptr;
                work.bar_.finish();
            }
        } running{*this};
        progress_ = &progress;
        doing_ = doing;
        stoppable_ = stop == Stop::allowed;
        qApp->installEventFilter(this);
        showTimer_.start();
        // Emptied as it is taken, so it fires once; the zero timer waits for loop.exec below, when
        // the worker already exists.
        if (atNextStart_)
            QTimer::singleShot(0, this, [action = std::exchange(atNextStart_, {})] { action(); });

        std::thread worker([&] {
            {
                const WorkProgressScope scope(progress);
                try {
                    step();
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // carried over and read after join().
                    failure = std::current_exception();
                }
            }
            // Queued, because a quit() made before exec() begins has no effect; in the event queue
            // it waits until the loop runs.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::AllEvents);
        worker.join();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// A step over in 200 ms never gets here, as showTimer_ is stopped first.
void BackgroundWork::showProgress()
{
    bar_.start(doing_, stoppable_);
    updateProgress();
    tick_.start();
}

void BackgroundWork::updateProgress()
{
    // progress_ needs no null check: both timers stop before it is cleared.
    bar_.setShare(progress_->share());
    lastShown_ = QStringLiteral("%1 %2%").arg(doing_).arg(bar_.percent());
}

double BackgroundWork::shareDone() const
{
    return progress_ ? progress_->share() : 0.0;
}

std::optional<QString> BackgroundWork::takeLastShown()
{
    return std::exchange(lastShown_, std::nullopt);
}

void BackgroundWork::stop()
{
    if (progress_ && stoppable_)
        progress_->requestStop();
}

bool BackgroundWork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == &window_) {
        // Returning true is not enough: a close event starts out accepted, and Qt closes the
        // window unless that is undone.
        event->ignore();
        return true;
    }
    if (!isInput(event->type()) || inModalWindow(watched))
        return false;
    if (watched == bar_.cancelButton())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as the focus widget's own key, so that no shortcut fires.
        event->accept();
        return true;
    }
    // The override accepted above makes Esc arrive here as a plain key press instead of firing a
    // window shortcut.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        stop();
    return true;
}

}  // namespace quillon
