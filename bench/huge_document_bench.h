#pragma once
// The very large document: Open, Save as, Format and Validate once each, in
// fresh processes, to see that each finishes and how much memory it takes.
// A command that fails does not stop the benchmark; the report says why.

#include "bench/bench_results.h"

#include <functional>
#include <string>

namespace quillon::bench {

// `workPath` names a file in the benchmark's work folder; the generated
// documents are removed again as soon as their commands have run.
HugeResults measureHugeDocument(const std::string& self, double megabytes,
                                const std::function<std::string(const std::string&)>& workPath);

}  // namespace quillon::bench
