// xmllint and grep as child processes.
#include "bench/reference_tools.h"

#include "bench/child_process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillon::bench {

namespace {

Timing childTiming(const ChildRun& run)
{
    return {run.seconds, run.cpuSeconds};
}

ChildRun runChecked(const std::vector<std::string>& argv, int expectedExit = 0,
                    const std::string& outputPath = "/dev/null")
{
    const ChildRun run = runChild(argv, outputPath);
    if (run.exitCode != expectedExit) {
        std::string command;
        for (const std::string& word : argv)
            command += word + ' ';
        throw std::runtime_error(command + "exited with " + std::to_string(run.exitCode));
    }
    return run;
}

}  // namespace

Timing timeXmllintParse(const DocumentFile& file)
{
    return childTiming(runChecked({"xmllint", "--noout", file.path}));
}

Timing timeXmllintFormat(const DocumentFile& file)
{
    return childTiming(runChecked({"xmllint", "--format", file.path}));
}

Timing timeXmllintValidate(const DocumentFile& file)
{
    return childTiming(runChecked({"xmllint", "--valid", "--noout", file.path}));
}

Timing timeXmllintSave(const DocumentFile& file, const std::string& target)
{
    const Timing seconds = childTiming(runChecked({"xmllint", "--output", target, file.path}));
    std::remove(target.c_str());
    return seconds;
}

Timing timeGrepMissing(const DocumentFile& file)
{
    // grep exits with 1 when nothing matches; the count it prints must be 0.
    const std::string countPath = file.path + ".grep-count";
    const Timing seconds = childTiming(runChecked({"grep", "-c", std::string(kMissingWord), file.path}, 1, countPath));
    std::ifstream in(countPath);
    std::string count;
    std::getline(in, count);
    std::remove(countPath.c_str());
    if (count != "0")
        throw std::runtime_error("grep -c counted '" + count + "' lines holding the missing word");
    return seconds;
}

Timing timeXmllintXPath(const DocumentFile& file)
{
    // xmllint prints the one item found; it exits with 10 when nothing matches.
    return childTiming(runChecked({"xmllint", "--xpath", std::string(kOneItemExpression), file.path}));
}

// A child started straight from this process inherits its high-water mark
// (Linux keeps ru_maxrss across exec, and the spawn shares our memory until
// then), so xmllint runs under /usr/bin/time, a small process whose own
// child's figure is clean.
long xmllintParsePeakKilobytes(const DocumentFile& file)
{
    if (!std::filesystem::exists("/usr/bin/time"))
        return runChecked({"xmllint", "--noout", file.path}).peakKilobytes;
    const std::string reportPath = file.path + ".time";
    const ChildRun run = runChild({"/usr/bin/time", "-v", "xmllint", "--noout", file.path}, "/dev/null", reportPath);
    std::ifstream in(reportPath);
    std::string line;
    long peak = 0;
    const std::string label = "Maximum resident set size (kbytes):";
    while (std::getline(in, line)) {
        const std::size_t at = line.find(label);
        if (at != std::string::npos)
            peak = std::atol(line.c_str() + at + label.size());
    }
    std::remove(reportPath.c_str());
    if (run.exitCode != 0 || peak == 0)
        throw std::runtime_error("/usr/bin/time -v xmllint --noout " + file.path + " failed or reported no peak");
    return peak;
}

}  // namespace quillon::bench
