// Measurements run as child processes of quillon-bench.
#include "bench/measurement_child.h"

#include "bench/bench_session.h"
#include "bench/child_process.h"
#include "bench/command_bench.h"
#include "bench/editing_bench.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace quillon::bench {

namespace {

// What a measuring child printed: "wall", "cpu" and "peak-kb" lines.
Measurement readReport(const std::string& reportPath)
{
    std::ifstream in(reportPath);
    std::string word;
    double value = 0;
    // Negative times and a zero peak stand for figures the report did not give. A report that
    // cannot be opened leaves them all so, and the callers test for them.
    Measurement measurement{{-1, -1}, 0};
    // Takes a word and a number at a time and stops at the first pair that does not parse, keeping
    // the figures read before it. Pairs with other words are passed over.
    while (in >> word >> value) {
        if (word == "wall")
            measurement.timing.wall = value;
        else if (word == "cpu")
            measurement.timing.cpu = value;
        else if (word == "peak-kb")
            measurement.peakKilobytes = static_cast<long>(value);
    }
    // Removed once read, so a later child given the same path cannot be credited with these
    // figures.
    std::remove(reportPath.c_str());
    return measurement;
}

// The last line that is not empty, or an empty string when the file has none or cannot be opened.
std::string lastLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty())
            last = line;
    }
    return last;
}

// The memory cap is tested first, so a child stopped for it is reported that way even when a
// signal is set as well. A plain failure reads like "exit code 2: quillon-bench: unknown
// measurement foo".
std::string whyItStopped(const ChildRun& child, const std::string& errorLine)
{
    if (child.stoppedForMemory)
        return "stopped by the benchmark at its memory cap";
    if (child.signal != 0)
        return std::string("killed by signal ") + std::to_string(child.signal) + " (" + strsignal(child.signal) + ")";
    return "exit code " + std::to_string(child.exitCode) + (errorLine.empty() ? "" : ": " + errorLine);
}

long highWaterKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number starts after the six characters of "VmHWM:"; atol skips the blanks before it
        // and stops at the unit. Without such a line the result is 0, which the parent side takes
        // as no peak.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

}  // namespace

ChildOutcome tryMeasureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                               const std::string& saveTarget, const std::string& reportPath, long memoryCapKilobytes)
{
    const std::string errorPath = reportPath + ".err";
    const ChildRun child = runChild({self, "--measure", name, file.path, "--save-to", saveTarget}, reportPath,
                                    errorPath, memoryCapKilobytes);
    const std::string errorLine = lastLine(errorPath);
    std::remove(errorPath.c_str());
    ChildOutcome outcome;
    outcome.measurement = readReport(reportPath);
    if (child.exitCode != 0 || child.stoppedForMemory) {
        outcome.failure = whyItStopped(child, errorLine);
        // A child that died printed no peak; what polling saw of it is the
        // best figure there is (none without a cap: ru_maxrss would mix in
        // this process's own high-water mark).
        outcome.measurement.peakKilobytes = child.polledPeakKilobytes;
        // The times of the child as runChild saw it replace those of the report, so they are not
        // the command's alone.
        outcome.measurement.timing = {child.seconds, child.cpuSeconds};
        return outcome;
    }
    // Exit code 0 is not enough: a figure still at its starting value means the report was
    // incomplete, and it must not enter a median or a ratio as if measured.
    if (outcome.measurement.timing.wall < 0 || outcome.measurement.timing.cpu < 0 ||
        outcome.measurement.peakKilobytes <= 0) {
        outcome.failure = "printed no times or no peak";
        return outcome;
    }
    outcome.finished = true;
    return outcome;
}

Measurement measureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                           const std::string& saveTarget, const std::string& reportPath)
{
    // The child learns the file's size and line count from the file itself.
    const ChildOutcome outcome = tryMeasureInChild(self, name, file, saveTarget, reportPath);
    if (!outcome.finished)
        throw std::runtime_error("The " + name + " measurement failed on " + file.path + ": " + outcome.failure);
    return outcome.measurement;
}

long restingKilobytesInChild(const std::string& self, const std::string& reportPath)
{
    const ChildRun child = runChild({self, "--resting"}, reportPath, "");
    const Measurement report = readReport(reportPath);
    // A resting child prints its peak alone, so the times stay at -1 here and are not tested.
    if (child.exitCode != 0 || report.peakKilobytes <= 0)
        throw std::runtime_error("The resting main window reported no peak memory");
    return report.peakKilobytes;
}

int runMeasurement(const std::string& name, const std::string& path, const std::string& saveTarget)
{
    // The names are what the parent passes after --measure. Only "save" needs a second path, so a
    // lambda adds it; it holds saveTarget by reference, which is enough because the map does not
    // outlive this call.
    const std::map<std::string, std::function<Timing(const DocumentFile&)>> measurements = {
        {"open", timeOpen},
        {"save", [&saveTarget](const DocumentFile& file) { return timeSaveAs(file, saveTarget); }},
        {"format", timeFormat},
        {"validate", timeValidate},
        {"find", timeFindMissing},
        {"xpath", timeXPath},
        {"colour", timeColourAll},
        {"copy", timeSelectAllCopy},
        {"ctrl-end", timeCtrlEndAfterTyping},
    };
    const auto found = measurements.find(name);
    if (found == measurements.end()) {
        std::fprintf(stderr, "quillon-bench: unknown measurement %s\n", name.c_str());
        return 2;
    }
    // Tested before the document is read, so a missing target fails at once.
    if (name == "save" && saveTarget.empty()) {
        std::fprintf(stderr, "quillon-bench: the save measurement needs --save-to FILE\n");
        return 2;
    }
    // The argument is evaluated first: the whole file is read and counted before the measurement
    // function starts its clock.
    const Timing timing = found->second(describeDocument(path));
    // The peak is read after the command has run, so it includes the command's memory. The words
    // must match those readReport looks for.
    std::printf("wall %.9f\ncpu %.9f\npeak-kb %ld\n", timing.wall, timing.cpu, highWaterKilobytes());
    return 0;
}

int runResting()
{
    BenchSession session;
    session.settle();
    std::printf("peak-kb %ld\n", highWaterKilobytes());
    return 0;
}

}  // namespace quillon::bench
