// The cells of the longest line, followed through edits.
#include "editor/model/longest_line.h"

#include <algorithm>

namespace quillon {

LongestLine::LongestLine(const TextModel& model) : model_(model)
{
    model_.addObserver(this);
}

LongestLine::~LongestLine()
{
    model_.removeObserver(this);
}

int LongestLine::cellsOf(int line) const
{
    return cellCountAtMost(model_.charSet(), model_.line(line));
}

int LongestLine::length()
{
    if (line_ < 0 || line_ >= model_.lineCount()) {
        const LongestCells longest = longestLineCells(model_.charSet(), model_.lines());
        length_ = longest.cells;
        line_ = std::max(longest.line, 0);
    }
    return length_;
}

int LongestLine::cellsOfEdited(int line)
{
    const std::string_view text = model_.line(line);
    const CharSet set = model_.charSet();
    if (text.size() < kLongLine)
        return cellCountAtMost(set, text);
    CellBoundPrefix from;
    const int unchanged = model_.unchangedPrefix(line);
    if (knownLine_ == line && knownSet_ == set && static_cast<long long>(known_.bytes) <= unchanged)
        from = known_;
    if (const std::size_t checkpoint = text.size() / kLongLine * kLongLine; checkpoint > from.bytes)
        from = cellBoundPrefix(set, text, from, checkpoint);
    known_ = from;
    knownLine_ = line;
    knownSet_ = set;
    return cellCountAtMost(set, text, from);
}

void LongestLine::linesDidChange(int first, int removed, int inserted)
{
    // A whole new text whose longest line was found before it came.
    if (const std::optional<LongestCells>& measured = model_.longestOfNewText();
        measured && first == 0 && inserted == model_.lineCount()) {
        length_ = measured->cells;
        line_ = std::max(measured->line, 0);
        knownLine_ = -1;
        return;
    }
    const bool editedInside = removed == 1 && inserted == 1;
    if (knownLine_ >= first && !(editedInside && knownLine_ == first))
        knownLine_ = -1;
    if (editedInside && line_ == first) {
        // Still the longest when it did not shrink; else the next question scans.
        const int cells = cellsOfEdited(first);
        if (cells >= length_)
            length_ = cells;
        else
            line_ = -1;
        return;
    }
    if (line_ >= first && line_ < first + removed)
        line_ = -1;
    else if (line_ >= first + removed)
        line_ += inserted - removed;
    if (line_ < 0)
        return;
    for (int i = first; i < first + inserted && i < model_.lineCount(); ++i) {
        if (const int cells = editedInside ? cellsOfEdited(i) : cellsOf(i); cells > length_) {
            length_ = cells;
            line_ = i;
        }
    }
}

}  // namespace quillon
