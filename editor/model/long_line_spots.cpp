// Spots kept along a long line, for its positions.
#include "editor/model/long_line_spots.h"

#include "editor/model/lines_replaced.h"
#include "text/characters.h"

#include <algorithm>

namespace quillon {

namespace {

// An edit can join the bytes just before it into one character with its
// own: a spot that close to it may no longer be a character start.
constexpr int kLongestCharacter = 4;

}  // namespace

LongLineSpots::LineSpots& LongLineSpots::spotsOf(int line, CharSet set)
{
    auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                               [](const auto& entry, int wanted) { return entry.first < wanted; });
    if (at == lines_.end() || at->first != line)
        at = lines_.insert(at, {line, LineSpots{}});
    LineSpots& spots = at->second;
    if (spots.spots.empty() || spots.set != set) {
        spots.set = set;
        spots.complete = false;
        spots.spots.assign(1, Spot{});
    }
    return spots;
}

bool LongLineSpots::extend(LineSpots& spots, std::string_view text)
{
    if (spots.complete)
        return false;
    const std::size_t target = spots.spots.size() * kBlock;
    if (target >= text.size()) {
        spots.complete = true;
        return false;
    }
    std::size_t byte = charStartAt(spots.set, text, target);
    if (byte < target)
        byte += static_cast<std::size_t>(charLengthAt(spots.set, text, byte));
    const Spot& last = spots.spots.back();
    const int cell = cellOfByteFrom(spots.set, text, {last.byte, last.cell}, byte);
    const int column = tabbedColumnOfByteFrom(spots.set, text, {last.byte, last.column}, byte);
    spots.spots.push_back({byte, cell, column});
    return true;
}

LongLineSpots::Spot LongLineSpots::atByte(int line, std::string_view text, CharSet set, std::size_t byte)
{
    LineSpots& spots = spotsOf(line, set);
    const std::size_t block = byte / kBlock;
    while (spots.spots.size() <= block && extend(spots, text)) {
    }
    std::size_t index = std::min(block, spots.spots.size() - 1);
    if (spots.spots[index].byte > byte)
        --index;  // the block's spot is past the character `byte` lies in
    return spots.spots[index];
}

LongLineSpots::Spot LongLineSpots::atCell(int line, std::string_view text, CharSet set, int cell)
{
    LineSpots& spots = spotsOf(line, set);
    while (spots.spots.back().cell <= cell && extend(spots, text)) {
    }
    const auto after = std::upper_bound(spots.spots.begin(), spots.spots.end(), cell,
                                        [](int wanted, const Spot& spot) { return wanted < spot.cell; });
    return *std::prev(after);  // the first spot, at cell 0, is never after
}

void LongLineSpots::bytesChanged(int line, int column)
{
    for (auto& [index, spots] : lines_) {
        if (index != line)
            continue;
        const auto stale = std::find_if(spots.spots.begin(), spots.spots.end(), [column](const Spot& spot) {
            return static_cast<long long>(spot.byte) + kLongestCharacter > column;
        });
        // The first spot, at the line's start, stays right whatever changed.
        spots.spots.erase(std::max(stale, spots.spots.begin() + 1), spots.spots.end());
        spots.complete = false;
    }
}

void LongLineSpots::linesReplaced(int first, int removed, int inserted)
{
    followLinesReplaced(lines_, first, removed, inserted);
}

}  // namespace quillon
