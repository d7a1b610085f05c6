#pragma once
// What one benchmark run measured, ready to be written as a report.

#include "bench/document_file.h"
#include "bench/timing.h"

#include <cmath>
#include <string>
#include <vector>

namespace quillon::bench {

// A command's median times in Quillon and the reference tool's on the same file.
struct Comparison {
    Timing quillon{NAN, NAN};
    Timing reference{NAN, NAN};
    double ratio() const { return quillon.wall / reference.wall; }
    double cpuRatio() const { return quillon.cpu / reference.cpu; }
};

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
    Timing colour{NAN, NAN};
    Timing selectAllCopy{NAN, NAN};
    long restKilobytes = 0;  // the open-only process before opening
    long peakKilobytes = 0;  // ... and its peak after opening
    long xmllintPeakKilobytes = 0;
};

struct EditingResults {
    DocumentFile keystrokeFile;
    int keystrokes = 0;
    Timing keystrokeMedian{NAN, NAN};
    double keystrokeMax = NAN;  // the slowest keystroke's wall time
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
    std::vector<SizeResults> sizes;
    EditingResults editing;
};

}  // namespace quillon::bench
