// Scan states kept along a long line, for colouring what is shown of it.
#include "editor/syntax/long_line_states.h"

#include "editor/model/lines_replaced.h"
#include "text/work_progress.h"

#include <algorithm>

namespace quillon {

// Finds the line's entry by binary search, so lines_ must stay in ascending line order, and
// inserts one in its place if there is none. The reference returned holds only until lines_ next
// changes. Marks kept for another start state are dropped too, leaving the one at byte 0.
LongLineStates::LineMarks& LongLineStates::marksOf(int line, std::string_view text, ScanState lineStart)
{
    auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                               [](const auto& entry, int wanted) { return entry.first < wanted; });
    if (at == lines_.end() || at->first != line)
        at = lines_.insert(at, {line, LineMarks{}});
    LineMarks& marks = at->second;
    // A line of another length than they were kept for had a change they
    // did not hear of.
    if (marks.marks.empty() || marks.lineStart != lineStart || marks.size != text.size()) {
        marks.lineStart = lineStart;
        marks.size = text.size();
        marks.complete = false;
        marks.marks.assign(1, KeptMark{0, lineStart, true});
    }
    return marks;
}

// Adds a mark at the first run start that is at least kSpacing bytes past mark `index` and before
// `limit`, and returns false if there is none. The new state is scanned on from mark `index`, so
// that one must already be right.
bool LongLineStates::markAfter(LineMarks& marks, std::size_t index, std::size_t limit, std::string_view text,
                               const LineColourer& colourer)
{
    // A copy, since the insert below may move the marks in memory.
    const KeptMark from = marks.marks[index];
    std::size_t byte = from.byte + kSpacing;
    while (byte < limit && !colourer.runStartsAt(text, byte))
        ++byte;
    if (byte >= limit)
        return false;
    const ScanState state = colourer.stateAfter(text.substr(from.byte, byte - from.byte), from.state);
    marks.marks.insert(marks.marks.begin() + static_cast<std::ptrdiff_t>(index + 1), KeptMark{byte, state, true});
    return true;
}

// Needs index >= 1 and a right state in the mark before it.
void LongLineStates::check(LineMarks& marks, std::size_t index, std::string_view text, const LineColourer& colourer)
{
    // An edit may have put much text before this mark, so the gap is filled first. Each new mark
    // goes in ahead of it and pushes it up by one.
    while (markAfter(marks, index - 1, marks.marks[index].byte, text, colourer))
        ++index;
    const KeptMark& from = marks.marks[index - 1];
    KeptMark& mark = marks.marks[index];
    const ScanState state = colourer.stateAfter(text.substr(from.byte, mark.byte - from.byte), from.state);
    mark.checked = true;
    if (state == mark.state)
        return;  // the marks after it, up to the next edit, are right too
    mark.state = state;
    // Only the next mark comes into doubt. The correction travels on one mark at a time, and no
    // further than a caller asks.
    if (index + 1 < marks.marks.size())
        marks.marks[index + 1].checked = false;
}

LongLineStates::Mark LongLineStates::before(int line, std::string_view text, ScanState lineStart, std::size_t byte,
                                            const LineColourer& colourer)
{
    LineMarks& marks = marksOf(line, text, lineStart);
    std::vector<KeptMark>& kept = marks.marks;
    // Each pass makes at most one change and then searches again, because an insert invalidates
    // the iterators and shifts the indexes.
    for (;;) {
        // The first mark, at the line's start, is never after.
        const auto after =
            std::upper_bound(kept.begin(), kept.end(), byte,
                             [](std::size_t wanted, const KeptMark& mark) { return wanted < mark.byte; });
        const auto index = static_cast<std::size_t>(after - kept.begin()) - 1;
        // The first unchecked mark is taken, so the one before it is right, as check needs.
        const auto unchecked = std::find_if(kept.begin(), after, [](const KeptMark& mark) { return !mark.checked; });
        if (unchecked != after) {
            check(marks, static_cast<std::size_t>(unchecked - kept.begin()), text, colourer);
            continue;
        }
        const bool atEnd = index + 1 == kept.size();
        const std::size_t limit = atEnd ? text.size() : kept[index + 1].byte;
        if (kept[index].byte + kSpacing <= byte && !(atEnd && marks.complete)) {
            if (markAfter(marks, index, limit, text, colourer))
                continue;
            // No run starts far enough past the last mark, so later calls need not search the
            // line's tail again.
            marks.complete = marks.complete || atEnd;
        }
        return {kept[index].byte, kept[index].state};
    }
}

void LongLineStates::lineEdited(int line, int unchangedPrefix, int unchangedSuffix, std::size_t size)
{
    const auto entry = std::find_if(lines_.begin(), lines_.end(), [line](const auto& e) { return e.first == line; });
    if (entry == lines_.end())
        return;
    LineMarks& marks = entry->second;
    std::vector<KeptMark>& kept = marks.marks;
    const auto prefix = static_cast<std::size_t>(std::max(unchangedPrefix, 0));
    const auto suffix = static_cast<std::size_t>(std::max(unchangedSuffix, 0));
    if (kept.empty() || prefix + suffix > std::min(marks.size, size)) {
        kept.clear();  // not an edit these marks can follow
        return;
    }
    // A mark stays while its byte and all before it are as they were; one
    // after the edit moves with its bytes while the byte before it moved too
    // (whether a run starts there depends on both).
    const auto keptEnd = std::partition_point(kept.begin() + 1, kept.end(),
                                              [prefix](const KeptMark& mark) { return mark.byte < prefix; });
    // With an old size of 100, a prefix of 40, a suffix of 50 and a new size of 103, movedFrom is
    // 51: marks at 40 to 50 go, and one at 60 moves to 63.
    const std::size_t movedFrom = marks.size - suffix + 1;
    const auto movedBegin =
        std::partition_point(keptEnd, kept.end(), [movedFrom](const KeptMark& mark) { return mark.byte < movedFrom; });
    const auto first = static_cast<std::size_t>(keptEnd - kept.begin());
    kept.erase(keptEnd, movedBegin);
    for (std::size_t i = first; i < kept.size(); ++i)
        kept[i].byte = kept[i].byte - marks.size + size;
    // The moved marks agree with each other, so doubting the first is enough: check passes the
    // doubt on if its state proves different. With none moved, the text after the last mark has
    // changed and must be searched again.
    if (first < kept.size())
        kept[first].checked = false;
    else
        marks.complete = false;
    marks.size = size;
}

void LongLineStates::linesReplaced(int first, int removed, int inserted)
{
    followLinesReplaced(lines_, first, removed, inserted);
}

// Marks the whole line in one go, so the entry is complete from the outset, and scans only from
// the last mark to get the end state. Entries are appended in the order of the calls.
ScanState LongLineStates::FoundAhead::findLine(int line, std::string_view text, ScanState lineStart,
                                               const LineColourer& colourer)
{
    LineMarks marks{lineStart, text.size(), true, {KeptMark{0, lineStart, true}}};
    while (markAfter(marks, marks.marks.size() - 1, text.size(), text, colourer))
        reportWorkDone(0);
    const KeptMark& last = marks.marks.back();
    const ScanState atEnd = colourer.stateAtLineEnd(text.substr(last.byte), last.state);
    lines_.emplace_back(line, std::move(marks));
    return atEnd;
}

}  // namespace quillon
