// xmllint and grep as child processes.
#include "bench/reference_tools.h"

#include "bench/child_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillon::bench {

namespace {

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

double timeXmllintParse(const DocumentFile& file)
{
    return runChecked({"xmllint", "--noout", file.path}).seconds;
}

double timeXmllintFormat(const DocumentFile& file)
{
    return runChecked({"xmllint", "--format", file.path}).seconds;
}

double timeXmllintValidate(const DocumentFile& file)
{
    return runChecked({"xmllint", "--valid", "--noout", file.path}).seconds;
}

double timeXmllintSave(const DocumentFile& file, const std::string& target)
{
    const double seconds = runChecked({"xmllint", "--output", target, file.path}).seconds;
    std::remove(target.c_str());
    return seconds;
}

double timeGrepMissing(const DocumentFile& file)
{
    // grep exits with 1 when nothing matches; the count it prints must be 0.
    const std::string countPath = file.path + ".grep-count";
    const double seconds = runChecked({"grep", "-c", std::string(kMissingWord), file.path}, 1, countPath).seconds;
    std::ifstream in(countPath);
    std::string count;
    std::getline(in, count);
    std::remove(countPath.c_str());
    if (count != "0")
        throw std::runtime_error("grep -c counted '" + count + "' lines holding the missing word");
    return seconds;
}

long xmllintParsePeakKilobytes(const DocumentFile& file)
{
    return runChecked({"xmllint", "--noout", file.path}).peakKilobytes;
}

}  // namespace quillon::bench
