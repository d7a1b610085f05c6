#pragma once
// What the window's pauses came to: the longest time the main window's event
// loop stood still during each long command, the time from Esc to the window
// idle again, and the slowest keystroke after a command.

#include "bench/document_file.h"
#include "bench/timing.h"

#include <string>
#include <vector>

namespace quillon::bench {

// The pauses of the event loop during one command: the longest (wall time,
// and the window thread's processor time within it), the most processor
// time the window thread spent in any one pause (work of the window's own,
// which other programs on the machine do not lengthen), and the command's
// own time.
struct PauseRun {
    Timing longest;
    double mostWork = 0;
    double commandSeconds = 0;
};

struct CommandPauses {
    std::string command;  // "Open"
    std::vector<PauseRun> runs;
};

// Esc pressed at one moment of a command's long step.
struct CancelRun {
    bool pressed = false;  // false: the step was over before the moment came
    // The command left everything as it was; false when it ran to its end
    // all the same (Esc came as its last work was done).
    bool stopped = false;
    // From the key to the command's end with the window's events processed:
    // wall time and this process's processor time.
    Timing toIdle;
};

struct CancelRuns {
    std::string command;
    std::string moment;  // "0.1 s into the step"
    std::vector<CancelRun> runs;
};

// A command on the typing document, then keys typed at line 1.
struct KeysAfterRun {
    PauseRun command;
    Timing slowest;  // the slowest keystroke, by wall time
    Timing median;
};

struct KeysAfterCommand {
    std::string command;
    std::vector<KeysAfterRun> runs;
};

struct WindowPauseResults {
    DocumentFile file;           // Open, Save as, Format
    DocumentFile validatedFile;  // the same kind of text with its DTD, for Validate
    DocumentFile keystrokeFile;
    int keystrokes = 0;  // typed after each command
    std::vector<CommandPauses> pauses;
    std::vector<CancelRuns> cancels;
    std::vector<KeysAfterCommand> keysAfter;
};

}  // namespace quillon::bench
