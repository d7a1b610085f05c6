#include "editor/model/longest_line.h"

namespace quillon {

LongestLine::LongestLine(const TextModel& model) : model_(model)
{
    model_.addObserver(this);
}

LongestLine::~LongestLine()
{
    model_.removeObserver(this);
}

int LongestLine::length()
{
    if (line_ < 0 || line_ >= model_.lineCount()) {
        length_ = 0;
        line_ = 0;
        for (int i = 0; i < model_.lineCount(); ++i) {
            if (model_.lineLength(i) > length_) {
                length_ = model_.lineLength(i);
                line_ = i;
            }
        }
    }
    return length_;
}

void LongestLine::linesDidChange(int first, int removed, int inserted)
{
    const bool grewInPlace = removed == 1 && inserted == 1 && line_ == first && model_.lineLength(first) >= length_;
    if (grewInPlace)
        length_ = model_.lineLength(first);
    else if (line_ >= first && line_ < first + removed)
        line_ = -1;
    else if (line_ >= first + removed)
        line_ += inserted - removed;
    if (line_ < 0)
        return;
    for (int i = first; i < first + inserted && i < model_.lineCount(); ++i) {
        if (model_.lineLength(i) > length_) {
            length_ = model_.lineLength(i);
            line_ = i;
        }
    }
}

}  // namespace quillon
