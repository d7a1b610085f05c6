// Undo and redo in the text model: each step's action as the history
// records it, run with auto-indentation off and recording suspended.
#include "editor/model/text_model.h"

#include "text/characters.h"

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
    const std::string_view typed = step.text;
    for (std::size_t end = typed.size(); end > 0;) {
        const std::size_t start = previousCharBoundary(charSet_, typed, end);
        const std::string_view character = typed.substr(start, end - start);
        end = start;
        const TextPos at = clamp(caret_);
        const auto size = static_cast<int>(character.size());
        if (character == "\r") {
            if (at.column == 0 && at.line > 0)
                deleteChars(true, {at.line - 1, lineLength(at.line - 1)}, at);
        } else if (at.column >= size && lines_[at.line].substr(at.column - size, character.size()) == character) {
            deleteChars(true, {at.line, at.column - size}, at);
        }
    }
}

void TextModel::runUndo(const UndoStep& step)
{
    placeCaretExactly(step.after);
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
    placeCaretExactly(step.before);
    if (step.kind == UndoKind::DeletedBlock)
        setSelectionInternal(keep);
    notifyTextChanged();
}

void TextModel::runRedo(const UndoStep& step)
{
    placeCaretExactly(step.before);
    switch (step.kind) {
    case UndoKind::TypedText:
        for (std::size_t at = 0; at < step.text.size();) {
            const auto length = static_cast<std::size_t>(charLengthAt(charSet_, step.text, at));
            insertTyped(std::string_view(step.text).substr(at, length));
            at += length;
        }
        break;
    case UndoKind::DeletedChars:
        // One key for each character removed, a line break being one.
        for (int i = charCount(charSet_, step.text); i > 0; --i) {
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
    placeCaretExactly(step.after);
    notifyTextChanged();
}

}  // namespace quillon
