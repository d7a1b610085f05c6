#pragma once
// Small timing helpers shared by the measurements: a stopwatch around a call
// and the median of repeated runs.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quillon::bench {

template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    std::forward<Work>(work)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall time, and the processor time this process spent meanwhile: on a
// machine shared with other work the second shows what the work itself cost.
struct Timing {
    double wall = 0;
    double cpu = 0;
    Timing& operator+=(const Timing& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

inline Timing operator+(Timing left, const Timing& right)
{
    return left += right;
}

inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
Timing timingOf(Work&& work)
{
    const double cpuStart = processSeconds();
    const double wall = secondsOf(std::forward<Work>(work));
    return {wall, processSeconds() - cpuStart};
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("No runs to take the median of");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median wall time and, separately, the median processor time.
inline Timing median(const std::vector<Timing>& timings)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (const Timing& timing : timings) {
        walls.push_back(timing.wall);
        cpus.push_back(timing.cpu);
    }
    return {median(walls), median(cpus)};
}

}  // namespace quillon::bench
