#pragma once
// What repeated runs of one measurement give: each run's times and the peak
// memory of its process, and the figures the report takes from them.

#include "bench/timing.h"

#include <vector>

namespace quillon::bench {

// One Quillon measurement in a process of its own.
struct Measurement {
    Timing timing;
    long peakKilobytes = 0;  // the process's VmHWM when the command was done
};

struct Runs {
    std::vector<Measurement> runs;
    bool measured() const { return !runs.empty(); }
    Timing median() const;
    // The largest peak of the runs: memory is a limit, not an average.
    long peakKilobytes() const;
};

// Quillon and a reference tool, run alternately; run i of one pairs with
// run i of the other, so both saw about the same machine load.
struct Comparison {
    Runs quillon;
    std::vector<Timing> reference;
    bool measured() const { return quillon.measured(); }
    Timing referenceMedian() const { return median(reference); }
    // The median and the best (smallest) of the per-pair wall time ratios.
    double ratio() const;
    double bestRatio() const;
    // The median of the per-pair processor time ratios.
    double cpuRatio() const;
};

// Processor time and wall time tell different stories, by more than 20 %:
// other work took the processor from the measured program or the tool, so
// the wall figure says more about the machine than about the program.
bool timesDisagree(double wallFigure, double cpuFigure);

}  // namespace quillon::bench
