// The window's pauses, each run in a process of its own.
#include "bench/window_pauses_bench.h"

#include "bench/child_process.h"
#include "bench/report_format.h"
#include "bench/window_pauses.h"
#include "bench/xml_generator.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace quillon::bench {

namespace {

// Generates the documents, then measures pauses, cancels and keystrokes by starting the program
// again for each single run. The parent side loops over commands and repeats, and ChildRunner
// passes a measurement name such as "pause-open" on the command line. In the child,
// runWindowPauseMeasurement takes that name apart, does the work and prints its figures as lines
// of name and value. The parent reads those lines back from a file and fills WindowPauseResults
// from them. Measurement names and figure names are therefore a protocol: both sides must spell
// them alike.
struct NamedCommand {
    const char* name;   // as the child's measurement names it
    const char* shown;  // as the report names it
};

// On the large document; Validate on its twin with a DTD.
const NamedCommand kPausedCommands[] = {{"open", "Open"},
                                        {"save", "Save as"},
                                        {"format", "Format"},
                                        {"validate", "Validate"}};
// On the typing document.
const NamedCommand kCommandsBeforeKeys[] = {{"open", "Open"}, {"format", "Format"}, {"config", "Config"}};

// The name becomes the last part of a "cancel-" measurement and must contain no dash, because the
// child splits at the last one.
struct NamedMoment {
    const char* name;
    const char* shown;
};

const NamedMoment kMoments[] = {{"early", "0.1 s into the step"}, {"half", "at half the step's progress"}};

using Figures = std::map<std::string, double>;

// One figure a line, with nine decimals so that times keep their nanoseconds. Names must contain
// no blanks, as ChildRunner reads the lines back word by word.
void print(const Figures& figures)
{
    for (const auto& [name, value] : figures)
        std::printf("%s %.9f\n", name.c_str(), value);
}

// Runs `self --measure NAME FILE ...` and reads the figures it printed; its
// errors go to this program's standard error.
class ChildRunner {
public:
    // The two work files are named once and used again by every run, so runs of one runner must
    // follow each other and not overlap.
    ChildRunner(const std::string& self, const BenchOptions& options,
                const std::function<std::string(const std::string&)>& workPath)
        : self_(self),
          keys_(std::to_string(options.keysAfterCommand)),
          report_(workPath("pause-figures.txt")),
          saveTarget_(workPath("pause-saved.xml"))
    {
    }

    Figures run(const std::string& name, const DocumentFile& file) const
    {
        const ChildRun child =
            runChild({self_, "--measure", name, file.path, "--save-to", saveTarget_, "--keys-after-command", keys_},
                     report_, "");
        Figures figures;
        {
            // The inner block closes the file before it is removed. Reading ends at the first text
            // that is not a name and a number; a figure lost that way shows up later, when at()
            // throws for its name.
            std::ifstream in(report_);
            std::string figure;
            double value = 0;
            while (in >> figure >> value)
                figures[figure] = value;
        }
        // Both files go before the exit code is looked at, so a failed run leaves nothing for the
        // next one to pick up.
        std::remove(report_.c_str());
        std::remove(saveTarget_.c_str());
        if (child.exitCode != 0)
            throw std::runtime_error("The " + name + " measurement failed on " + file.path);
        return figures;
    }

private:
    std::string self_;
    std::string keys_;
    std::string report_;
    std::string saveTarget_;
};

// The child's half of the exchange; pauseOf reads the same four names back in the parent.
Figures pauseFigures(const PauseRun& run)
{
    return {{"pause-wall", run.longest.wall},
            {"pause-cpu", run.longest.cpu},
            {"most-work", run.mostWork},
            {"command", run.commandSeconds}};
}

// Throws std::out_of_range if a figure is missing, so an incomplete report is not taken for a time
// of 0.
PauseRun pauseOf(const Figures& figures)
{
    return {{figures.at("pause-wall"), figures.at("pause-cpu")}, figures.at("most-work"), figures.at("command")};
}

void measureCommandPauses(const ChildRunner& child, ProcessorPicker& processors, int runs, WindowPauseResults& results)
{
    for (const NamedCommand& command : kPausedCommands) {
        // The name is made a std::string because comparing two plain character pointers would
        // compare addresses, not text.
        const DocumentFile& file = std::string(command.name) == "validate" ? results.validatedFile : results.file;
        CommandPauses pauses{command.shown, {}};
        for (int run = 0; run < runs; ++run) {
            // Done before each run and not once per command, so the choice of processor is renewed
            // between repeats.
            processors.pinToFastest();
            pauses.runs.push_back(pauseOf(child.run(std::string("pause-") + command.name, file)));
            const PauseRun& last = pauses.runs.back();
            std::fprintf(stderr,
                         "[pauses] %-9s longest pause %s (window thread %s), most work in one %s, the command %s\n",
                         command.shown, duration(last.longest.wall).c_str(), duration(last.longest.cpu).c_str(),
                         duration(last.mostWork).c_str(), duration(last.commandSeconds).c_str());
        }
        results.pauses.push_back(std::move(pauses));
    }
}

void measureCancels(const ChildRunner& child, ProcessorPicker& processors, int runs, WindowPauseResults& results)
{
    for (const NamedCommand& command : kPausedCommands) {
        const DocumentFile& file = std::string(command.name) == "validate" ? results.validatedFile : results.file;
        for (const NamedMoment& moment : kMoments) {
            CancelRuns cancels{command.shown, moment.shown, {}};
            for (int run = 0; run < runs; ++run) {
                processors.pinToFastest();
                // Builds names such as "cancel-save-half": the command in the middle, the moment
                // last.
                const Figures figures = child.run(std::string("cancel-") + command.name + "-" + moment.name, file);
                CancelRun& last = cancels.runs.emplace_back();
                // The child prints its yes and no as 1 and 0, so these come back as numbers.
                last.pressed = figures.at("pressed") != 0;
                last.stopped = figures.at("stopped") != 0;
                // Both times are 0 when Esc was not pressed, so they mean something only together
                // with pressed.
                last.toIdle = {figures.at("wall"), figures.at("cpu")};
                const std::string outcome = !last.pressed  ? "the command was over before"
                                            : last.stopped ? "stopped, idle after " + duration(last.toIdle.wall)
                                                           : "ran to its end, idle after " + duration(last.toIdle.wall);
                std::fprintf(stderr, "[pauses] %-9s Esc %s: %s\n", command.shown, moment.shown, outcome.c_str());
            }
            results.cancels.push_back(std::move(cancels));
        }
    }
}

// Uses the document of many lines and its own list of commands. One child run gives both the
// command's pause and the keystroke times after it.
void measureKeysAfter(const ChildRunner& child, ProcessorPicker& processors, int runs, WindowPauseResults& results)
{
    for (const NamedCommand& command : kCommandsBeforeKeys) {
        KeysAfterCommand keys{command.shown, {}};
        for (int run = 0; run < runs; ++run) {
            processors.pinToFastest();
            const Figures figures = child.run(std::string("keys-after-") + command.name, results.keystrokeFile);
            KeysAfterRun& last = keys.runs.emplace_back();
            last.command = pauseOf(figures);
            last.slowest = {figures.at("slowest-wall"), figures.at("slowest-cpu")};
            last.median = {figures.at("median-wall"), figures.at("median-cpu")};
            std::fprintf(stderr, "[pauses] %-9s longest pause %s; then the slowest of %d keys %s (median %s)\n",
                         command.shown, duration(last.command.longest.wall).c_str(), results.keystrokes,
                         duration(last.slowest.wall).c_str(), duration(last.median.wall).c_str());
        }
        results.keysAfter.push_back(std::move(keys));
    }
}

}  // namespace

// Pauses and cancels share one pair of large documents, and the keystrokes get a document of their
// own. Each document is removed once its measurements are done, so the paths kept in the results
// no longer lead to a file afterwards.
WindowPauseResults measureWindowPauses(const std::string& self, const BenchOptions& options,
                                       ProcessorPicker& processors,
                                       const std::function<std::string(const std::string&)>& workPath)
{
    WindowPauseResults results;
    const ChildRunner child(self, options, workPath);
    // A size of 0 skips both the pauses and the cancels and leaves their lists empty; the
    // keystroke part below runs all the same.
    if (options.pauseMegabytes > 0) {
        std::fprintf(stderr, "[pauses] generating %g MB\n", options.pauseMegabytes);
        GeneratorTarget target;
        // A megabyte is a million bytes here: 2.5 becomes 2500000.
        target.minBytes = static_cast<std::size_t>(options.pauseMegabytes * 1e6);
        target.documentType = false;
        results.file = writeGeneratedDocument(workPath("pauses.xml"), target);
        target.documentType = true;
        results.validatedFile = writeGeneratedDocument(workPath("pauses-dtd.xml"), target);
        // Large documents get their own repeat count. With a limit of 50, a 50 MB document already
        // uses bigRepeat and one of 49 MB uses repeat.
        const int runs = options.pauseMegabytes >= options.bigFromMegabytes ? options.bigRepeat : options.repeat;
        measureCommandPauses(child, processors, runs, results);
        measureCancels(child, processors, runs, results);
        std::remove(results.file.path.c_str());
        std::remove(results.validatedFile.path.c_str());
    }
    // A fresh target, so that the size in bytes set above does not carry over to a document
    // measured in lines.
    GeneratorTarget lines;
    lines.minLines = static_cast<std::size_t>(options.keystrokeLines);
    lines.documentType = false;
    std::fprintf(stderr, "[pauses] generating a document of %ld lines\n", options.keystrokeLines);
    results.keystrokeFile = writeGeneratedDocument(workPath("pauses-lines.xml"), lines);
    // Set before the measuring starts, since measureKeysAfter prints it in its progress lines.
    results.keystrokes = options.keysAfterCommand;
    measureKeysAfter(child, processors, options.repeat, results);
    std::remove(results.keystrokeFile.path.c_str());
    return results;
}

// These prefixes must match the branches of runWindowPauseMeasurement, whose last branch takes
// whatever the first two did not.
bool isWindowPauseMeasurement(const std::string& name)
{
    for (const char* prefix : {"pause-", "cancel-", "keys-after-"}) {
        if (name.starts_with(prefix))
            return true;
    }
    return false;
}

// The child's side: runs one measurement and prints its figures. Failures leave as exceptions, so
// the return value is 0 whenever it returns.
int runWindowPauseMeasurement(const BenchOptions& options)
{
    const std::string& name = options.measure;
    // The command line carries only the path, so the child works out the document's figures again;
    // checkDone compares the result with them.
    const DocumentFile file = describeDocument(options.measureFile);
    if (name.starts_with("pause-")) {
        print(pauseFigures(timeLongestPause(name.substr(6), file, options.saveTarget)));
    } else if (name.starts_with("cancel-")) {
        // Split at the last dash: in "cancel-open-early" it is at 11, so the command is the 4
        // characters from 7, "open", and the moment is the rest from 12, "early".
        const std::size_t dash = name.rfind('-');
        const CancelRun run = timeCancel(name.substr(7, dash - 7), name.substr(dash + 1), file, options.saveTarget);
        print({{"pressed", run.pressed ? 1 : 0},
               {"stopped", run.stopped ? 1 : 0},
               {"wall", run.toIdle.wall},
               {"cpu", run.toIdle.cpu}});
    } else {
        // Skips the 11 characters of "keys-after-", so "keys-after-format" gives "format".
        const KeysAfterRun run = timeKeysAfter(name.substr(11), file, options.keysAfterCommand);
        Figures figures = pauseFigures(run.command);
        // insert does not replace figures already there, so these names must differ from the four
        // of pauseFigures.
        figures.insert({{"slowest-wall", run.slowest.wall},
                        {"slowest-cpu", run.slowest.cpu},
                        {"median-wall", run.median.wall},
                        {"median-cpu", run.median.cpu}});
        print(figures);
    }
    return 0;
}

}  // namespace quillon::bench
