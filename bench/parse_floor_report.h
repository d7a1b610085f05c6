#pragma once
// The report's rows for the comparisons with libxml2's streaming reader.

#include "bench/parse_floor_results.h"

#include <string>
#include <vector>

namespace quillon::bench {

struct FloorTarget {
    std::string measurement;
    std::string target;
    std::string measured;
    bool met = false;
};

// The target rows: Open within 1.2 x and Validate within 1.5 x of the
// streaming reader's processor time; the peaks above the resting size
// within 1.6 x the file (Open) and 2.6 x (Save as, Validate).
std::vector<FloorTarget> parseFloorTargets(const ParseFloorResults& results, long restKilobytes);

// The section with every figure; empty when nothing was measured.
std::string parseFloorSection(const ParseFloorResults& results, long restKilobytes);

}  // namespace quillon::bench
