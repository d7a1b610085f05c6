// Undo and redo in the text model: each step's action as the history
// records it, run with auto-indentation off and recording suspended.
#include "editor/model/text_model.h"

#include "editor/model/text_model_edit.h"

#include "editor/model/blanks.h"
#include "text/characters.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// Where a text recorded with CR for each line break ends when it starts at
// `from`.
TextPos positionAfter(TextPos from, std::string_view text)
{
    const std::size_t lastBreak = text.rfind('\r');
    if (lastBreak == std::string_view::npos)
        return {from.line, from.column + static_cast<int>(text.size())};
    const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    return {from.line + breaks, static_cast<int>(text.size() - lastBreak - 1)};
}

}  // namespace

void TextModel::undo()
{
    Edit edit(*this);
    perform(history_.takeUndo(), &TextModel::runUndo);
    edit.finish();
}

void TextModel::redo()
{
    Edit edit(*this);
    perform(history_.takeRedo(), &TextModel::runRedo);
    edit.finish();
}

// Runs a step while the history is performing it, which suspends recording
// and auto-indentation; only a step that changed the text raises the change
// event.
void TextModel::perform(const UndoStep* step, void (TextModel::*run)(const UndoStep&))
{
    if (!step)
        return;
    const unsigned long changesBefore = lineChanges_;
    {
        UndoHistory::PerformingGuard guard(history_);
        (this->*run)(*step);
    }
    keepOnBoundaries();
    if (lineChanges_ != changesBefore)
        notifyTextChanged();
}

void TextModel::undoTypedText(const UndoStep& step)
{
    // Going back from the caret, each recorded character is taken away only
    // where the text still holds it; a character that is not there is skipped.
    auto trim = step.enterTrims.rbegin();
    const std::string_view typed = step.text;
    for (std::size_t end = typed.size(); end > 0;) {
        const std::size_t start = previousCharBoundary(charSet_, typed, end);
        const std::string_view character = typed.substr(start, end - start);
        end = start;
        const TextPos at = clamp(caret_);
        if (character == "\r") {
            const bool joins = at.column == 0 && at.line > 0;
            if (joins)
                deleteChars(true, {at.line - 1, lineLength(at.line - 1)}, at);
            if (trim != step.enterTrims.rend()) {
                if (joins)
                    restoreEnterTrim(*trim);
                ++trim;
            }
        } else if (endsWithAt(at, character)) {
            deleteChars(true, {at.line, at.column - static_cast<int>(character.size())}, at);
        }
    }
}

// Whether the bytes just before a position are these.
bool TextModel::endsWithAt(TextPos at, std::string_view character) const
{
    const auto size = static_cast<int>(character.size());
    return at.column >= size && at.column <= lineLength(at.line) &&
           lines_[at.line].substr(static_cast<std::size_t>(at.column - size), character.size()) == character;
}

// The blanks Enter removed from the moved part go back: the leading ones at
// the caret, where the lines were joined, the trailing ones at the line's end.
void TextModel::restoreEnterTrim(const EnterTrim& trim)
{
    const TextPos at = clamp(caret_);
    if (!trim.trailing.empty())
        insertRaw({at.line, lineLength(at.line)}, trim.trailing);
    if (!trim.leading.empty())
        insertRaw(at, trim.leading);
}

// Enter again: the moved part, now at the start of the caret's line, loses
// the blanks it lost the first time.
void TextModel::repeatEnterTrim(const EnterTrim& trim)
{
    const TextPos at = clamp(caret_);
    const int trailing = std::min(static_cast<int>(trim.trailing.size()), trailingBlanks(lines_[at.line]));
    if (trailing > 0)
        eraseRaw({{at.line, lineLength(at.line) - trailing}, {at.line, lineLength(at.line)}});
    const int leading = std::min(static_cast<int>(trim.leading.size()), leadingBlanks(lines_[at.line]));
    if (leading > 0)
        eraseRaw({at, {at.line, at.column + leading}});
}

void TextModel::undoOverwritten(const UndoStep& step)
{
    // As for typed text, going back from the caret; each typed character
    // that is still there gives way to the one it was typed over, the k-th
    // typed character to the k-th replaced one.
    std::vector<std::string_view> replaced;
    for (std::size_t at = 0; at < step.replaced.size();) {
        const auto length = static_cast<std::size_t>(charLengthAt(charSet_, step.replaced, at));
        replaced.push_back(std::string_view(step.replaced).substr(at, length));
        at += length;
    }
    std::vector<std::string_view> typed;
    for (std::size_t at = 0; at < step.text.size();) {
        const auto length = static_cast<std::size_t>(charLengthAt(charSet_, step.text, at));
        typed.push_back(std::string_view(step.text).substr(at, length));
        at += length;
    }
    for (std::size_t k = typed.size(); k-- > 0;) {
        const TextPos at = clamp(caret_);
        if (!endsWithAt(at, typed[k]))
            continue;
        const TextPos from{at.line, at.column - static_cast<int>(typed[k].size())};
        eraseRaw({from, at});
        if (k < replaced.size())
            insertRaw(from, replaced[k]);
        setSelectionInternal({from, from});
        setCaretInternal(from);
    }
}

void TextModel::redoTypedText(const UndoStep& step)
{
    auto trim = step.enterTrims.begin();
    for (std::size_t at = 0; at < step.text.size();) {
        const auto length = static_cast<std::size_t>(charLengthAt(charSet_, step.text, at));
        const std::string_view character = std::string_view(step.text).substr(at, length);
        at += length;
        if (character != "\r") {
            insertTyped(character);
            continue;
        }
        insertTyped("\r");
        if (trim != step.enterTrims.end())
            repeatEnterTrim(*trim++);
    }
}

void TextModel::runUndo(const UndoStep& step)
{
    placeCaretExactly(step.after);
    switch (step.kind) {
    case UndoKind::TypedText:
        undoTypedText(step);
        break;
    case UndoKind::Overwritten:
        undoOverwritten(step);
        break;
    case UndoKind::DeletedChars:
        insertRaw(clamp(step.after), step.text, step.breaks);
        break;
    case UndoKind::DeletedLine:
        if (step.lineEmptiedOnly && !lines_.empty()) {
            journal_.eraseInLine(0, 0, lineLength(0));
            journal_.insertInLine(0, 0, step.text);
            notifyLines(0, 1, 1);
        } else {
            const int index = std::min(step.lineIndex, lineCount());
            journal_.insertLine(index, step.text);
            journal_.setOwnBreaks(index, step.breaks);
            notifyLines(index, 0, 1);
        }
        break;
    case UndoKind::DeletedBlock: {
        const TextPos start = clamp(step.block.start);
        const TextPos end = insertRaw(start, step.text, step.breaks);
        setSelectionInternal({start, end});
        requestFocus();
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
}

void TextModel::runRedo(const UndoStep& step)
{
    placeCaretExactly(step.before);
    switch (step.kind) {
    case UndoKind::TypedText:
        redoTypedText(step);
        break;
    case UndoKind::Overwritten: {
        // A text replaced by one without lines meanwhile gets its line back.
        ensureFirstLine();
        const TextPos at = clamp(caret_);
        const int over = std::min(static_cast<int>(step.replaced.size()), lineLength(at.line) - at.column);
        eraseRaw({at, {at.line, at.column + over}});
        insertRaw(at, step.text);
        break;
    }
    case UndoKind::DeletedChars: {
        // The whole run goes in one edit, Backspace's and Del's alike: it
        // starts at the caret the keys left behind.
        const TextPos from = clamp(step.after);
        eraseRaw({from, clamp(positionAfter(from, step.text))});
        break;
    }
    case UndoKind::DeletedLine:
        // A text without lines has no line to delete again.
        if (lines_.empty())
            break;
        if (step.lineEmptiedOnly || lineCount() == 1) {
            journal_.eraseInLine(0, 0, lineLength(0));
            notifyLines(0, 1, 1);
        } else if (step.lineIndex < lineCount()) {
            journal_.eraseLines(step.lineIndex, 1);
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
}

}  // namespace quillon
