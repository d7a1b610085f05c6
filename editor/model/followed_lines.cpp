// Line numbers that follow the text's edits.
#include "editor/model/followed_lines.h"

#include <algorithm>

namespace quillon {

FollowedLines::FollowedLines(const TextModel& model, WhenEdited whenEdited) : model_(model), whenEdited_(whenEdited)
{
    model_.addObserver(this);
}

FollowedLines::~FollowedLines()
{
    model_.removeObserver(this);
}

void FollowedLines::setLines(std::vector<int> lines)
{
    lines_ = std::move(lines);
    tell();
}

void FollowedLines::clear()
{
    if (lines_.empty())
        return;
    lines_.clear();
    tell();
}

bool FollowedLines::contains(int line) const
{
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

// A keystroke costs one pass over the followed lines, however long the text.
void FollowedLines::linesDidChange(int first, int removed, int inserted)
{
    if (lines_.empty())
        return;
    const int end = first + removed;
    const int shift = inserted - removed;
    bool changed = false;
    auto edited = [&](int line) { return line >= first && line < end; };
    if (whenEdited_ == WhenEdited::Drop) {
        const auto kept = std::remove_if(lines_.begin(), lines_.end(), edited);
        changed = kept != lines_.end();
        lines_.erase(kept, lines_.end());
    }
    for (int& line : lines_) {
        if (line >= end && shift != 0) {
            line += shift;
            changed = true;
        } else if (edited(line) && line - first >= inserted) {
            // Its line went; it stays on the last of the lines that came instead.
            line = std::max(first, first + inserted - 1);
            changed = true;
        }
    }
    if (changed)
        tell();
}

void FollowedLines::tell()
{
    if (listener_)
        listener_();
}

}  // namespace quillon
