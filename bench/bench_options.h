#pragma once
// The command line of quillon-bench: document sizes, repeat counts, where the
// Markdown table goes, and the child modes each measurement runs in.

#include <optional>
#include <string>
#include <vector>

namespace quillon::bench {

struct BenchOptions {
    std::vector<double> sizesMegabytes{1, 10, 50, 200};
    // Sizes of the UTF-8 catalogue, on which Open, Find and colouring are timed.
    std::vector<double> unicodeSizesMegabytes{50};
    int repeat = 5;     // runs per command for ordinary sizes (median)
    int bigRepeat = 5;  // runs per command from bigFromMegabytes on
    double bigFromMegabytes = 100;
    double hugeMegabytes = 0;       // the very large document, each command once; 0: none
    long keystrokeLines = 1000000;  // lines of the document typed into at the top
    int keystrokes = 25;            // characters typed there (median)
    double commentMegabytes = 6;    // the document "<!--" is typed into
    std::string outputPath;         // the Markdown table; empty: standard output only
    std::string workDirectory;      // generated files; empty: a fresh folder under /tmp
    bool resting = false;           // child mode: start the main window, print its peak memory
    // Child mode: one measurement (open, save, format, validate, find, colour,
    // copy, ctrl-end, or one of the window's pauses) on one file, its figures
    // printed; Save as writes to saveTarget.
    std::string measure;
    std::string measureFile;
    std::string saveTarget;
    // The window's pauses: the document of the longest pause and Esc rows
    // (0: none), the keys typed at line 1 after a command, and whether only
    // these rows run.
    double pauseMegabytes = 200;
    int keysAfterCommand = 1000;
    bool windowPausesOnly = false;
    bool showHelp = false;
    // Against libxml2's streaming reader: the compared documents and the one
    // the peaks are taken on (0: none); only those rows when asked.
    double floorMegabytes = 50;
    double floorPeakMegabytes = 60;
    bool floorOnly = false;
};

// Parses the arguments; on a mistake returns nothing and sets `error`.
std::optional<BenchOptions> parseBenchOptions(int argc, char** argv, std::string& error);
const char* benchUsage();

}  // namespace quillon::bench
