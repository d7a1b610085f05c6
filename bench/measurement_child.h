#pragma once
// One measurement in a process of its own. Each run starts from a fresh
// heap, as the reference tools do, so a measurement neither profits from
// memory an earlier one left mapped nor pays for its clean-up, and the
// process's high-water mark (VmHWM, which a new program starts afresh) is
// that measurement's peak memory.

#include "bench/document_file.h"
#include "bench/measurement.h"

#include <string>

namespace quillon::bench {

struct ChildOutcome {
    bool finished = false;
    std::string failure;  // why not, when it did not
    Measurement measurement;
};

// Parent side: runs `self --measure NAME FILE` and reads what it prints.
// The `try` form reports a failure (a failed check, a crash, the memory cap)
// instead of throwing, and keeps the child's last error line.
ChildOutcome tryMeasureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                               const std::string& saveTarget, const std::string& reportPath,
                               long memoryCapKilobytes = 0);
// Throws std::runtime_error when the child fails (its errors go to stderr).
Measurement measureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                           const std::string& saveTarget, const std::string& reportPath);
// The peak memory of `self --resting`: the main window started, nothing opened.
long restingKilobytesInChild(const std::string& self, const std::string& reportPath);

// Child side: runs the named measurement and prints "wall S", "cpu S" and
// "peak-kb N". Returns the exit code; an unknown name is 2.
int runMeasurement(const std::string& name, const std::string& path, const std::string& saveTarget);
// Starts the main window, lets it settle and prints "peak-kb N".
int runResting();

}  // namespace quillon::bench
