// Spots kept along a long line, for its positions.
#include "editor/model/long_line_spots.h"

#include "editor/model/lines_replaced.h"
#include "text/characters.h"
#include "text/line_cells.h"
#include "text/work_progress.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace quillon {

namespace {

// An edit can join the bytes just before it into one character with its
// own, or the bytes just after it into one with its last: a spot that close
// to it may no longer be a character start.
constexpr long long kLongestCharacter = 4;

// Places are counted in 64 bits and only capped when handed out: 3000000000 becomes 2147483647.
int toInt(long long count)
{
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

bool hasTab(std::string_view text, std::size_t from, std::size_t to)
{
    return from < to && std::memchr(text.data() + from, '\t', to - from) != nullptr;
}

// The first character start at or after `at`.
std::size_t characterStartFrom(CharSet set, std::string_view text, std::size_t at)
{
    // For a three-byte character at bytes 10 to 12 and `at` 11, the start found is 10, and its
    // length carries it on to 13.
    std::size_t start = charStartAt(set, text, at);
    if (start < at)
        start += static_cast<std::size_t>(charLengthAt(set, text, start));
    return start;
}

}  // namespace

// Entries stay sorted by line number, which the binary search needs. Marks counted in another
// character set are thrown away, and what is returned has at least the mark at byte 0. The
// reference holds until the next entry is inserted or removed.
LongLineSpots::LineSpots& LongLineSpots::spotsOf(int line, CharSet set)
{
    auto at = std::lower_bound(spotted_.begin(), spotted_.end(), line,
                               [](const auto& entry, int wanted) { return entry.first < wanted; });
    if (at == spotted_.end() || at->first != line)
        at = spotted_.insert(at, {line, LineSpots{}});
    LineSpots& spots = at->second;
    if (spots.marks.empty() || spots.set != set) {
        spots.set = set;
        spots.marks.assign(1, Mark{});
    }
    return spots;
}

template <typename Before>
std::size_t LongLineSpots::lastMarkBefore(LineSpots& spots, std::string_view text, Before before)
{
    // `before` must be true up to some place and false from there on. Marks are added only as far
    // as the question reaches, and a gap that an edit left between two marks is filled again in
    // the same way.
    std::vector<Mark>& marks = spots.marks;
    // The first mark, at the line's start, is before anything.
    const auto after = std::partition_point(marks.begin() + 1, marks.end(),
                                            [&before](const Mark& mark) { return before(mark.place); });
    const auto index = static_cast<std::size_t>(after - marks.begin()) - 1;
    const std::size_t limit = index + 1 < marks.size() ? marks[index + 1].place.byte : text.size();
    std::vector<Mark> fresh;
    LinePlace last = marks[index].place;
    bool lastTaken = true;
    // Stops after the first new mark that is no longer before the wanted place: that one is kept
    // too, as it bounds the next search.
    while (lastTaken && last.byte + kBlock < limit) {
        const std::size_t next = characterStartFrom(spots.set, text, last.byte + kBlock);
        if (next >= limit)
            break;
        const LinePlace place = countedOnTo(spots.set, text, last, next);
        fresh.push_back({place, hasTab(text, last.byte, next)});
        last = place;
        lastTaken = before(place);
    }
    if (fresh.empty())
        return index;
    // tabBefore speaks of the stretch since the previous mark, and that stretch has just become
    // shorter.
    if (index + 1 < marks.size())
        marks[index + 1].tabBefore = hasTab(text, last.byte, limit);
    marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(index + 1), fresh.begin(), fresh.end());
    // With index 2 and three new marks, the answer is 5 if the last one is still before the wanted
    // place, otherwise 4.
    return index + fresh.size() - (lastTaken ? 0 : 1);
}

LongLineSpots::CountedAhead LongLineSpots::countAhead(const LineList& lines, CharSet set)
{
    // A megabyte at a time, so that the work this is part of can be stopped.
    constexpr std::size_t kStretch = std::size_t{1} << 20;
    CountedAhead counted;
    int line = 0;
    lines.forEachLine(0, lines.size(), [&counted, &line, set](std::string_view text) {
        // Short lines are numbered too, so the index stays the line's own. Entries are appended in
        // rising order, as spotsOf needs them.
        const int index = line++;
        if (!isLong(text))
            return;
        LineSpots spots{set, {Mark{}}};
        // The bound lets the last round reach the text's end: 2.5 MiB takes rounds up to 1, 2 and
        // 3 MiB.
        for (std::size_t upTo = kStretch; upTo < text.size() + kStretch; upTo += kStretch) {
            reportWorkDone(0);
            lastMarkBefore(spots, text, [upTo](const LinePlace& at) { return at.byte <= upTo; });
        }
        counted.spotted_.emplace_back(index, std::move(spots));
    });
    return counted;
}

// `text` must be the line's present text. The spot is at or before `byte`, so the caller has only
// the rest to count from it.
LongLineSpots::Spot LongLineSpots::atByte(int line, std::string_view text, CharSet set, std::size_t byte)
{
    LineSpots& spots = spotsOf(line, set);
    const LinePlace& place =
        spots.marks[lastMarkBefore(spots, text, [byte](const LinePlace& at) { return at.byte <= byte; })].place;
    return {place.byte, toInt(place.cell), toInt(place.column)};
}

LongLineSpots::Spot LongLineSpots::atCell(int line, std::string_view text, CharSet set, int cell)
{
    LineSpots& spots = spotsOf(line, set);
    // The mark is looked up after lastMarkBefore returns, since its insertions may move the marks
    // in memory.
    const LinePlace& place =
        spots.marks[lastMarkBefore(spots, text, [cell](const LinePlace& at) { return at.cell <= cell; })].place;
    return {place.byte, toInt(place.cell), toInt(place.column)};
}

// Sorts the marks into kept, dropped and moved. For 10 bytes replaced by 3 at column 1000, marks
// up to 996 stay, 997 to 1013 go, and those from 1014 on move back by 7. The line must already
// hold its new text, because followEdit counts in it.
void LongLineSpots::bytesReplaced(int line, int column, int removed, int inserted)
{
    const auto entry =
        std::find_if(spotted_.begin(), spotted_.end(), [line](const auto& e) { return e.first == line; });
    if (entry == spotted_.end())
        return;
    LineSpots& spots = entry->second;
    std::vector<Mark>& marks = spots.marks;
    // The first mark, at the line's start, stays right whatever changed.
    const auto keptEnd = std::partition_point(marks.begin() + 1, marks.end(), [column](const Mark& mark) {
        return static_cast<long long>(mark.place.byte) + kLongestCharacter <= column;
    });
    const auto movedBegin = std::partition_point(keptEnd, marks.end(), [column, removed](const Mark& mark) {
        return static_cast<long long>(mark.place.byte) < static_cast<long long>(column) + removed + kLongestCharacter;
    });
    // Kept as an index, since the erase invalidates the iterator.
    const auto first = static_cast<std::size_t>(keptEnd - marks.begin());
    marks.erase(keptEnd, movedBegin);
    for (std::size_t i = first; i < marks.size(); ++i)
        marks[i].place.byte =
            static_cast<std::size_t>(static_cast<long long>(marks[i].place.byte) + inserted - removed);
    if (first < marks.size())
        followEdit(spots, first, lines_[line]);
}

// Corrects cells and columns after the bytes have moved. The first moved mark is counted anew from
// the kept one before it, and later marks take over its shift where they can, without reading the
// text. `first` is at least 1, as the mark at the line's start is never dropped.
void LongLineSpots::followEdit(LineSpots& spots, std::size_t first, std::string_view text)
{
    std::vector<Mark>& marks = spots.marks;
    long long cellMoved = 0;
    long long columnMoved = 0;
    for (std::size_t i = first; i < marks.size(); ++i) {
        Mark& mark = marks[i];
        const LinePlace& before = marks[i - 1].place;
        // Past a tab the move is what it was before it, unless the tab's
        // reach changed: when the move was not a whole number of stops.
        const bool reachMayDiffer = cellMoved % kTabStop != 0 || columnMoved % kTabStop != 0;
        if (i == first || (mark.tabBefore && reachMayDiffer)) {
            const LinePlace place = countedOnTo(spots.set, text, before, mark.place.byte);
            cellMoved = place.cell - mark.place.cell;
            columnMoved = place.column - mark.place.column;
            mark.place = place;
            // Only this stretch holds the edit and the dropped marks; the later ones have the same
            // bytes as before.
            if (i == first)
                mark.tabBefore = hasTab(text, before.byte, place.byte);
            continue;
        }
        // Once nothing is shifted, the marks further on are right as they stand.
        if (cellMoved == 0 && columnMoved == 0)
            return;
        mark.place.cell += cellMoved;
        mark.place.column += columnMoved;
    }
}

// Replacing 2 lines at 10 by 5 drops the entries of 10 and 11 and turns 12 into 15, which keeps
// the order sorted. New lines get an entry when first asked about.
void LongLineSpots::linesReplaced(int first, int removed, int inserted)
{
    followLinesReplaced(spotted_, first, removed, inserted);
}

}  // namespace quillon
