#pragma once
// Runs the whole benchmark: generates the documents, measures Quillon's
// commands and the reference tools side by side, and collects every run.

#include "bench/bench_options.h"
#include "bench/bench_results.h"
#include "bench/processor_choice.h"

#include <string>

namespace quillon::bench {

class BenchRunner {
public:
    // `self` is this program's file, started again for each measurement.
    BenchRunner(BenchOptions options, std::string self);
    ~BenchRunner();
    BenchRunner(const BenchRunner&) = delete;
    BenchRunner& operator=(const BenchRunner&) = delete;

    // Progress goes to standard error. Throws on the first failed check.
    BenchResults run();

private:
    void measureCommandsAndTyping(BenchResults& results);
    SizeResults measureSize(double megabytes, bool largest);
    SizeResults measureUnicodeSize(double megabytes);
    EditingResults measureEditing();
    long measureResting();
    BenchResults finished(BenchResults& results);
    Measurement measure(const char* name, const DocumentFile& file);
    int runsFor(double megabytes) const;
    std::string workPath(const std::string& name) const;

    BenchOptions options_;
    std::string self_;
    std::string workDirectory_;
    bool ownsWorkDirectory_ = false;
    ProcessorPicker processors_;
};

}  // namespace quillon::bench
