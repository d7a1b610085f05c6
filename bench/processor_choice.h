#pragma once
// On a shared virtual machine one processor can run the same work much
// slower than another for minutes at a time (another guest busy on the same
// physical core), which neither the load average nor processor time shows.
// Before each measurement the benchmark times a short fixed loop on every
// processor it may use and keeps itself, and the programs it starts from
// then on, on the one that ran it fastest.

#include <vector>

namespace quillon::bench {

class ProcessorPicker {
public:
    ProcessorPicker();

    // Pins this process to the processor that ran the loop fastest just now.
    // Does nothing with a single processor or where affinity cannot be set.
    void pinToFastest();

    // The largest ratio of the slowest processor's loop time to the fastest
    // one's seen in one pick (1 when they always ran alike), and the picks.
    double largestSpread() const { return largestSpread_; }
    int picks() const { return picks_; }

private:
    std::vector<int> processors_;  // those this process may run on
    double largestSpread_ = 1;
    int picks_ = 0;
};

}  // namespace quillon::bench
