#pragma once
// The window's pauses as benchmark rows: on a large document, the longest
// time the main window's event loop stood still during Open, Save as,
// Format and Validate, and the time from Esc to the window idle again; on
// the typing document, the slowest keystroke at line 1 after Open, Format
// and Config. Each run is a process of its own, as every command
// measurement is.

#include "bench/bench_options.h"
#include "bench/processor_choice.h"
#include "bench/window_pause_results.h"

#include <functional>
#include <string>

namespace quillon::bench {

// Parent side. `self` is this program, started for each run; `workPath`
// names a file in the work folder. Throws on the first run that fails.
WindowPauseResults measureWindowPauses(const std::string& self, const BenchOptions& options,
                                       ProcessorPicker& processors,
                                       const std::function<std::string(const std::string&)>& workPath);

// Child side: whether `--measure NAME` names one of these runs, and the run,
// its figures printed one "name value" a line. Returns the exit code.
bool isWindowPauseMeasurement(const std::string& name);
int runWindowPauseMeasurement(const BenchOptions& options);

}  // namespace quillon::bench
