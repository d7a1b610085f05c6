#include "editor/model/longest_line.h"

#include "text/line_cells.h"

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
        length_ = 0;
        line_ = 0;
        for (int i = 0; i < model_.lineCount(); ++i) {
            // No byte takes more than four cells (a tab); shorter lines are passed over unread.
            if (static_cast<long long>(model_.lineLength(i)) * kTabStop <= length_)
                continue;
            if (const int cells = cellsOf(i); cells > length_) {
                length_ = cells;
                line_ = i;
            }
        }
    }
    return length_;
}

void LongestLine::linesDidChange(int first, int removed, int inserted)
{
    const int changedCells = removed == 1 && inserted == 1 && line_ == first ? cellsOf(first) : -1;
    if (changedCells >= length_)
        length_ = changedCells;
    else if (line_ >= first && line_ < first + removed)
        line_ = -1;
    else if (line_ >= first + removed)
        line_ += inserted - removed;
    if (line_ < 0)
        return;
    for (int i = first; i < first + inserted && i < model_.lineCount(); ++i) {
        if (const int cells = cellsOf(i); cells > length_) {
            length_ = cells;
            line_ = i;
        }
    }
}

}  // namespace quillon
