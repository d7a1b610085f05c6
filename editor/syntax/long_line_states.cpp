#include "editor/syntax/long_line_states.h"

#include "editor/model/lines_replaced.h"

#include <algorithm>

namespace quillon {

bool LongLineStates::extend(LineMarks& marks, std::string_view text, const LineColourer& colourer)
{
    if (marks.complete)
        return false;
    const Mark last = marks.marks.back();
    std::size_t byte = std::max(marks.marks.size() * kSpacing, last.byte + 1);
    while (byte < text.size() && !colourer.runStartsAt(text, byte))
        ++byte;
    if (byte >= text.size()) {
        marks.complete = true;
        return false;
    }
    marks.marks.push_back({byte, colourer.stateAfter(text.substr(last.byte, byte - last.byte), last.state)});
    return true;
}

LongLineStates::Mark LongLineStates::before(int line, std::string_view text, ScanState lineStart, std::size_t byte,
                                            const LineColourer& colourer)
{
    auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                               [](const auto& entry, int wanted) { return entry.first < wanted; });
    if (at == lines_.end() || at->first != line)
        at = lines_.insert(at, {line, LineMarks{}});
    LineMarks& marks = at->second;
    if (marks.marks.empty() || marks.lineStart != lineStart) {
        marks.lineStart = lineStart;
        marks.complete = false;
        marks.marks.assign(1, Mark{0, lineStart});
    }
    while (marks.marks.back().byte + kSpacing <= byte && extend(marks, text, colourer)) {
    }
    const auto after = std::upper_bound(marks.marks.begin(), marks.marks.end(), byte,
                                        [](std::size_t wanted, const Mark& mark) { return wanted < mark.byte; });
    return *std::prev(after);  // the first mark, at the line's start, is never after
}

void LongLineStates::linesChanged(int first, int removed, int inserted, int unchangedPrefix)
{
    if (removed == 1 && inserted == 1) {
        for (auto& [index, marks] : lines_) {
            if (index != first || marks.marks.empty())
                continue;
            // A mark stays while its byte and all before it are as they were.
            const auto stale =
                std::find_if(marks.marks.begin() + 1, marks.marks.end(), [unchangedPrefix](const Mark& mark) {
                    return static_cast<long long>(mark.byte) >= unchangedPrefix;
                });
            marks.marks.erase(stale, marks.marks.end());
            marks.complete = false;
        }
        return;
    }
    followLinesReplaced(lines_, first, removed, inserted);
}

}  // namespace quillon
