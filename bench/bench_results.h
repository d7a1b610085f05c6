#pragma once
// What one benchmark run measured, ready to be written as a report.

#include "bench/document_file.h"
#include "bench/measurement.h"
#include "bench/parse_floor_results.h"
#include "bench/window_pause_results.h"

#include <cmath>
#include <string>
#include <vector>

namespace quillon::bench {

struct SizeResults {
    // The UTF-8 catalogue, on which only Open, Find and colouring are timed.
    bool unicode = false;
    DocumentFile file;           // without a document type: Format refuses one
    DocumentFile validatedFile;  // the same kind of text with its DTD, for Validate
    int runs = 0;
    Comparison open;      // xmllint --noout
    Comparison save;      // xmllint --output
    Comparison format;    // xmllint --format
    Comparison validate;  // xmllint --valid --noout
    Comparison find;      // grep -c
    Comparison xpath;     // xmllint --xpath
    Runs colour;
    Runs selectAllCopy;
    Runs ctrlEnd;                   // only on the largest ASCII document
    long xmllintPeakKilobytes = 0;  // xmllint --noout
};

// One command on the very large document, run once: it either finishes,
// with its times and peak, or says why not.
struct HugeRun {
    std::string command;
    bool finished = false;
    std::string failure;
    Measurement measurement;
};

struct HugeResults {
    DocumentFile file;
    DocumentFile validatedFile;
    std::vector<HugeRun> runs;
};

struct EditingResults {
    DocumentFile keystrokeFile;
    int keystrokes = 0;
    Timing keystrokeMedian{NAN, NAN};
    double keystrokeMax = NAN;          // the slowest keystroke's wall time
    DocumentFile unicodeKeystrokeFile;  // the UTF-8 catalogue, "\u00e9" typed
    Timing unicodeKeystrokeMedian{NAN, NAN};
    double unicodeKeystrokeMax = NAN;
    DocumentFile commentFile;
    int commentRuns = 0;
    Timing commentMedian{NAN, NAN};
};

struct BenchResults {
    std::string date;
    unsigned cores = 0;
    std::string processor;
    double loadBefore = NAN;  // the one-minute load average as the run began
    double loadAfter = NAN;
    // Measurements pinned to the fastest processor, and the largest speed
    // difference between processors seen before one (see processor_choice.h).
    int processorPicks = 0;
    double processorSpread = 1;
    int repeat = 0;  // runs per measurement below bigFrom
    int bigRepeat = 0;
    double bigFromMegabytes = 0;
    // A fresh main window that opens nothing: the median VmHWM of `repeat` processes.
    long restKilobytes = 0;
    std::vector<SizeResults> sizes;
    EditingResults editing;
    HugeResults huge;  // no runs when the very large document was not asked for
    ParseFloorResults parseFloor;
    WindowPauseResults windowPauses;
};

}  // namespace quillon::bench
