/*
 * Builds the steps of the undo history and keeps their list, through which undo and redo move by
 * changing only a count of undone steps. New steps gather in a separate list while an edit is open
 * and merge with each other there. At the end prepareCommit must run before commitEdit: it does
 * the allocating, so the commit can drop the undone steps, join or append the new ones and trim to
 * the limit without failing. Each step carries the number of the text it leaves, which is what
 * save points are compared with.
 */
#include "editor/model/undo_history.h"

#include "text/background_release.h"

#include <algorithm>
#include <type_traits>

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
        // For CR LF the CR is skipped and the LF then becomes the one CR; a lone LF also turns
        // into CR. So "a\r\nb" is kept as "a\rb", and the CRs can be counted as line breaks.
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

// Both texts are held through shared pointers to const, so moving a step moves two pointers and
// never the lines.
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

// The commit moves steps while erasing and appending inside a noexcept function, where a throwing
// move would end the program.
static_assert(std::is_nothrow_move_constructible_v<UndoStep> && std::is_nothrow_move_assignable_v<UndoStep>,
              "steps move within the history without allocating");

namespace {

// Room for `total` elements, growing as appending would, so a long run of
// merged keys stays linear.
template <typename Container>
void reserveTotal(Container& container, std::size_t total)
{
    // Going from 15 to 16 characters reserves at least 30, so the next keys find room without
    // another reallocation.
    if (total > container.capacity())
        container.reserve(std::max(total, container.capacity() * 2));
}

std::size_t lineBreaksIn(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
}

// Own breaks of a DeletedChars step: its own, or one usual break for each
// of its CRs.
std::size_t breakCount(const UndoStep& step)
{
    return step.breaks.empty() ? lineBreaksIn(step.text) : step.breaks.size();
}

// Merging needs the new step to start exactly where the newest left the caret, so moving the caret
// between two keys starts a new step. Lines, blocks, pastes and whole texts never merge.
bool canMerge(const UndoStep& newest, const UndoStep& step)
{
    if (newest.kind != step.kind || step.before != newest.after)
        return false;
    if (step.kind == UndoKind::TypedText || step.kind == UndoKind::Overwritten)
        return true;
    return step.kind == UndoKind::DeletedChars && step.byBackspace == newest.byBackspace;
}

// Makes the room merge() fills, so that merging cannot fail half way.
void reserveMerge(UndoStep& newest, const UndoStep& step)
{
    reserveTotal(newest.text, newest.text.size() + step.text.size());
    if (step.kind == UndoKind::DeletedChars) {
        // When neither step has own breaks, mergeBreaks leaves them empty and needs no room.
        // Otherwise an empty side is written out as one zero byte for each CR, which breakCount
        // already includes.
        if (!newest.breaks.empty() || !step.breaks.empty())
            reserveTotal(newest.breaks, breakCount(newest) + breakCount(step));
        return;
    }
    reserveTotal(newest.enterTrims, newest.enterTrims.size() + step.enterTrims.size());
    reserveTotal(newest.replaced, newest.replaced.size() + step.replaced.size());
}

// Two removals by the same key become one, their own breaks in text order.
void mergeBreaks(UndoStep& newest, const UndoStep& step) noexcept
{
    if (newest.breaks.empty() && step.breaks.empty())
        return;
    // Once one side has own breaks, the other needs a byte for each CR too, or later bytes would
    // belong to the wrong break. Text "a\r" without breaks, followed by a Del step with breaks
    // "x", gives a zero byte and then "x".
    if (newest.breaks.empty())
        newest.breaks.assign(lineBreaksIn(newest.text), '\0');
    const std::size_t at = step.byBackspace ? 0 : newest.breaks.size();
    if (step.breaks.empty())
        newest.breaks.insert(at, lineBreaksIn(step.text), '\0');
    else
        newest.breaks.insert(at, step.breaks);
}

// Within the room reserveMerge made.
void merge(UndoStep& newest, UndoStep&& step) noexcept
{
    // The older step keeps its `before`, so undoing the merged step returns the caret to where the
    // first key found it.
    newest.after = step.after;
    if (step.kind == UndoKind::DeletedChars) {
        // Backspace removes text in front of what it removed before, Del
        // removes text after it: keep the text in its former order.
        mergeBreaks(newest, step);
        // The breaks must be merged before this, since mergeBreaks counts the CRs of the text as
        // it was. Backspacing over "abc" records "c", then "bc", then "abc".
        if (step.byBackspace)
            newest.text.insert(0, step.text);
        else
            newest.text += step.text;
        return;
    }
    newest.text += step.text;
    newest.enterTrims.insert(newest.enterTrims.end(), std::make_move_iterator(step.enterTrims.begin()),
                             std::make_move_iterator(step.enterTrims.end()));
    newest.replaced += step.replaced;
}

}  // namespace

void UndoHistory::record(UndoStep step)
{
    if (performing_)
        return;
    if (editing_) {
        addToEdit(std::move(step));
        return;
    }
    // A step recorded outside an edit becomes an edit of its own, so it gets the same
    // all-or-nothing treatment.
    beginEdit();
    try {
        addToEdit(std::move(step));
        prepareCommit();
    } catch (...) {
        abandonEdit();
        throw;
    }
    commitEdit();
}

void UndoHistory::addToEdit(UndoStep&& step)
{
    // Only the edit's own steps are looked at here; joining the history's newest step waits for
    // the commit, so abandoning the edit leaves that step as it was.
    if (!editSteps_.empty() && canMerge(editSteps_.back(), step)) {
        reserveMerge(editSteps_.back(), step);
        merge(editSteps_.back(), std::move(step));
        return;
    }
    editSteps_.push_back(std::move(step));
}

void UndoHistory::beginEdit()
{
    editing_ = true;
    editClears_ = false;
    undoneBeforeEdit_ = undone_;
}

// The steps that stay: the undone ones give way to the edit's.
std::size_t UndoHistory::keptByEdit() const
{
    // With 5 steps of which 2 are undone, the first 3 stay.
    return editClears_ ? 0 : steps_.size() - static_cast<std::size_t>(undone_);
}

UndoStep* UndoHistory::joinedByEdit()
{
    const std::size_t kept = keptByEdit();
    if (kept == 0 || editSteps_.empty() || !canMerge(steps_[kept - 1], editSteps_.front()))
        return nullptr;
    // Merging would give this step a new state number, and the saved text could no longer be found
    // in the history.
    if (steps_[kept - 1].state == savePoint_)
        return nullptr;
    return &steps_[kept - 1];
}

void UndoHistory::prepareCommit()
{
    if (editSteps_.empty())
        return;
    // Only the edit's first step can join the history. The list's own room is made afterwards, as
    // that may move the steps and leave this pointer dangling; commitEdit looks the step up again.
    if (UndoStep* newest = joinedByEdit())
        reserveMerge(*newest, editSteps_.front());
    reserveTotal(steps_, keptByEdit() + editSteps_.size());
}

// The texts of whole-text steps about to go are freed on a thread of their
// own, as the text they replaced is.
void UndoHistory::releaseWholeTexts(std::vector<UndoStep>::iterator first,
                                    std::vector<UndoStep>::iterator last) noexcept
{
    for (; first != last; ++first) {
        if (first->kind != UndoKind::WholeText)
            continue;
        releaseInBackground(std::move(first->oldLines));
        releaseInBackground(std::move(first->newLines));
    }
}

void UndoHistory::commitEdit() noexcept
{
    // An edit that only took steps to undo or redo ends here, so the undone steps remain available
    // for redo.
    if (editSteps_.empty() && !editClears_) {
        editing_ = false;
        return;
    }
    UndoStep* newest = joinedByEdit();
    // After a clear, the text before the edit's own steps gets a fresh number, which no earlier
    // save point can equal.
    if (editClears_)
        baseState_ = newState();
    releaseWholeTexts(steps_.begin() + static_cast<std::ptrdiff_t>(keptByEdit()), steps_.end());
    // A joined step is the last one kept, in front of the erased range, so `newest` still points
    // to it.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(keptByEdit()), steps_.end());
    undone_ = 0;
    if (newest) {
        merge(*newest, std::move(editSteps_.front()));
        newest->state = newState();
    }
    for (std::size_t i = newest ? 1 : 0; i < editSteps_.size(); ++i) {
        editSteps_[i].state = newState();
        steps_.push_back(std::move(editSteps_[i]));
    }
    if (static_cast<int>(steps_.size()) > kLimit) {
        // The base becomes the text left by the last step dropped: with 103 steps that is index 2,
        // and indexes 0 to 2 go.
        baseState_ = steps_[steps_.size() - kLimit - 1].state;
        releaseWholeTexts(steps_.begin(), steps_.end() - kLimit);
        steps_.erase(steps_.begin(), steps_.end() - kLimit);
    }
    editSteps_.clear();
    editClears_ = false;
    editing_ = false;
}

void UndoHistory::abandonEdit() noexcept
{
    editSteps_.clear();
    editClears_ = false;
    // The recorded steps were not touched during the edit, so restoring the count is enough to put
    // the history back.
    undone_ = undoneBeforeEdit_;
    editing_ = false;
}

const UndoStep* UndoHistory::takeUndo()
{
    if (!canUndo())
        return nullptr;
    ++undone_;
    // With 5 steps and 1 undone, the count becomes 2 and index 3 is returned; takeRedo reads that
    // same index before lowering the count. The pointer leads into the list, so it holds only
    // until the list changes.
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
    // Inside an edit the old steps stay until the commit, so abandoning can still keep them. Steps
    // recorded after this call survive the clear.
    if (editing_) {
        editSteps_.clear();
        editClears_ = true;
        return;
    }
    steps_.clear();
    undone_ = 0;
    baseState_ = newState();
}

std::uint64_t UndoHistory::currentState() const
{
    const std::size_t applied = steps_.size() - static_cast<std::size_t>(undone_);
    return applied == 0 ? baseState_ : steps_[applied - 1].state;
}

}  // namespace quillon
