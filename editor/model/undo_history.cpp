#include "editor/model/undo_history.h"

#include <algorithm>

namespace quillon {

UndoStep UndoStep::typed(TextPos before, TextPos after, std::string text, std::vector<EnterTrim> enterTrims)
{
    UndoStep step;
    step.kind = UndoKind::TypedText;
    step.before = before;
    step.after = after;
    step.text = std::move(text);
    step.enterTrims = std::move(enterTrims);
    return step;
}

UndoStep UndoStep::overwritten(TextPos before, TextPos after, std::string text, std::string replaced)
{
    UndoStep step = typed(before, after, std::move(text));
    step.kind = UndoKind::Overwritten;
    step.replaced = std::move(replaced);
    return step;
}

// A removed line break is recorded as one CR.
UndoStep UndoStep::deletedChars(TextPos before, TextPos after, std::string_view text, bool byBackspace,
                                std::string breaks)
{
    UndoStep step;
    step.breaks = std::move(breaks);
    step.kind = UndoKind::DeletedChars;
    step.before = before;
    step.after = after;
    step.byBackspace = byBackspace;
    step.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        step.text.push_back(text[i] == '\n' ? '\r' : text[i]);
    }
    return step;
}

UndoStep UndoStep::deletedLine(TextPos before, TextPos after, int lineIndex, std::string text, bool emptiedOnly,
                               std::string breaks)
{
    UndoStep step;
    step.breaks = std::move(breaks);
    step.kind = UndoKind::DeletedLine;
    step.before = before;
    step.after = after;
    step.lineIndex = lineIndex;
    step.text = std::move(text);
    step.lineEmptiedOnly = emptiedOnly;
    return step;
}

UndoStep UndoStep::deletedBlock(TextPos before, TextRange block, std::string text, std::string breaks)
{
    UndoStep step;
    step.breaks = std::move(breaks);
    step.kind = UndoKind::DeletedBlock;
    step.before = before;
    step.after = block.start;
    step.block = block;
    step.text = std::move(text);
    return step;
}

UndoStep UndoStep::pasted(TextPos before, TextPos after, std::string text)
{
    UndoStep step = typed(before, after, std::move(text));
    step.kind = UndoKind::PastedText;
    return step;
}

UndoStep UndoStep::wholeText(TextPos before, TextPos after, LineList oldLines, LineList newLines)
{
    UndoStep step;
    step.kind = UndoKind::WholeText;
    step.before = before;
    step.after = after;
    step.oldLines = std::make_shared<const LineList>(std::move(oldLines));
    step.newLines = std::make_shared<const LineList>(std::move(newLines));
    return step;
}

namespace {

// Own breaks of a DeletedChars step's text, one for each of its CRs.
std::string breaksOf(const UndoStep& step)
{
    if (!step.breaks.empty())
        return step.breaks;
    return std::string(static_cast<std::size_t>(std::count(step.text.begin(), step.text.end(), '\r')), '\0');
}

// Two removals by the same key become one, their own breaks in text order.
void mergeBreaks(UndoStep& newest, const UndoStep& step)
{
    if (newest.breaks.empty() && step.breaks.empty())
        return;
    newest.breaks = step.byBackspace ? breaksOf(step) + breaksOf(newest) : breaksOf(newest) + breaksOf(step);
}

}  // namespace

void UndoHistory::record(UndoStep step)
{
    if (performing_)
        return;
    if (undone_ > 0) {
        steps_.erase(steps_.end() - undone_, steps_.end());
        undone_ = 0;
    }
    if (tryMerge(step))
        return;
    steps_.push_back(std::move(step));
    if (static_cast<int>(steps_.size()) > kLimit)
        steps_.pop_front();
}

bool UndoHistory::tryMerge(const UndoStep& step)
{
    if (steps_.empty())
        return false;
    UndoStep& newest = steps_.back();
    if (newest.kind != step.kind || step.before != newest.after)
        return false;
    if (step.kind == UndoKind::TypedText || step.kind == UndoKind::Overwritten) {
        newest.text += step.text;
        newest.enterTrims.insert(newest.enterTrims.end(), step.enterTrims.begin(), step.enterTrims.end());
        newest.replaced += step.replaced;
        newest.after = step.after;
        return true;
    }
    if (step.kind == UndoKind::DeletedChars && step.byBackspace == newest.byBackspace) {
        // Backspace removes text in front of what it removed before, Del
        // removes text after it: keep the text in its former order.
        mergeBreaks(newest, step);
        if (step.byBackspace)
            newest.text.insert(0, step.text);
        else
            newest.text += step.text;
        newest.after = step.after;
        return true;
    }
    return false;
}

const UndoStep* UndoHistory::takeUndo()
{
    if (!canUndo())
        return nullptr;
    ++undone_;
    return &steps_[steps_.size() - undone_];
}

const UndoStep* UndoHistory::takeRedo()
{
    if (!canRedo())
        return nullptr;
    const UndoStep* step = &steps_[steps_.size() - undone_];
    --undone_;
    return step;
}

void UndoHistory::clear()
{
    steps_.clear();
    undone_ = 0;
}

}  // namespace quillon
