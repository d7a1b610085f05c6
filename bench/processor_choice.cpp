#include "bench/processor_choice.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace quillon::bench {

namespace {

bool pinTo(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// About 20 ms of dependent reads and writes over 4 MB: like the measured
// commands, it suffers when another core shares this one's caches.
double loopSeconds()
{
    constexpr std::size_t kBytes = std::size_t(4) << 20;
    static std::vector<std::uint8_t> memory(kBytes, 1);
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t state = 1;
    for (int round = 0; round < 16; ++round) {
        for (std::size_t at = 0; at < kBytes; at += 64) {
            memory[at] = static_cast<std::uint8_t>(memory[at] + state);
            state = state * 1103515245u + memory[(state >> 8) & (kBytes - 1)];
        }
    }
    // The writes go to memory that outlives the call, so the loop stays.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

}  // namespace

ProcessorPicker::ProcessorPicker()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &set))
            processors_.push_back(processor);
    }
}

void ProcessorPicker::pinToFastest()
{
    if (processors_.size() < 2)
        return;
    int fastest = -1;
    double best = 0;
    double worst = 0;
    for (int processor : processors_) {
        if (!pinTo(processor))
            continue;
        // The better of two runs: the first may still pay for the move.
        const double seconds = std::min(loopSeconds(), loopSeconds());
        if (fastest < 0 || seconds < best) {
            fastest = processor;
            best = seconds;
        }
        worst = std::max(worst, seconds);
    }
    if (fastest < 0)
        return;
    pinTo(fastest);
    ++picks_;
    largestSpread_ = std::max(largestSpread_, worst / best);
}

}  // namespace quillon::bench
