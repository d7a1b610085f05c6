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

int LongestLine::cellsOf(int line, std::string_view text) const
{
    if (LongLineSpots::isLong(text))
        return model_.cellOf({line, static_cast<int>(text.size())});
    return cellCountAtMost(model_.charSet(), text);
}

int LongestLine::length()
{
    if (line_ < 0 || line_ >= model_.lineCount() || measuredIn_ != model_.charSet()) {
        length_ = 0;
        line_ = 0;
        measuredIn_ = model_.charSet();
        int index = 0;
        model_.lines().forEachLine(0, model_.lineCount(), [this, &index](std::string_view text) {
            const int i = index++;
            // No byte takes more than four cells (a tab); shorter lines are passed over unread.
            if (static_cast<long long>(text.size()) * kTabStop <= length_)
                return;
            if (const int cells = cellsOf(i, text); cells > length_) {
                length_ = cells;
                line_ = i;
            }
        });
    }
    return length_;
}

void LongestLine::linesDidChange(int first, int removed, int inserted)
{
    // A whole new text whose longest line was found before it came.
    if (const std::optional<LongestCells>& measured = model_.longestOfNewText();
        measured && first == 0 && inserted == model_.lineCount()) {
        length_ = measured->cells;
        line_ = std::max(measured->line, 0);
        measuredIn_ = model_.charSet();
        return;
    }
    if (measuredIn_ != model_.charSet())
        line_ = -1;
    const bool editedInside = removed == 1 && inserted == 1;
    if (line_ >= 0 && editedInside && line_ == first) {
        // Still the longest when it did not shrink; else the next question scans.
        const int cells = cellsOf(first);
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
        if (const int cells = cellsOf(i); cells > length_) {
            length_ = cells;
            line_ = i;
        }
    }
}

}  // namespace quillon
