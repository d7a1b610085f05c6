// Undo and redo in the text model: each step's action as the history
// records it, run with auto-indentation off and recording suspended.
#include "editor/model/text_model.h"

#include <algorithm>

namespace quillon {

void TextModel::undo()
{
    const UndoStep* step = history_.takeUndo();
    if (!step)
        return;
    UndoHistory::PerformingGuard guard(history_);
    autoIndent_ = false;
    runUndo(*step);
    autoIndent_ = true;
}

void TextModel::redo()
{
    const UndoStep* step = history_.takeRedo();
    if (!step)
        return;
    UndoHistory::PerformingGuard guard(history_);
    autoIndent_ = false;
    runRedo(*step);
    autoIndent_ = true;
}

void TextModel::undoTypedText(const UndoStep& step)
{
    // Going back from the caret, each recorded character is taken away only
    // where the text still holds it; a character that is not there is skipped.
    for (auto it = step.text.rbegin(); it != step.text.rend(); ++it) {
        const TextPos at = clamp(caret_);
        if (*it == '\r') {
            if (at.column == 0 && at.line > 0)
                deleteChars(true, {at.line - 1, lineLength(at.line - 1)}, at);
        } else if (at.column > 0 && lines_[at.line][at.column - 1] == *it) {
            deleteChars(true, {at.line, at.column - 1}, at);
        }
    }
}

void TextModel::runUndo(const UndoStep& step)
{
    placeCaret(step.after);
    switch (step.kind) {
    case UndoKind::TypedText:
        undoTypedText(step);
        break;
    case UndoKind::DeletedChars:
        insertRaw(clamp(step.after), step.text);
        break;
    case UndoKind::DeletedLine:
        if (step.lineEmptiedOnly && !lines_.empty()) {
            lines_.setLine(0, step.text);
            notifyLines(0, 1, 1);
        } else {
            const int index = std::min(step.lineIndex, lineCount());
            lines_.insertLine(index, step.text);
            notifyLines(index, 0, 1);
        }
        break;
    case UndoKind::DeletedBlock: {
        const TextPos start = clamp(step.block.start);
        const TextPos end = insertRaw(start, step.text);
        setSelectionInternal({start, end});
        for (TextModelObserver* observer : observers_)
            observer->focusRequested();
        break;
    }
    case UndoKind::PastedText:
        eraseRaw({clamp(step.before), clamp(step.after)});
        break;
    case UndoKind::WholeText:
        assignLines(*step.oldLines);
        break;
    }
    // The caret returns to where it stood before the edit; a restored block
    // stays selected.
    const TextRange keep = selection_;
    placeCaret(step.before);
    if (step.kind == UndoKind::DeletedBlock)
        setSelectionInternal(keep);
    notifyTextChanged();
}

void TextModel::runRedo(const UndoStep& step)
{
    placeCaret(step.before);
    switch (step.kind) {
    case UndoKind::TypedText:
        for (char c : step.text) {
            if (c == '\r')
                insertTyped("\r");
            else
                insertTyped(std::string_view(&c, 1));
        }
        break;
    case UndoKind::DeletedChars:
        for (std::size_t i = 0; i < step.text.size(); ++i) {
            if (step.byBackspace)
                pressBackspace();
            else
                pressDelete();
        }
        break;
    case UndoKind::DeletedLine:
        // A text without lines has no line to delete again.
        if (lines_.empty())
            break;
        if (step.lineEmptiedOnly || lineCount() == 1) {
            lines_.setLine(0, "");
            notifyLines(0, 1, 1);
        } else if (step.lineIndex < lineCount()) {
            lines_.eraseLines(step.lineIndex, 1);
            notifyLines(step.lineIndex, 1, 0);
        }
        break;
    case UndoKind::DeletedBlock:
        eraseRaw({clamp(step.block.start), clamp(step.block.end)});
        break;
    case UndoKind::PastedText:
        collapseSelectionAt(caret_);
        insertRaw(clamp(caret_), step.text);
        break;
    case UndoKind::WholeText:
        assignLines(*step.newLines);
        break;
    }
    placeCaret(step.after);
    notifyTextChanged();
}

}  // namespace quillon
