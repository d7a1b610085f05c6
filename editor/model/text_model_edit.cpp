// The text model's operations as a whole: kept or taken back, and what their
// observers hear of them.
#include "editor/model/text_model_edit.h"

namespace quillon {

void TextModel::beginEdit()
{
    if (edit_.depth++ > 0)
        return;
    edit_.caret = caret_;
    edit_.selection = selection_;
    edit_.preferredCell = preferredCell_;
    edit_.overwrite = overwrite_;
    edit_.charSet = charSet_;
    edit_.declaredEncoding.reset();
    edit_.lineChanges = lineChanges_;
    edit_.fileLineBreaks = fileLineBreaks_;
    edit_.fileEncoding = fileEncoding_;
    edit_.changedLines = {};
    edit_.textChanged = false;
    edit_.focusRequested = false;
    history_.beginEdit();
}

// The history takes the operation's steps, the one part that may still run
// out of memory; the journal's record is no longer needed then.
bool TextModel::commitEdit()
{
    if (edit_.depth > 1) {
        --edit_.depth;
        return false;
    }
    history_.commitEdit();
    journal_.keep();
    edit_.depth = 0;
    return true;
}

// The history goes first: its waiting steps may share the lines.
void TextModel::abandonEdit() noexcept
{
    if (--edit_.depth > 0)
        return;
    history_.abandonEdit();
    journal_.rollBack();
    caret_ = edit_.caret;
    selection_ = edit_.selection;
    preferredCell_ = edit_.preferredCell;
    overwrite_ = edit_.overwrite;
    charSet_ = edit_.charSet;
    if (edit_.declaredEncoding) {
        declaredEncoding_ = std::move(*edit_.declaredEncoding);
        edit_.declaredEncoding.reset();
        stored_.reset();
    }
    lineChanges_ = edit_.lineChanges;
    fileLineBreaks_ = edit_.fileLineBreaks;
    fileEncoding_ = edit_.fileEncoding;
}

// What the operation did, in the order an observer needs it: the lines
// first, as the caret and selection stand in them. Taken aside first, as an
// observer may start another operation.
void TextModel::tellObservers()
{
    const EditState& done = edit_;
    const LineChangeSpan lines = done.changedLines;
    const bool selectionMoved = selection_ != done.selection;
    const bool caretMoved = caret_ != done.caret;
    const bool focus = done.focusRequested;
    const bool textChanged = done.textChanged;
    if (lines.any) {
        for (TextModelObserver* observer : observers_)
            observer->linesDidChange(lines.first, lines.removed, lines.inserted);
    }
    if (selectionMoved) {
        for (TextModelObserver* observer : observers_)
            observer->selectionDidChange();
    }
    if (caretMoved) {
        for (TextModelObserver* observer : observers_)
            observer->caretDidMove();
    }
    if (focus) {
        for (TextModelObserver* observer : observers_)
            observer->focusRequested();
    }
    if (textChanged) {
        for (TextModelObserver* observer : observers_)
            observer->textDidChange();
    }
}

void TextModel::notifyLines(int first, int removed, int inserted)
{
    ++lineChanges_;
    // The character set follows the first line at once: the rest of the
    // operation reads the text by it.
    if (first == 0)
        refreshCharSet();
    edit_.changedLines.add(first, removed, inserted);
}

void TextModel::notifyTextChanged()
{
    keepOnBoundaries();
    edit_.textChanged = true;
}

void TextModel::requestFocus()
{
    edit_.focusRequested = true;
}

// Inside an operation observers hear of a move when it is done.
void TextModel::setCaretInternal(TextPos pos)
{
    if (pos == caret_)
        return;
    caret_ = pos;
    if (edit_.depth > 0)
        return;
    for (TextModelObserver* observer : observers_)
        observer->caretDidMove();
}

void TextModel::setSelectionInternal(TextRange range)
{
    if (range == selection_)
        return;
    selection_ = range;
    if (edit_.depth > 0)
        return;
    for (TextModelObserver* observer : observers_)
        observer->selectionDidChange();
}

}  // namespace quillon
