#pragma once
// How long the main window stands still around its long commands, measured
// in one main window: the longest time its event loop did not run while a
// command ran, the time from Esc to the window idle again, and the slowest
// keystroke at line 1 after a command.

#include "bench/document_file.h"
#include "bench/window_pause_results.h"

#include <functional>
#include <string>

namespace quillon::bench {

class BenchSession;

// The commands measured: "open", "save", "format", "validate", "config".
// Each opens the document first, untimed (Open opens it again, so the text
// it replaces is as large); Save as writes to `saveTarget`, which is
// removed again.
PauseRun timeLongestPause(const std::string& command, const DocumentFile& file, const std::string& saveTarget);

// Esc pressed once the long step has run 0.1 s ("early") or has done half
// its work ("half"), with an unsaved edit in the text; the command must
// leave the document as it was.
CancelRun timeCancel(const std::string& command, const std::string& moment, const DocumentFile& file,
                     const std::string& saveTarget);

// The command ("open", "format", "config") with its longest pause, then
// `keys` characters typed at line 1 while the view shows the end.
KeysAfterRun timeKeysAfter(const std::string& command, const DocumentFile& file, int keys);

// The pauses of the window's event loop during `work` (the command's time
// is left at 0). The time before the loop first runs and after it last ran
// counts too.
PauseRun loopPausesDuring(const std::function<void()>& work);

}  // namespace quillon::bench
