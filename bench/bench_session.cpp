// A checked main window session for the benchmarks.
#include "bench/bench_session.h"

#include "app/tform1.h"
#include "bench/timing.h"
#include "editor/view/tadv_memo.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <chrono>
#include <functional>

namespace quillon::bench {

namespace {

// Tells of the paint events the editor's viewport receives, so a measurement
// that meant to paint can tell that it did, and what it showed.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::function<void()> onPaint) : onPaint_(std::move(onPaint)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The callback runs as the paint event arrives, before the viewport handles it, so a count
        // shows that a paint began. Handing on the base class's answer, which is false, lets the
        // event go on to the viewport; returning true would swallow the paint.
        if (event->type() == QEvent::Paint)
            onPaint_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onPaint_;
};

QString describe(const std::vector<LoggedBox>& boxes)
{
    // Each box adds a leading space, so the text can be appended straight to a message, and no
    // boxes add nothing.
    QString text;
    for (const LoggedBox& box : boxes)
        text += QStringLiteral(" [%1: %2]").arg(box.caption, box.text);
    return text;
}

}  // namespace

BenchSession::BenchSession()
    : paintCounter_(std::make_unique<PaintCounter>([this] {
          // Whether the end is shown is decided at each paint from the scroll position at that
          // moment, so a later scroll does not change the count.
          ++paints_;
          if (showsEnd())
              ++paintsShowingEnd_;
      }))
{
    memo().viewport()->installEventFilter(paintCounter_.get());
}

BenchSession::~BenchSession()
{
    // Detaching first keeps a paint during teardown from calling back into a session whose members
    // are already going.
    memo().viewport()->removeEventFilter(paintCounter_.get());
}

TAdvMemo& BenchSession::memo()
{
    return *form().AdvMemo1();
}

std::vector<LoggedBox> BenchSession::run(const QString& line)
{
    const QStringList out = drive_.run(line);
    // The boxes are taken before the output is checked, so that either failure message can list
    // them.
    std::vector<LoggedBox> boxes = drive_.platform().takeBoxes();
    for (const QString& printed : out) {
        if (printed.startsWith(QLatin1String("error:")))
            throw BenchError(("'" + line + "' failed: " + printed + describe(boxes)).toStdString());
    }
    for (const LoggedBox& box : boxes) {
        if (box.kind == BoxKind::Error)
            throw BenchError(("'" + line + "' showed an error box:" + describe(boxes)).toStdString());
    }
    return boxes;
}

Timing BenchSession::timedRun(const QString& line, std::vector<LoggedBox>* boxes)
{
    // Only the command and the event processing it causes are timed; the
    // checks of its output come after.
    QStringList out;
    const Timing seconds = timingOf([&] { out = drive_.run(line); });
    std::vector<LoggedBox> shown = drive_.platform().takeBoxes();
    for (const QString& printed : out) {
        if (printed.startsWith(QLatin1String("error:")))
            throw BenchError(("'" + line + "' failed: " + printed + describe(shown)).toStdString());
    }
    for (const LoggedBox& box : shown) {
        if (box.kind == BoxKind::Error)
            throw BenchError(("'" + line + "' showed an error box:" + describe(shown)).toStdString());
    }
    // Reached only when both checks pass, so after a throw the caller's vector is unchanged.
    if (boxes)
        *boxes = std::move(shown);
    return seconds;
}

void BenchSession::open(const std::string& path)
{
    // The answers are given before the click, because the dialogs they are meant for come up while
    // the click runs. The question is answered only when there are unsaved edits.
    if (memo().model().hasUnsavedEdits())
        run(QStringLiteral("answer question yes"));
    run(QStringLiteral("answer open \"%1\"").arg(QString::fromStdString(path)));
    run(QStringLiteral("click ToolButton1"));
    if (form().documentState().currentFile().empty() || !form().XMLDoc1().Active())
        throw BenchError("Open did not leave the document parsed: " + path);
}

void BenchSession::scrollToEnd()
{
    QScrollBar* bar = memo().verticalScrollBar();
    bar->setValue(bar->maximum());
}

void BenchSession::repaintNow()
{
    const long before = paints_;
    // repaint() paints before it returns, unlike update(), which only queues a paint. An unchanged
    // count therefore means that no paint took place, as with a hidden widget.
    memo().viewport()->repaint();
    if (paints_ == before)
        throw BenchError("The editor did not paint when asked to");
}

bool BenchSession::showsEnd()
{
    // With 100 lines and 10 visible, a first line of 90 reaches the end (90 + 10 >= 100), while 89
    // does not.
    return memo().firstVisibleLine() + memo().visibleLineCount() >= memo().model().lineCount();
}

// The caller reads paintsShowingEnd() before the action and passes it as seen: with 7 passed in,
// the eighth such paint ends the wait. If it has already come, the call returns at once.
void BenchSession::waitForPaintShowingEnd(long seen, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (paintsShowingEnd_ <= seen) {
        if (std::chrono::steady_clock::now() > deadline)
            throw BenchError("The editor did not paint its last line within " + std::to_string(seconds) + " s");
        // The 10 ms limit brings control back to the deadline check even when events keep coming.
        // A single slow event can still overrun the deadline.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void BenchSession::settle()
{
    QApplication::processEvents();
}

void expectInfoBox(const std::vector<LoggedBox>& boxes, const QString& text)
{
    for (const LoggedBox& box : boxes) {
        if (box.kind == BoxKind::Info && box.text == text)
            return;
    }
    throw BenchError(("expected the box \"" + text + "\", saw:" + describe(boxes)).toStdString());
}

}  // namespace quillon::bench
