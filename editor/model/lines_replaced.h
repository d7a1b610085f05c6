#pragma once
// What an index kept per line number does when lines are replaced: the
// entries of the lines that went are dropped and those below move with
// their lines.

#include <algorithm>
#include <utility>
#include <vector>

namespace quillon {

template <typename Entry>
void followLinesReplaced(std::vector<std::pair<int, Entry>>& entries, int first, int removed, int inserted)
{
    const auto gone = std::remove_if(entries.begin(), entries.end(), [first, removed](const auto& entry) {
        return entry.first >= first && entry.first < first + removed;
    });
    entries.erase(gone, entries.end());
    for (auto& entry : entries) {
        if (entry.first >= first + removed)
            entry.first += inserted - removed;
    }
}

}  // namespace quillon
