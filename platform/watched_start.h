#pragma once
// Starts a program on its own, outside the program's process group, and
// watches it for a moment: a program that ends at once with a failure status
// did not really start, though starting it worked.

#include <chrono>
#include <string>
#include <vector>

namespace quillon {

struct WatchedStart {
    enum class Outcome {
        Running,     // still running when the watch ended; it runs on, on its own
        Succeeded,   // ended within the watch with status 0
        Failed,      // ended within the watch with another status, or by a signal
        NotStarted,  // could not be run at all
    };
    Outcome outcome = Outcome::NotStarted;
    int exitStatus = 0;  // Failed: the status, or 128 + the signal's number
    int error = 0;       // NotStarted: the errno of the failed start
};

// `path` is the program's file; `arguments` follow the program's name, each
// handed over as one argument, never through a shell.
WatchedStart startWatched(const std::string& path, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds watch);

}  // namespace quillon
