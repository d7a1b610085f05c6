#pragma once
// The window's pauses in the Markdown report: rows of the targets table and
// a section of their own. Each adds the figures measured while other work
// took the processor (processor time and wall time more than 20 % apart)
// to the count it is given.

#include "bench/window_pause_results.h"

#include <string>

namespace quillon::bench {

std::string windowPauseTargets(const WindowPauseResults& results, int& busyTargets);
std::string windowPauseSection(const WindowPauseResults& results, int& busyRows);

}  // namespace quillon::bench
