#pragma once
// Writes a benchmark run as Markdown: the targets with what was measured
// next to them, every measurement per size, and the growth from the small
// to the large document.

#include "bench/bench_results.h"

#include <string>

namespace quillon::bench {

std::string markdownReport(const BenchResults& results);

}  // namespace quillon::bench
