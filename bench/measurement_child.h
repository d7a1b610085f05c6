#pragma once
// One command measurement in a process of its own. Each run starts from a
// fresh heap, as the reference tools do, so a measurement neither profits
// from memory an earlier one left mapped nor pays for its clean-up.

#include "bench/document_file.h"
#include "bench/timing.h"

#include <string>

namespace quillon::bench {

// Parent side: runs `self --measure NAME FILE` and reads the times it prints.
// Throws std::runtime_error when the child fails (its errors go to stderr).
Timing measureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                      const std::string& saveTarget, const std::string& reportPath);

// Child side: runs the named measurement and prints "wall S" and "cpu S".
// Returns the exit code; an unknown name is 2.
int runMeasurement(const std::string& name, const std::string& path, const std::string& saveTarget);

}  // namespace quillon::bench
