#pragma once
// The editor's undo history: at most 100 steps, newest last, with merging of
// consecutive typing and of consecutive deletions by the same key. The steps
// of one edit join it together, or not at all when memory runs out.

#include "text/line_list.h"
#include "editor/model/text_position.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum class UndoKind {
    TypedText,     // characters typed; a typed line break is one CR
    Overwritten,   // characters typed over others in overwrite mode
    DeletedChars,  // Backspace or Del without a selection
    DeletedLine,   // Delete Line
    DeletedBlock,  // a non-empty selection removed; text joined by CR LF
    PastedText,    // Paste
    WholeText,     // the whole text replaced at once (Delete, Format, Config, Add)
};

// The blanks (spaces and tabs) that Enter removed from the part of the line
// it moved down, as they were.
struct EnterTrim {
    std::string leading;
    std::string trailing;
};

struct UndoStep {
    UndoKind kind = UndoKind::TypedText;
    TextPos before;  // caret before the edit
    TextPos after;   // caret after the edit
    std::string text;

    std::vector<EnterTrim> enterTrims;  // TypedText: one for each CR of `text`, in order
    std::string replaced;               // Overwritten: the characters typed over, in order; the
                                        // typed characters past the line's end replaced none

    bool byBackspace = false;                  // DeletedChars: Backspace (true) or Del
    TextRange block;                           // DeletedBlock: the removed selection
    int lineIndex = 0;                         // DeletedLine: where the line stood
    bool lineEmptiedOnly = false;              // DeletedLine: the only line was emptied, not removed
    std::shared_ptr<const LineList> oldLines;  // WholeText
    std::shared_ptr<const LineList> newLines;  // WholeText
    // The text the step leaves, named so a save point can be found again.
    std::uint64_t state = 0;
    // DeletedChars, DeletedBlock, DeletedLine: the own breaks of the lines
    // whose breaks the removal took (LineList::ownBreaks), one for each line
    // break of `text` (the removed line's for DeletedLine); empty when the
    // text had none.
    std::string breaks;

    // One named constructor for each kind, so a step is always complete.
    static UndoStep typed(TextPos before, TextPos after, std::string text, std::vector<EnterTrim> enterTrims = {});
    static UndoStep overwritten(TextPos before, TextPos after, std::string text, std::string replaced);
    // `text` as the removed range reads, lines joined by CR LF.
    static UndoStep deletedChars(TextPos before, TextPos after, std::string_view text, bool byBackspace,
                                 std::string breaks = {});
    static UndoStep deletedLine(TextPos before, TextPos after, int lineIndex, std::string text, bool emptiedOnly,
                                std::string breaks = {});
    static UndoStep deletedBlock(TextPos before, TextRange block, std::string text, std::string breaks = {});
    static UndoStep pasted(TextPos before, TextPos after, std::string text);
    static UndoStep wholeText(TextPos before, TextPos after, LineList oldLines, LineList newLines);
};

class UndoHistory {
public:
    static constexpr int kLimit = 100;

    // Drops the step while a step is being undone or redone; otherwise
    // discards the undone steps, then merges or appends. Inside an edit the
    // step waits for the edit's end.
    void record(UndoStep step);

    // An edit's steps, and a clear(), wait until commitEdit records them
    // all. prepareCommit first makes the room they take; when memory runs
    // out, it or record() throws std::bad_alloc, and abandonEdit then
    // forgets the steps and puts back what takeUndo and takeRedo did
    // meanwhile. commitEdit and abandonEdit allocate nothing.
    void beginEdit();
    void prepareCommit();
    void commitEdit() noexcept;
    void abandonEdit() noexcept;

    bool canUndo() const { return undone_ < static_cast<int>(steps_.size()); }
    bool canRedo() const { return undone_ > 0; }
    int undoableCount() const { return static_cast<int>(steps_.size()) - undone_; }
    int redoableCount() const { return undone_; }

    // The step to undo next, now counted as undone; nullptr when none.
    const UndoStep* takeUndo();
    // The step to redo next, no longer counted as undone; nullptr when none.
    const UndoStep* takeRedo();

    void clear();

    // The save point: the text as it was last opened, saved or made. Undo
    // and Redo can come back to it; a step never merges into the one that
    // made it, so the saved text stays a place the history can return to.
    void markSavePoint() { savePoint_ = currentState(); }
    bool atSavePoint() const { return currentState() == savePoint_; }

    bool performing() const { return performing_; }

    // Marks a step as running for the lifetime of the guard.
    class PerformingGuard {
    public:
        explicit PerformingGuard(UndoHistory& history) : history_(history) { history_.performing_ = true; }
        ~PerformingGuard() { history_.performing_ = false; }
        PerformingGuard(const PerformingGuard&) = delete;
        PerformingGuard& operator=(const PerformingGuard&) = delete;

    private:
        UndoHistory& history_;
    };

private:
    void addToEdit(UndoStep&& step);
    // The step the edit's first step joins; nullptr when none.
    UndoStep* joinedByEdit();
    std::size_t keptByEdit() const;
    static void releaseWholeTexts(std::vector<UndoStep>::iterator first, std::vector<UndoStep>::iterator last) noexcept;
    std::uint64_t currentState() const;
    std::uint64_t newState() { return ++lastState_; }

    // A vector, not a deque: its room can be made before a step goes in.
    std::vector<UndoStep> steps_;  // oldest first
    int undone_ = 0;               // how many of the newest steps are undone
    bool performing_ = false;

    // States are numbered as they arise; the base is the text before the
    // oldest step kept.
    std::uint64_t lastState_ = 0;
    std::uint64_t baseState_ = 0;
    std::uint64_t savePoint_ = 0;

    // The edit under way: its steps, merged as they come, and whether it
    // cleared the history.
    bool editing_ = false;
    std::vector<UndoStep> editSteps_;
    bool editClears_ = false;
    int undoneBeforeEdit_ = 0;
};

}  // namespace quillon
