// quillon-bench: times Quillon's commands on large generated documents against
// xmllint and grep, and writes the results as a Markdown table.
#include "bench/bench_options.h"
#include "bench/bench_runner.h"
#include "bench/measurement_child.h"
#include "bench/results_report.h"
#include "bench/window_pauses_bench.h"
#include "xmldoc/libxml_session.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

// Serves as both the parent and the processes it starts: with a resting or measuring option it
// does that one job and returns, otherwise BenchRunner drives the whole benchmark and the report
// is printed.
int main(int argc, char* argv[])
{
    using namespace quillon::bench;
    std::string error;
    const std::optional<BenchOptions> options = parseBenchOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quillon-bench: %s\n%s", error.c_str(), benchUsage());
        return 2;
    }
    if (options->showHelp) {
        std::printf("%s", benchUsage());
        return 0;
    }
    // Has to be set before QApplication is constructed, which picks the platform then. A value the
    // user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const quillon::LibxmlSession libxml;
    // Qt sees only the program name, so it cannot take the benchmark's options for its own.
    // QApplication keeps a reference to this count, which must outlive it.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    try {
        if (options->resting)
            return runResting();
        if (isWindowPauseMeasurement(options->measure))
            return runWindowPauseMeasurement(*options);
        if (!options->measure.empty())
            return runMeasurement(options->measure, options->measureFile, options->saveTarget);
        // The real path of the running program lets it be started again whatever argv[0] or the
        // working directory is.
        BenchRunner runner(*options, std::filesystem::read_symlink("/proc/self/exe").string());
        const std::string report = markdownReport(runner.run());
        // Printed before the file is written, so a failed write does not lose the measurements.
        std::printf("%s", report.c_str());
        if (!options->outputPath.empty()) {
            std::ofstream out(options->outputPath, std::ios::binary | std::ios::trunc);
            out << report;
            // Closing flushes the last of the text, so a full disk shows in the check below.
            out.close();
            if (!out) {
                std::fprintf(stderr, "quillon-bench: cannot write %s\n", options->outputPath.c_str());
                return 1;
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillon-bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
