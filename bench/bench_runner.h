#pragma once
// Runs the whole benchmark: generates the documents, measures Quillon's
// commands and the reference tools side by side, and collects the medians.

#include "bench/bench_options.h"
#include "bench/bench_results.h"

#include <string>

namespace quillon::bench {

class BenchRunner {
public:
    // `self` is this program's file, started again in its open-only mode.
    BenchRunner(BenchOptions options, std::string self);
    ~BenchRunner();
    BenchRunner(const BenchRunner&) = delete;
    BenchRunner& operator=(const BenchRunner&) = delete;

    // Progress goes to standard error. Throws on the first failed check.
    BenchResults run();

private:
    SizeResults measureSize(double megabytes);
    SizeResults measureUnicodeSize(double megabytes);
    EditingResults measureEditing();
    void measurePeakMemory(SizeResults& results);
    int runsFor(double megabytes) const;
    std::string workPath(const std::string& name) const;

    BenchOptions options_;
    std::string self_;
    std::string workDirectory_;
    bool ownsWorkDirectory_ = false;
};

// The open-only mode: opens the file in a main window and prints
// "rest-kb N" and "peak-kb N" (VmHWM before and after). Returns the exit code.
int runOpenOnly(const std::string& path);

}  // namespace quillon::bench
