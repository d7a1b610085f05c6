#pragma once
// Runs another program (a reference tool, or this program in one of its
// measuring modes) and measures it: wall time, processor time and the peak
// resident memory the kernel reports for it.

#include <string>
#include <vector>

namespace quillon::bench {

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;          // user and system time
    long peakKilobytes = 0;         // the child's ru_maxrss
    int exitCode = -1;              // -1 when it was killed by a signal
    int signal = 0;                 // the signal that ended it, if one did
    bool stoppedForMemory = false;  // ended by the memory cap below
    // With a cap: the largest VmHWM seen while polling. Unlike ru_maxrss it
    // is the child's own, not carried over from this process across exec.
    long polledPeakKilobytes = 0;
};

// Runs `argv` (argv[0] is looked up on PATH) with its standard output going
// to `outputPath` and standard error to `errorPath` (empty: this program's
// own). With a memory cap, the child is killed once its resident memory
// passes that many kilobytes, so a very large document cannot push the
// machine into its out-of-memory killer. Throws std::runtime_error when the
// program cannot be started.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null",
                  const std::string& errorPath = "/dev/null", long memoryCapKilobytes = 0);

// The machine's available memory (MemAvailable), in kilobytes.
long availableMemoryKilobytes();

}  // namespace quillon::bench
