// The window's pauses around long commands, in one main window.
#include "bench/window_pauses.h"

#include "app/background_work.h"
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "bench/bench_session.h"
#include "bench/editing_bench.h"
#include "editor/view/tadv_memo.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

namespace quillon::bench {

namespace {

using Clock = std::chrono::steady_clock;

// A command as this bench drives it: prepareCommand queues the answer before the click, because
// the dialog it answers opens during the click. An empty answer queues nothing.
struct PausedCommand {
    std::string_view name;
    const char* answer;   // queued before the click; FILE and TARGET stand for the paths
    const char* control;  // clicked
};

// checkDone tells commands apart by these same names, so a new entry also needs its own test
// there; without one, a run that did nothing would pass as measured.
const PausedCommand kCommands[] = {
    {"open", "answer open \"FILE\"", "ToolButton1"},
    {"save", "answer save \"TARGET\"", "Saveas1"},
    {"format", "", "ToolButton2"},
    {"validate", "", "ToolButton9"},
    {"config", "answer config - UTF-8 - apply", "ToolButton18"},
};

// Looks the name up by linear search and throws on an unknown one. The reference points into the
// constant table, so callers may keep it.
const PausedCommand& commandNamed(const std::string& name)
{
    for (const PausedCommand& command : kCommands) {
        if (command.name == name)
            return command;
    }
    throw BenchError("No such command to measure: " + name);
}

// Processor time of the calling thread alone. Two readings can be subtracted only if both were
// taken on the same thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The document opened and the command's answer queued: all that comes
// before the click.
void prepareCommand(BenchSession& session, const PausedCommand& command, const DocumentFile& file,
                    const std::string& saveTarget)
{
    session.open(file.path);
    QString answer = QString::fromLatin1(command.answer);
    answer.replace(QStringLiteral("FILE"), QString::fromStdString(file.path));
    answer.replace(QStringLiteral("TARGET"), QString::fromStdString(saveTarget));
    if (!answer.isEmpty())
        session.run(answer);
}

QString clickOf(const PausedCommand& command)
{
    return QStringLiteral("click ") + QString::fromLatin1(command.control);
}

// A command that ran to its end did its work.
void checkDone(BenchSession& session, const PausedCommand& command, const DocumentFile& file,
               const std::vector<LoggedBox>& boxes, const std::string& saveTarget)
{
    const auto lines = static_cast<std::size_t>(session.memo().model().lineCount());
    if (command.name == "open" && (lines != file.lines || !session.form().XMLDoc1().Active()))
        throw BenchError("Open left " + std::to_string(lines) + " lines of " + std::to_string(file.lines));
    if (command.name == "save") {
        // The size has to be read before the file is removed. QFileInfo gives 0 for a missing
        // file, so a save that wrote nothing fails too; for a document of 1000000 bytes at least
        // 900000 must be there.
        const qint64 written = QFileInfo(QString::fromStdString(saveTarget)).size();
        std::remove(saveTarget.c_str());
        if (written < static_cast<qint64>(file.bytes * 9 / 10))
            throw BenchError("Save as wrote " + std::to_string(written) + " bytes of " + std::to_string(file.bytes));
    }
    // Format and Config rewrite the text from the parsed document, which
    // keeps the generated text's lines.
    if ((command.name == "format" || command.name == "config") && lines < file.lines / 2)
        throw BenchError(std::string(command.name) + " left " + std::to_string(lines) + " lines of " +
                         std::to_string(file.lines));
    if (command.name == "config" && session.memo().model().history().undoableCount() != 1)
        throw BenchError("Config did not replace the text as one step");
    if (command.name == "validate")
        expectInfoBox(boxes, QStringLiteral("XML document is valid."));
}

// Opening the document and queuing the answer happen outside loopPausesDuring, and the check comes
// after it, so neither adds to the pauses.
PauseRun runMeasured(BenchSession& session, const PausedCommand& command, const DocumentFile& file,
                     const std::string& saveTarget)
{
    prepareCommand(session, command, file, saveTarget);
    std::vector<LoggedBox> boxes;
    double commandSeconds = 0;
    // loopPausesDuring leaves the command's time at 0, so it is carried out of the lambda in a
    // variable and filled in afterwards.
    PauseRun run = loopPausesDuring([&] { commandSeconds = session.timedRun(clickOf(command), &boxes).wall; });
    run.commandSeconds = commandSeconds;
    checkDone(session, command, file, boxes, saveTarget);
    return run;
}

// What a stopped command must leave as it was.
struct DocumentLook {
    int lines = 0;
    std::string start;  // the first two lines
    int undoSteps = 0;
    bool modified = false;
    std::string file;
    bool operator==(const DocumentLook&) const = default;
};

// Copies the two lines into a string of its own, so that a look taken before a command can still
// be compared after the text has changed.
DocumentLook lookOf(BenchSession& session)
{
    const TextModel& model = session.memo().model();
    return {model.lineCount(), std::string(model.line(0)) + '\n' + std::string(model.line(1)),
            model.history().undoableCount(), model.hasUnsavedEdits(), session.form().documentState().currentFile()};
}

}  // namespace

// A 1 ms timer calls note each time the event loop gets to run, and the gap between two notes is
// one pause. If the loop ticks at 2 ms and next at 250 ms, that pause is 248 ms. An idle loop
// still shows gaps of about 1 ms, which is the resolution.
PauseRun loopPausesDuring(const std::function<void()>& work)
{
    Clock::time_point last = Clock::now();
    double lastCpu = threadSeconds();
    PauseRun pauses;
    auto note = [&] {
        const Clock::time_point now = Clock::now();
        const double cpu = threadSeconds();
        // The longest pause is picked by wall time and keeps its own processor time, while
        // mostWork may come from another gap. Gaps of 40 ms with 5 ms of work and 30 ms with 28 ms
        // of work give a longest of 40 and 5, and a mostWork of 28.
        if (const double gap = secondsBetween(last, now); gap > pauses.longest.wall)
            pauses.longest = {gap, cpu - lastCpu};
        pauses.mostWork = std::max(pauses.mostWork, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, note);
    ticker.start();
    work();
    // Closes the last gap, from the final tick to the end of the work. If the loop never ran, this
    // is the one note, and the whole work counts as a single pause.
    note();
    return pauses;
}

PauseRun timeLongestPause(const std::string& command, const DocumentFile& file, const std::string& saveTarget)
{
    BenchSession session;
    return runMeasured(session, commandNamed(command), file, saveTarget);
}

CancelRun timeCancel(const std::string& command, const std::string& moment, const DocumentFile& file,
                     const std::string& saveTarget)
{
    const PausedCommand& paused = commandNamed(command);
    // Refused before the session is set up, as the timer below would treat any word but "early" as
    // "half".
    if (moment != "early" && moment != "half")
        throw BenchError("No such moment to press Esc: " + moment);
    BenchSession session;
    prepareCommand(session, paused, file, saveTarget);
    // An edit that a finished Open would discard, and Save as would save.
    session.run(QStringLiteral("caret 1 0"));
    session.run(QStringLiteral("type <!-- an edit -->"));
    if (paused.name == "open")
        session.run(QStringLiteral("answer question yes"));
    // Taken after the edit, so the edit, its undo step and the modified flag are part of what a
    // stopped command has to keep.
    const DocumentLook before = lookOf(session);

    BackgroundWork& work = session.drive().windows().controller().longWork();
    Clock::time_point stepStart;
    // Stays empty when the step ends before the moment comes, which is how pressed becomes false.
    std::optional<Clock::time_point> pressedAt;
    double cpuAtPress = 0;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // A write under way is not stopped, so Esc waits for a step that may be.
        if (!work.stoppable())
            return;
        // Checked at each 1 ms tick. If the step cannot be stopped when its moment comes, Esc goes
        // out at the first later tick at which it can.
        const Clock::time_point now = Clock::now();
        const bool due =
            moment == "early" ? now - stepStart >= std::chrono::milliseconds(100) : work.shareDone() >= 0.5;
        if (!due)
            return;
        // Stopped before the key is sent, so that one run presses Esc once.
        watch.stop();
        // Read before the key is delivered, so the handling of the key itself counts towards the
        // time to idle.
        pressedAt = now;
        cpuAtPress = processSeconds();
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &session.memo(), Qt::Key_Escape);
    });
    // Has to be set before the click that starts the step. The watch starts only here, so its
    // handler never reads stepStart before it is set.
    work.whenNextStepStarts([&] {
        stepStart = Clock::now();
        watch.start();
    });
    const std::vector<LoggedBox> boxes = session.run(clickOf(paused));
    const Clock::time_point idle = Clock::now();
    const double cpuAtIdle = processSeconds();
    watch.stop();
    // The callback refers to local variables of this function, so it must not stay registered once
    // they are gone.
    work.whenNextStepStarts({});

    CancelRun run;
    run.pressed = pressedAt.has_value();
    if (run.pressed)
        run.toIdle = {secondsBetween(*pressedAt, idle), cpuAtIdle - cpuAtPress};
    // Open asks about the unsaved edit before its long step.
    const bool boxShown =
        std::any_of(boxes.begin(), boxes.end(), [](const LoggedBox& box) { return box.kind != BoxKind::Question; });
    // Stopped needs all of these: the key was sent, no box other than a question appeared, the
    // document looks as before, and no file is left at the save target.
    run.stopped =
        run.pressed && !boxShown && lookOf(session) == before && !QFileInfo::exists(QString::fromStdString(saveTarget));
    // One that Esc did not stop (it came too late, or not at all) did all
    // its work, which is checked as ever.
    if (!run.stopped)
        checkDone(session, paused, file, boxes, saveTarget);
    return run;
}

// The save target is empty because the commands meant for this measurement write no file. The keys
// are typed in the same session, straight after the command.
KeysAfterRun timeKeysAfter(const std::string& command, const DocumentFile& file, int keys)
{
    BenchSession session;
    KeysAfterRun run;
    run.command = runMeasured(session, commandNamed(command), file, "");
    const std::vector<Timing> times = timeKeystrokesAtTop(session, keys);
    // Needs at least one timing, since the result is dereferenced. The slowest keystroke keeps its
    // own pair of times, whereas the median's wall and processor times are found separately and
    // may belong to different keystrokes.
    run.slowest =
        *std::max_element(times.begin(), times.end(), [](const Timing& a, const Timing& b) { return a.wall < b.wall; });
    run.median = median(times);
    return run;
}

}  // namespace quillon::bench
