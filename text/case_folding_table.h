#pragma once
// The table of Unicode's simple case folding, generated into
// case_folding_table.cpp by scripts/gen-case-folding.py.

#include <cstddef>

namespace quillon {

// From `first` to `last`, every `stride`-th character folds to itself plus `delta`.
struct CaseFoldingRun {
    char32_t first;
    char32_t last;
    int stride;
    int delta;
};

extern const CaseFoldingRun kCaseFoldingRuns[];
extern const std::size_t kCaseFoldingRunCount;

}  // namespace quillon
