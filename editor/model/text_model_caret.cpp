// Caret movement and selection in the text model.
#include "editor/model/text_model.h"

#include "editor/model/text_model_edit.h"

#include "editor/model/word_chars.h"

#include <algorithm>

namespace quillon {

// Positions from outside (a click, a script, Find) land on the start of the
// character they fall in.
void TextModel::placeCaret(TextPos pos)
{
    Edit edit(*this);
    preferredCell_ = -1;
    if (!lines_.empty())
        pos.line = std::clamp(pos.line, 0, lineCount() - 1);
    placeCaretExactly(onBoundary(pos));
    edit.finish();
}

// Undo and redo put the caret where the step recorded it: the text is then
// as it was when the step was made.
void TextModel::placeCaretExactly(TextPos pos)
{
    if (lines_.empty()) {
        setSelectionInternal({});
        setCaretInternal({});
        return;
    }
    pos.line = std::clamp(pos.line, 0, lineCount() - 1);
    pos.column = std::max(pos.column, 0);
    fillLineTo(pos);
    setSelectionInternal({pos, pos});
    setCaretInternal(pos);
}

void TextModel::moveCaret(TextPos pos, bool extend)
{
    pos = onBoundary(clamp(pos));
    if (extend) {
        TextPos anchor = caret_;
        if (!selection_.empty() && caret_ == selection_.start)
            anchor = selection_.end;
        else if (!selection_.empty() && caret_ == selection_.end)
            anchor = selection_.start;
        setSelectionInternal(orderedRange(anchor, pos));
    } else {
        setSelectionInternal({pos, pos});
    }
    setCaretInternal(pos);
}

void TextModel::moveCaretVertically(int lineDelta, bool extend)
{
    if (lines_.empty())
        return;
    // The place kept through a run of moves is where the caret shows, so it
    // stays above the same spot across wide characters and tabs.
    if (preferredCell_ < 0)
        preferredCell_ = cellOf(clamp(caret_));
    const int keep = preferredCell_;
    const int target = std::clamp(caret_.line + lineDelta, 0, lineCount() - 1);
    moveCaret(positionOfCell(target, keep), extend);
    preferredCell_ = keep;
}

void TextModel::moveCaretHorizontally(int delta, bool extend)
{
    preferredCell_ = -1;
    if (lines_.empty())
        return;
    TextPos pos = onBoundary(clamp(caret_));
    if (delta < 0) {
        if (pos.column > 0)
            pos.column = static_cast<int>(previousBoundary(pos));
        else if (pos.line > 0)
            pos = {pos.line - 1, lineLength(pos.line - 1)};
    } else if (delta > 0) {
        if (pos.column < lineLength(pos.line))
            pos.column = static_cast<int>(nextBoundary(pos));
        else if (pos.line + 1 < lineCount())
            pos = {pos.line + 1, 0};
    }
    moveCaret(pos, extend);
}

void TextModel::moveCaretByWord(int direction, bool extend)
{
    preferredCell_ = -1;
    if (lines_.empty())
        return;
    TextPos pos = onBoundary(clamp(caret_));
    const std::string_view text = lines_[pos.line];
    if (direction < 0 && pos.column == 0) {
        moveCaretHorizontally(-1, extend);
        return;
    }
    if (direction > 0 && pos.column >= static_cast<int>(text.size())) {
        moveCaretHorizontally(1, extend);
        return;
    }
    pos.column = direction < 0 ? previousWordStart(text, pos.column) : nextWordStart(text, pos.column);
    moveCaret(pos, extend);
}

void TextModel::setSelection(TextPos from, TextPos to)
{
    preferredCell_ = -1;
    from = onBoundary(clamp(from));
    to = onBoundary(clamp(to));
    setSelectionInternal(orderedRange(from, to));
    setCaretInternal(to);
}

void TextModel::collapseSelectionAt(TextPos pos)
{
    pos = onBoundary(clamp(pos));
    setSelectionInternal({pos, pos});
}

void TextModel::selectAll()
{
    setSelectionInternal({{0, 0}, endOfText()});
}

}  // namespace quillon
