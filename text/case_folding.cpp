// Simple case folding by a binary search over the generated runs.
#include "text/case_folding.h"

#include "text/case_folding_table.h"

#include <algorithm>

namespace quillon {

// The search looks at one run alone, the last that starts at or before `c`, so it relies on the
// runs being sorted by `first`.
char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const CaseFoldingRun* begin = kCaseFoldingRuns;
    const CaseFoldingRun* end = kCaseFoldingRuns + kCaseFoldingRunCount;
    const CaseFoldingRun* after =
        std::upper_bound(begin, end, c, [](char32_t value, const CaseFoldingRun& run) { return value < run.first; });
    if (after == begin)
        return c;
    const CaseFoldingRun& run = *(after - 1);
    // In a run that starts at 0x100 with stride 2, 0x101 leaves remainder 1 and folds to itself.
    if (c > run.last || (c - run.first) % static_cast<char32_t>(run.stride) != 0)
        return c;
    return static_cast<char32_t>(static_cast<long>(c) + run.delta);
}

std::vector<char32_t> charactersFoldingTo(char32_t folded)
{
    std::vector<char32_t> found;
    if (foldCase(folded) == folded)
        found.push_back(folded);
    // The runs are ordered by source character, not by result, so each run's delta is undone and
    // the outcome tested against that run.
    for (std::size_t i = 0; i < kCaseFoldingRunCount; ++i) {
        const CaseFoldingRun& run = kCaseFoldingRuns[i];
        // Signed, so that a delta larger than `folded` gives a negative source, which the range
        // check rejects, instead of wrapping round.
        const long source = static_cast<long>(folded) - run.delta;
        if (source < static_cast<long>(run.first) || source > static_cast<long>(run.last))
            continue;
        if ((static_cast<char32_t>(source) - run.first) % static_cast<char32_t>(run.stride) == 0)
            found.push_back(static_cast<char32_t>(source));
    }
    return found;
}

}  // namespace quillon
