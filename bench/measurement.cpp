// Medians and ratios of repeated runs.
#include "bench/measurement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillon::bench {

namespace {

// Divides run i of Quillon by run i of the reference, in the figure asked for (wall or cpu). Below
// 1 Quillon took less time: 1 s against 4 s gives 0.25.
std::vector<double> pairRatios(const Comparison& comparison, double Timing::*figure)
{
    const std::vector<Measurement>& ours = comparison.quillon.runs;
    if (ours.size() != comparison.reference.size())
        throw std::logic_error("Quillon's and the reference tool's runs do not pair up");
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i].timing.*figure / comparison.reference[i].*figure);
    return ratios;
}

}  // namespace

Timing Runs::median() const
{
    std::vector<Timing> timings;
    for (const Measurement& run : runs)
        timings.push_back(run.timing);
    return bench::median(timings);
}

long Runs::peakKilobytes() const
{
    long peak = 0;
    for (const Measurement& run : runs)
        peak = std::max(peak, run.peakKilobytes);
    return peak;
}

double Comparison::ratio() const
{
    return median(pairRatios(*this, &Timing::wall));
}

double Comparison::bestRatio() const
{
    const std::vector<double> ratios = pairRatios(*this, &Timing::wall);
    // For an empty list min_element returns end(), which must not be dereferenced.
    if (ratios.empty())
        throw std::invalid_argument("No runs to take the best ratio of");
    return *std::min_element(ratios.begin(), ratios.end());
}

double Comparison::cpuRatio() const
{
    return median(pairRatios(*this, &Timing::cpu));
}

bool timesDisagree(double wallFigure, double cpuFigure)
{
    // Written as negations so that NaN, for which every comparison with > is false, lands here
    // too. Two zeros agree; 1 and 0 do not, nor does NaN with anything.
    if (!(wallFigure > 0) || !(cpuFigure > 0))
        return !(wallFigure == cpuFigure);  // a figure missing or nonsensical is no agreement
    // Larger over smaller, so the order does not matter: 1.25 and 1.0 disagree, 0.5 and 0.45
    // (about 1.11) agree.
    return std::max(wallFigure, cpuFigure) / std::min(wallFigure, cpuFigure) > 1.2;
}

}  // namespace quillon::bench
