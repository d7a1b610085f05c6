#pragma once
// Runs another program (a reference tool, or this program in its open-only
// mode) and measures it: wall time and the peak resident memory the kernel
// reports for it.

#include <string>
#include <vector>

namespace quillon::bench {

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;   // user and system time
    long peakKilobytes = 0;  // the child's ru_maxrss
    int exitCode = -1;       // -1 when it was killed by a signal
};

// Runs `argv` (argv[0] is looked up on PATH) with its standard output going
// to `outputPath` and standard error to `errorPath` (empty: this program's
// own). Throws
// std::runtime_error when the program cannot be started.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null",
                  const std::string& errorPath = "/dev/null");

}  // namespace quillon::bench
