#pragma once
// What the comparisons with libxml2's own streaming reader measured: Open and
// Validate against `xmllint --stream` on the catalogue and on dense records,
// and the peak memory of Open, Save as and Validate on a document with an ID
// on every record.

#include "bench/document_file.h"
#include "bench/measurement.h"

#include <string>
#include <vector>

namespace quillon::bench {

// One document shape: Open on the text without its DTD, Validate on the same
// kind of text with it, as the other rows of the benchmark measure them.
struct FloorComparison {
    std::string shape;           // how the report names the document
    DocumentFile file;           // for Open
    DocumentFile validatedFile;  // for Validate
    Comparison open;             // xmllint --stream --noout
    Comparison validate;         // xmllint --stream --valid --noout
};

struct ParseFloorResults {
    int runs = 0;
    std::vector<FloorComparison> comparisons;  // none when not asked for
    DocumentFile peakFile;                     // no path when not asked for
    Runs openPeak;
    Runs savePeak;
    Runs validatePeak;
};

}  // namespace quillon::bench
