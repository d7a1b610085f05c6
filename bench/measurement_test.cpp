// The figures the verdicts rest on: ratios taken per pair of runs (a run of
// Quillon against the tool's run beside it), their median and best, the
// largest peak of the runs, and when processor time and wall time disagree
// enough to withhold a verdict.
#include "bench/measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace quillon::bench {
namespace {

Comparison comparison(const std::vector<Timing>& ours, const std::vector<Timing>& theirs)
{
    Comparison c;
    for (const Timing& timing : ours)
        c.quillon.runs.push_back({timing, 0});
    c.reference = theirs;
    return c;
}

TEST(Comparison, RatiosArePerPairNotOfTheMedians)
{
    // Per pair: 0.25, 2 and 3; the medians alone would give 4 / 3.
    const Comparison c = comparison({{1, 1}, {4, 4}, {9, 9}}, {{4, 4}, {2, 2}, {3, 3}});
    EXPECT_DOUBLE_EQ(c.ratio(), 2.0);
    EXPECT_DOUBLE_EQ(c.bestRatio(), 0.25);
    EXPECT_DOUBLE_EQ(c.quillon.median().wall, 4.0);
    EXPECT_DOUBLE_EQ(c.referenceMedian().wall, 3.0);
}

TEST(Comparison, ProcessorTimeRatioIsTakenApartFromWallTime)
{
    // Wall ratios 2 and 4 (median 3); processor time ratios 1 and 1.
    const Comparison c = comparison({{2, 1}, {4, 1}}, {{1, 1}, {1, 1}});
    EXPECT_DOUBLE_EQ(c.ratio(), 3.0);
    EXPECT_DOUBLE_EQ(c.cpuRatio(), 1.0);
    EXPECT_TRUE(timesDisagree(c.ratio(), c.cpuRatio()));
}

TEST(Comparison, RunsThatDoNotPairUpAreAnError)
{
    const Comparison c = comparison({{1, 1}, {2, 2}}, {{1, 1}});
    EXPECT_THROW(c.ratio(), std::logic_error);
    EXPECT_THROW(comparison({}, {}).bestRatio(), std::invalid_argument);
}

TEST(Runs, PeakIsTheLargestOfTheRuns)
{
    Runs runs;
    EXPECT_FALSE(runs.measured());
    runs.runs = {{{1, 1}, 300}, {{2, 2}, 900}, {{3, 3}, 500}};
    EXPECT_TRUE(runs.measured());
    EXPECT_EQ(runs.peakKilobytes(), 900);
    EXPECT_DOUBLE_EQ(runs.median().wall, 2.0);
}

struct AgreementCase {
    double wall;
    double cpu;
    bool disagree;
};

TEST(TimesDisagree, MoreThanTwentyPercentEitherWay)
{
    const AgreementCase cases[] = {
        {1.0, 1.0, false}, {1.2, 1.0, false},  {1.0, 1.2, false},  {1.25, 1.0, true},
        {1.0, 1.25, true}, {0.5, 0.45, false}, {0.02, 0.01, true}, {1.0, 0.0, true},
        {1.0, NAN, true},  {NAN, 1.0, true},   {0.0, 0.0, false},
    };
    for (const AgreementCase& c : cases)
        EXPECT_EQ(timesDisagree(c.wall, c.cpu), c.disagree) << "wall " << c.wall << ", cpu " << c.cpu;
}

}  // namespace
}  // namespace quillon::bench
