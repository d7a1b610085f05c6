#pragma once
// Quillon's parse against the real floor for one: libxml2's own streaming
// reader (`xmllint --stream`), which keeps no tree and no copy of the text.
// Open and Validate are timed against it on the generated catalogue and on a
// document of dense records; and the peak memory of Open, Save as and
// Validate is taken on a document of short lines with an ID on every record,
// where every per-line and per-ID cost shows.

#include "bench/parse_floor_results.h"
#include "bench/processor_choice.h"

#include <functional>
#include <string>

namespace quillon::bench {

struct ParseFloorPlan {
    std::string self;             // quillon-bench, started again for each measurement
    double compareMegabytes = 0;  // the compared documents; 0: none
    double peakMegabytes = 0;     // the document the peaks are taken on; 0: none
    int runs = 1;
    std::function<std::string(const std::string&)> workPath;
};

// Progress goes to standard error; throws on the first failed check.
ParseFloorResults measureParseFloor(const ParseFloorPlan& plan, ProcessorPicker& processors);

}  // namespace quillon::bench
