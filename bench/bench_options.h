#pragma once
// The command line of quillon-bench: document sizes, repeat counts, where the
// Markdown table goes, and the open-only mode used to measure peak memory.

#include <optional>
#include <string>
#include <vector>

namespace quillon::bench {

struct BenchOptions {
    std::vector<double> sizesMegabytes{1, 10, 50, 200};
    // Sizes of the UTF-8 catalogue, on which Open, Find and colouring are timed.
    std::vector<double> unicodeSizesMegabytes{50};
    int repeat = 5;                // runs per command for ordinary sizes (median)
    int bigRepeat = 1;             // runs per command from bigFromMegabytes on
    double bigFromMegabytes = 100;
    long keystrokeLines = 1000000;  // lines of the document typed into at the top
    int keystrokes = 25;            // characters typed there (median)
    double commentMegabytes = 6;    // the document "<!--" is typed into
    std::string outputPath;         // the Markdown table; empty: standard output only
    std::string workDirectory;      // generated files; empty: a fresh folder under /tmp
    std::string openOnlyFile;       // child mode: open this file, print the peak memory
    // Child mode: one measurement (open, save, format, validate, find, colour,
    // copy) on one file, its times printed; Save as writes to saveTarget.
    std::string measure;
    std::string measureFile;
    std::string saveTarget;
    bool showHelp = false;
};

// Parses the arguments; on a mistake returns nothing and sets `error`.
std::optional<BenchOptions> parseBenchOptions(int argc, char** argv, std::string& error);
const char* benchUsage();

}  // namespace quillon::bench
