// The window's pauses, written as Markdown.
#include "bench/window_pauses_report.h"

#include "bench/measurement.h"
#include "bench/report_format.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace quillon::bench {

namespace {

// Turns the measured runs into Markdown, either as rows for a targets table, each with a verdict,
// or as a section with its own table. Both ways draw one timing out of each run, take the median
// over the runs and compare its wall time with its processor time, to mark figures taken on a busy
// machine. The rows pass through one small writer, which collects the text and adds the busy rows
// to the caller's counter. Nothing is measured here, and the results are only read.
constexpr double kPauseLimit = 0.050;
// The limits are in seconds, as the timings are. The target texts in windowPauseTargets spell them
// out again in milliseconds, so a changed limit needs its text changed too.
constexpr double kEscLimit = 0.200;
constexpr double kKeystrokeLimit = 0.016;

// Keeps the order of the runs and gives one timing for each, so the size of the result can stand
// as the number of runs.
template <typename Run>
std::vector<Timing> timingsOf(const std::vector<Run>& runs, const std::function<Timing(const Run&)>& figure)
{
    std::vector<Timing> timings;
    for (const Run& run : runs)
        timings.push_back(figure(run));
    return timings;
}

// Compares wall times alone, starting from 0, so an empty list gives 0.
double largestWall(const std::vector<Timing>& timings)
{
    double largest = 0;
    for (const Timing& timing : timings)
        largest = std::max(largest, timing.wall);
    return largest;
}

// Drops the keystroke figures and keeps the command's part of each run, which lets pauseDetails
// describe these runs as it does those of the plain pauses.
std::vector<PauseRun> commandRuns(const std::vector<KeysAfterRun>& runs)
{
    std::vector<PauseRun> commands;
    for (const KeysAfterRun& run : runs)
        commands.push_back(run.command);
    return commands;
}

// Leaves out the runs whose command was over before Esc could be pressed, but keeps those that
// were pressed and still ran to their end. The result can be empty, so callers check it before
// taking a median.
std::vector<Timing> pressedRuns(const CancelRuns& cancels)
{
    std::vector<Timing> pressed;
    for (const CancelRun& run : cancels.runs) {
        if (run.pressed)
            pressed.push_back(run.toIdle);
    }
    return pressed;
}

// What the medians of a command's runs say beside its longest pause.
std::string pauseDetails(const std::vector<PauseRun>& runs)
{
    // Each figure gets a median of its own, so the three may come from different runs. The most
    // work need not lie in the longest pause either: a long pause may be mostly waiting while a
    // shorter one computes more.
    std::vector<double> work;
    std::vector<double> commandTimes;
    std::vector<double> threadTimes;
    for (const PauseRun& run : runs) {
        threadTimes.push_back(run.longest.cpu);
        work.push_back(run.mostWork);
        commandTimes.push_back(run.commandSeconds);
    }
    return "the window thread's processor time in it " + duration(median(threadTimes)) +
           ", the most in any one pause " + duration(median(work)) + "; the command took " +
           duration(median(commandTimes));
}

// How many runs Esc was pressed in, of all, and how many of those ran to
// their end all the same.
std::string pressedCount(const CancelRuns& cancels)
{
    const auto pressed =
        std::count_if(cancels.runs.begin(), cancels.runs.end(), [](const CancelRun& run) { return run.pressed; });
    // Counts only runs that were pressed, so it is a part of the first number. With 5 runs, 4
    // pressed and 1 of those not stopped, the text is "4 of 5 runs, 1 of them not stopped".
    const auto notStopped = std::count_if(cancels.runs.begin(), cancels.runs.end(),
                                          [](const CancelRun& run) { return run.pressed && !run.stopped; });
    std::string count = std::to_string(pressed) + " of " + std::to_string(cancels.runs.size()) + " runs";
    if (notStopped > 0)
        count += ", " + std::to_string(notStopped) + " of them not stopped";
    return count;
}

std::string document(const DocumentFile& file)
{
    return megabytes(file.megabytes()) + ", " + std::to_string(file.lines) + " lines";
}

// Collects table rows of two widths: target and notMeasured write four columns, figures writes
// six. The counter belongs to the caller, must outlive this object and is added to, not reset.
class Rows {
public:
    explicit Rows(int& busy) : busy_(busy) {}

    void target(const std::string& measurement, const std::string& target, const std::string& measured, bool met,
                bool busy)
    {
        // A true flag adds 1. The same flag goes to the verdict, so the count and the marked rows
        // agree.
        busy_ += busy;
        out_ << "| " << measurement << " | " << target << " | " << measured << " | " << verdict(met, busy) << " |\n";
    }
    void notMeasured(const std::string& measurement, const std::string& target, const std::string& why)
    {
        out_ << "| " << measurement << " | " << target << " | " << why << " | not measured |\n";
    }
    // A row of the section's table: the median and largest of the runs.
    void figures(const std::string& measurement, const DocumentFile& file, const std::string& runs,
                 const std::vector<Timing>& timings, const char* processorTime)
    {
        // Without timings there is no median to take, so the row keeps its text about the runs and
        // shows dashes. The counter stays as it was.
        if (timings.empty()) {
            out_ << "| " << measurement << " | " << document(file) << " | " << runs << " | - | - | - |\n";
            return;
        }
        const Timing middle = median(timings);
        const bool busy = timesDisagree(middle.wall, middle.cpu);
        busy_ += busy;
        // The processorTime text is a suffix saying whose time it is. An empty string leaves it
        // out; a null pointer is not allowed, as its first character is read.
        out_ << "| " << measurement << " | " << document(file) << " | " << runs << " | " << duration(middle.wall)
             << " | " << duration(largestWall(timings)) << " | " << duration(middle.cpu)
             << (*processorTime ? std::string(" ") + processorTime : "") << busyMark(busy) << " |\n";
    }
    std::ostringstream& out() { return out_; }

private:
    int& busy_;
    std::ostringstream out_;
};

// These are std::function objects because timingsOf deduces Run from this parameter as well as
// from the list; a bare lambda passed there would not compile.
const std::function<Timing(const PauseRun&)> kLongest = [](const PauseRun& run) { return run.longest; };
const std::function<Timing(const KeysAfterRun&)> kCommandPause = [](const KeysAfterRun& run) {
    return run.command.longest;
};
const std::function<Timing(const KeysAfterRun&)> kSlowestKey = [](const KeysAfterRun& run) { return run.slowest; };
const std::function<Timing(const KeysAfterRun&)> kMedianKey = [](const KeysAfterRun& run) { return run.median; };

}  // namespace

// Returns rows without a table header, so they have to follow one with four columns. The pauses
// come first, then Esc, then the keystrokes.
std::string windowPauseTargets(const WindowPauseResults& results, int& busyTargets)
{
    Rows rows(busyTargets);
    const std::string size = megabytes(results.file.megabytes());
    for (const CommandPauses& pauses : results.pauses) {
        const std::vector<Timing> longest = timingsOf(pauses.runs, kLongest);

        const Timing middle = median(longest);
        // The median decides the verdict and the largest is only shown: a median of 45 ms meets
        // the target even beside a largest pause of 70 ms.
        rows.target("the window's longest pause during " + pauses.command + ", " + size, "at most 50 ms",
                    duration(middle.wall) + " median of " + std::to_string(longest.size()) + ", " +
                        duration(largestWall(longest)) + " largest (" + pauseDetails(pauses.runs) + ")",
                    middle.wall <= kPauseLimit, timesDisagree(middle.wall, middle.cpu));
    }
    // Gives one row to each command in the list of pauses and gathers that command's Esc moments
    // into it, separated by semicolons.
    for (const CommandPauses& pauses : results.pauses) {
        const std::string name = "Esc to the window idle, " + pauses.command + ", " + size;
        std::string measured;
        // The row is met only if the median of each pressed moment is within the limit, and it is
        // busy as soon as one of them is.
        bool met = true;
        bool busy = false;
        bool any = false;
        for (const CancelRuns& cancels : results.cancels) {
            if (cancels.command != pauses.command)
                continue;
            const std::vector<Timing> pressed = pressedRuns(cancels);
            measured += (measured.empty() ? "" : "; ") + cancels.moment + ": ";
            // A moment at which no run was pressed is named in the text but has no say in the
            // verdict.
            if (pressed.empty()) {
                measured += "the command was over before";
                continue;
            }
            any = true;
            const Timing middle = median(pressed);
            measured += duration(middle.wall) + " median of " + pressedCount(cancels) + " (processor time " +
                        duration(middle.cpu) + ")";
            met = met && middle.wall <= kEscLimit;
            busy = busy || timesDisagree(middle.wall, middle.cpu);
        }
        // If no moment was pressed, met still holds its starting value of true, so the row must go
        // to notMeasured instead of passing.
        if (any)
            rows.target(name, "within 200 ms", measured, met, busy);
        else
            rows.notMeasured(name, "within 200 ms", measured);
    }
    for (const KeysAfterCommand& keys : results.keysAfter) {
        // Takes the slowest key of each run first and then the median of those. Slowest keys of
        // 12, 14 and 19 ms give 14 ms, which passes; exactly 16 ms would not, as this limit is
        // strict.
        const std::vector<Timing> slowest = timingsOf(keys.runs, kSlowestKey);
        const Timing middle = median(slowest);
        rows.target("the slowest of " + std::to_string(results.keystrokes) + " keystrokes at line 1 after " +
                        keys.command + ", " + std::to_string(results.keystrokeFile.lines) + " lines",
                    "under 16 ms",
                    duration(middle.wall) + " median of " + std::to_string(slowest.size()) + " runs' slowest, " +
                        duration(largestWall(slowest)) + " the slowest of all (processor time " + duration(middle.cpu) +
                        "); the median keystroke " + duration(median(timingsOf(keys.runs, kMedianKey)).wall) + "; " +
                        keys.command + "'s longest pause " +
                        duration(median(timingsOf(keys.runs, kCommandPause)).wall) + " (" +
                        pauseDetails(commandRuns(keys.runs)) + ")",
                    middle.wall < kKeystrokeLimit, timesDisagree(middle.wall, middle.cpu));
    }
    return rows.out().str();
}

std::string windowPauseSection(const WindowPauseResults& results, int& busyRows)
{
    // Runs of Esc alone do not bring about a section; pauses or keystrokes are needed.
    if (results.pauses.empty() && results.keysAfter.empty())
        return "";
    Rows rows(busyRows);
    std::ostringstream& out = rows.out();
    out << "## The window's pauses\n\n"
        << "Each run is a process of its own that opens the document untimed and clicks the command (Open opens it "
        << "again). "
        << "A timer ticking every millisecond on the window's event loop finds the longest time the loop did not "
        << "run, from the click to the command's end with its events processed; its processor time is the window "
        << "thread's within that stretch. Esc is pressed 0.1 s into the command's long step, or once the step "
        << "has done half its work; the time runs from the key to the command's end with its events processed, "
        << "and the command must leave the document as it was. The keystrokes are typed at line 1 while the view "
        << "shows the end, as in the typing rows, right after the command; processor time is the process's.\n\n"
        << "| measurement | document | runs | median | largest | processor time (median) |\n"
        << "|---|---|---|---|---|---|\n";
    for (const CommandPauses& pauses : results.pauses) {
        // The command's name picks the document, by exact match, so renaming Validate where the
        // results are filled in would show the wrong size here.
        const DocumentFile& file = pauses.command == "Validate" ? results.validatedFile : results.file;
        rows.figures("longest pause during " + pauses.command, file, std::to_string(pauses.runs.size()),
                     timingsOf(pauses.runs, kLongest), "(window thread)");
    }
    for (const CancelRuns& cancels : results.cancels) {
        const DocumentFile& file = cancels.command == "Validate" ? results.validatedFile : results.file;
        const std::vector<Timing> pressed = pressedRuns(cancels);
        // Each moment has a row of its own here. When no run was pressed, the runs column still
        // says so, as in "0 of 5 runs", before the dashes.
        rows.figures("Esc " + cancels.moment + " of " + cancels.command + ", to the window idle", file,
                     pressedCount(cancels), pressed, "");
    }
    for (const KeysAfterCommand& keys : results.keysAfter) {
        const std::string runs = std::to_string(keys.runs.size());
        const std::string start = keys.command + ", then " + std::to_string(results.keystrokes) + " keys at line 1: ";
        rows.figures(start + "the command's longest pause", results.keystrokeFile, runs,
                     timingsOf(keys.runs, kCommandPause), "(window thread)");
        rows.figures(start + "the slowest key", results.keystrokeFile, runs, timingsOf(keys.runs, kSlowestKey), "");
        rows.figures(start + "the median key", results.keystrokeFile, runs, timingsOf(keys.runs, kMedianKey), "");
    }
    // The blank line ends the Markdown table, so that text appended after it is not read as
    // another row.
    out << "\n";
    return out.str();
}

}  // namespace quillon::bench
