#include "editor/model/undo_history.h"

namespace quillon {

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
