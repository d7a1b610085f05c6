#pragma once
// One measurement's main window: a fresh quillon-drive session (the real
// TForm1 on the scripted platform) with checked command runs, so that a
// command that fails stops the benchmark instead of timing an error path.

#include "bench/timing.h"
#include "tools/drive_session.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QObject;

namespace quillon {
class TAdvMemo;
}

namespace quillon::bench {

class BenchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BenchSession {
public:
    BenchSession();
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    DriveSession& drive() { return drive_; }
    TForm1& form() { return drive_.form(); }
    TAdvMemo& memo();

    // Runs a quillon-drive command line and returns the boxes it showed.
    // Throws BenchError when it prints an error or shows an error box.
    std::vector<LoggedBox> run(const QString& line);
    // The same, timed; `boxes` receives the boxes when given.
    Timing timedRun(const QString& line, std::vector<LoggedBox>* boxes = nullptr);
    // Opens a file through the Open command (untimed) and checks the result.
    void open(const std::string& path);

    // Scrolls the editor so its last line is shown.
    void scrollToEnd();
    // Paints the editor's text area now; throws when no paint happened.
    void repaintNow();
    // Whether the editor shows its last line.
    bool showsEnd();
    // Paints of the editor's text area so far that showed its last line.
    long paintsShowingEnd() const { return paintsShowingEnd_; }
    // Lets events run until such a paint comes after the first `seen`;
    // throws when none comes within `seconds`.
    void waitForPaintShowingEnd(long seen, double seconds);
    // Lets queued events (deferred paints, timers) run.
    void settle();

private:
    DriveSession drive_;
    std::unique_ptr<QObject> paintCounter_;
    long paints_ = 0;
    long paintsShowingEnd_ = 0;
};

// Throws BenchError unless one of the boxes is an information box saying `text`.
void expectInfoBox(const std::vector<LoggedBox>& boxes, const QString& text);

}  // namespace quillon::bench
