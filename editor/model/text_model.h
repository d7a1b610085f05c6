#pragma once
// The editor's text model: lines, caret, selection, insert/overwrite and the
// undo history, with every editing operation the editor offers. It knows no
// window system; views and the document state learn of changes through
// TextModelObserver, called synchronously at the end of each operation.
// Every edit is applied whole or not at all: one that runs out of memory
// throws std::bad_alloc and leaves the model, its history and its observers
// as they were.

#include "text/file_encoding.h"
#include "text/file_text.h"
#include "text/line_breaks.h"
#include "text/line_list.h"
#include "editor/model/line_change_span.h"
#include "editor/model/line_journal.h"
#include "editor/model/long_line_spots.h"
#include "editor/model/text_position.h"
#include "editor/model/undo_history.h"
#include "text/char_set.h"
#include "text/line_cells.h"
#include "text/stored_encoding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

// What an observer worked out about the lines of a file while the file was
// prepared, handed back to it once they are loaded.
class PreparedForLines {
public:
    virtual ~PreparedForLines() = default;
};

// An observer that throws (when memory runs out) has not taken in what it
// was told: the model takes the whole operation back, tells the observers
// that heard of it that it was undone, and lets the exception go on. The
// undo history takes the operation's steps once observers have heard of it.
class TextModelObserver {
public:
    virtual ~TextModelObserver() = default;
    // Lines [first, first + removed) were replaced by `inserted` lines; an
    // edit inside one line is reported as (line, 1, 1). Once for each
    // operation, covering all the lines it changed. Also raised by changes
    // that do not count as edits (spaces added by a click past the line end).
    virtual void linesDidChange(int first, int removed, int inserted) = 0;
    // The text was edited: the editor's change event.
    virtual void textDidChange() = 0;
    virtual void caretDidMove() {}
    virtual void selectionDidChange() {}
    // An undone block removal selected its text again and wants the focus.
    virtual void focusRequested() {}
    // While a file is prepared (TextModel::prepareFile), on a thread that
    // need not be the window's: what the observer would otherwise work out
    // when the lines are first shown (the colouring along a line of
    // megabytes) may be worked out now. It reads only what stays as it is
    // while the window just paints, and may raise WorkCancelled. What it
    // returns comes back to takePrepared once these lines are loaded.
    virtual std::unique_ptr<PreparedForLines> prepareFor(const LineList&) const { return nullptr; }
    virtual void takePrepared(std::unique_ptr<PreparedForLines>) {}
};

class TextModel {
public:
    TextModel();
    TextModel(const TextModel&) = delete;
    TextModel& operator=(const TextModel&) = delete;

    // Observing a model does not change it, so a view of a const model may
    // observe it too.
    void addObserver(TextModelObserver* observer) const;
    void removeObserver(TextModelObserver* observer) const;

    // --- The text -----------------------------------------------------------
    const LineList& lines() const { return lines_; }
    int lineCount() const { return lines_.size(); }
    std::string_view line(int index) const { return lines_[index]; }
    int lineLength(int index) const { return static_cast<int>(lines_[index].size()); }
    // Each line followed by CR LF, the last one included.
    std::string text() const { return lines_.joined(); }
    TextPos endOfText() const;

    // Which bytes make one character: the document's set, as its first line
    // gives it, followed on every change of that line.
    CharSet charSet() const { return charSet_; }
    // Text from outside (typed, pasted) as the bytes this document stores it
    // in: UTF-8 in a UTF-8 document; otherwise the byte its declared encoding
    // reads as each character, or "?".
    std::string bytesToStore(std::u16string_view text) const;
    // The column a user sees, counting characters; and the position of such a
    // column (past the line's end, one byte a column, as spaces will fill it).
    int characterColumn(TextPos pos) const;
    TextPos positionOfCharacterColumn(int line, int column) const;
    // The screen cell where the character at a position starts (a tab
    // reaches to the next stop of four cells, a wide character takes two),
    // and the position at the character edge nearest a cell edge; past the
    // line's end, one cell a byte.
    int cellOf(TextPos pos) const;
    TextPos positionOfCell(int line, int cell) const;
    // The character whose cells hold `cell`, as painting places it.
    CellSpot characterAtCell(int line, int cell) const;
    // The column the status line shows: characters, a tab up to its stop.
    int tabbedColumn(TextPos pos) const;
    // While observers hear of an edit: how many bytes at the start of `line`
    // it left as they were, and how many at its end it only moved (0 when
    // not known), so what they keep about the rest of the line may stay.
    int unchangedPrefix(int line) const { return journal_.unchangedPrefix(line); }
    int unchangedSuffix(int line) const { return journal_.unchangedSuffix(line); }
    // While observers hear of a whole text put in from prepared lines: its
    // longest line, measured as the lines were prepared; nothing otherwise.
    const std::optional<LongestCells>& longestOfNewText() const { return longestOfNewText_; }

    // Replaces the whole text and empties the undo history (New). NUL ends
    // the text; tabs are kept.
    void loadText(std::string bytes);
    // The same for the text of a file (Open, a dropped file), whose line
    // breaks, each line's own among them, and encoding are remembered for
    // writing the text back.
    void loadFile(FileText file);
    // The same in two parts. First the long part, which may run on another
    // thread while the window only paints: the file's text split into
    // lines, its longest line measured, and what the model and its
    // observers keep about long lines worked out ahead (see
    // TextModelObserver::prepareFor); it changes nothing. Then the lines
    // put in.
    struct PreparedFile {
        LineList lines;
        LineBreaks breaks;
        FileEncoding encoding;
        LongestCells longest;
        LongLineSpots::CountedAhead spots;
        std::vector<std::pair<TextModelObserver*, std::unique_ptr<PreparedForLines>>> observed;
    };
    PreparedFile prepareFile(FileText file) const;
    void loadPrepared(PreparedFile file);
    // How the file the text was read from ends its lines (the usual break;
    // a line's own is in lines()); LF with a final break for a text that was
    // not read from a file.
    const LineBreaks& fileLineBreaks() const { return fileLineBreaks_; }
    // How that file laid out its characters; bytes as they stand for a text
    // not read from a file.
    const FileEncoding& fileEncoding() const { return fileEncoding_; }
    // How the text is written back now: the encoding its declaration names,
    // or the file's (see writeBackEncoding).
    FileEncoding writeBackEncoding() const;
    // Replaces the whole text as one undoable step (Format, Config, Add).
    void replaceText(std::string bytes);
    void replaceLines(const LineList& lines);
    // The same, when the caller holds the same lines in another store
    // (`sameLines`): the undo history keeps that one, so the text's own
    // store is shared with nothing and the next key need not copy it.
    void replaceLines(const LineList& lines, const LineList& sameLines);
    // That in two parts, as for a file: the lines as the editor keeps them
    // (a NUL ends its line) and their longest line measured, which touches no
    // model and may run on another thread; then put in.
    struct PreparedLines {
        LineList lines;
        bool asGiven = true;  // no line was cut at a NUL
        LongestCells longest;
    };
    static PreparedLines prepareLines(LineList lines);
    void replacePrepared(PreparedLines lines, const LineList& sameLines);
    // The Edit menu's Delete: one empty line remains; one undoable step.
    void clearAll();

    // --- Caret and selection ------------------------------------------------
    TextPos caret() const { return caret_; }
    TextRange selection() const { return selection_; }
    bool hasSelection() const { return !selection_.empty(); }
    std::string selectedText() const;
    std::string rangeText(TextRange range) const;

    // The ordinary caret setting, as a click does: the line is clamped to the
    // text, a column past the end of the line fills it with spaces (which is
    // no edit), and the selection collapses at the caret.
    void placeCaret(TextPos pos);
    // Caret movement by keys: the position is clamped to the text; with
    // `extend` the selection runs from its anchor to the new caret.
    void moveCaret(TextPos pos, bool extend);
    // Up and Down: a run of such moves keeps the screen cell it started from.
    void moveCaretVertically(int lineDelta, bool extend);
    void moveCaretHorizontally(int delta, bool extend);
    void moveCaretByWord(int direction, bool extend);
    void setSelection(TextPos from, TextPos to);  // caret at `to`
    void collapseSelectionAt(TextPos pos);        // the caret stays
    void selectAll();                             // the caret stays

    bool overwrite() const { return overwrite_; }
    void setOverwrite(bool on) { overwrite_ = on; }
    // Enter indents the new line, except while a step is undone or redone.
    bool autoIndent() const { return !history_.performing(); }

    // --- Keys ---------------------------------------------------------------
    void typeChar(unsigned char c);  // one byte, 32-126 and 128-255; others are ignored
    // A character as the document's set writes it: its UTF-8 bytes in a UTF-8
    // document, else its Windows-1252 byte or "?"; control characters are ignored.
    void typeCharacter(char32_t c);
    // Bytes, one character of the document's set at a time.
    void typeText(std::string_view text);
    void pressEnter();
    void pressTab();
    void pressShiftTab();
    void pressBackspace();
    void pressDelete();
    void pressCtrlBackspace();

    // --- Commands -----------------------------------------------------------
    void deleteSelection();
    // Pastes clipboard text; nullopt means the clipboard holds no text.
    void paste(const std::optional<std::string>& clipboardText);
    void deleteLine();
    void undo();
    void redo();
    const UndoHistory& history() const { return history_; }
    // After a command that handed the lines to the XML document object or
    // the undo history: the copy of the chunk table their sharing would
    // make on the next key is made now, and so is the copy of a very long
    // line that still borrows the bytes it was read from, so typing does not
    // wait for it.
    void unshareLines() noexcept { lines_.ownLongLines(); }
    // The text as it stands is the one last opened, saved or made by New;
    // Undo and Redo can lead back to it.
    void markSavePoint() { history_.markSavePoint(); }
    bool hasUnsavedEdits() const { return !history_.atSavePoint(); }

private:
    // One operation that may change the text. What it changes goes through
    // the journal, its steps wait in the history, and observers hear of it
    // when it is done; should memory run out part way, all of it is taken
    // back. (Doing all the allocating first and then committing would need
    // each of the many composite operations, Undo of a typing run among
    // them, split in two; the journal keeps them as they read.) Operations
    // called inside an operation join it.
    class Edit;
    // What was there before the operation under way.
    struct EditState {
        int depth = 0;
        TextPos caret;
        TextRange selection;
        int preferredCell = -1;
        bool overwrite = false;
        CharSet charSet = CharSet::Utf8;
        std::optional<std::string> declaredEncoding;  // once the edit changed it
        unsigned long lineChanges = 0;
        LineBreaks fileLineBreaks;
        FileEncoding fileEncoding;
        // What observers will hear.
        LineChangeSpan changedLines;
        bool textChanged = false;
        bool focusRequested = false;
    };
    void beginEdit();
    void finishEdit();
    void abandonEdit() noexcept;
    void tellObservers();

    TextPos clamp(TextPos pos) const;
    // The start of the character a position lies in: an edit can join stray
    // bytes into one character, or the first line switch the character set.
    TextPos onBoundary(TextPos pos) const;
    void keepOnBoundaries();
    void refreshCharSet();
    const StoredEncoding& storedEncoding() const;
    std::size_t nextBoundary(TextPos pos) const;
    std::size_t previousBoundary(TextPos pos) const;
    void typeCharacterBytes(std::string_view bytes);
    void placeCaretExactly(TextPos pos);
    bool endsWithAt(TextPos at, std::string_view character) const;
    void ensureFirstLine();
    void fillLineTo(TextPos pos);
    // Inserts text, whose line breaks end the lines it splits off in the
    // usual break, or in `breaks` (own breaks as LineList gives them, one per
    // line break of the text) to put back what a removal took.
    TextPos insertRaw(TextPos at, std::string_view text, std::string_view breaks = {});
    void eraseRaw(TextRange range);
    void assignLines(LineList lines);
    void removeSelectionRecorded();
    bool deleteSelectionInstead();
    void deleteChars(bool backspace, TextPos from, TextPos to);
    void insertTyped(std::string_view text);
    void overwriteTyped(std::string_view text);
    void splitLineForEnter();
    void tabOverText();
    void backspaceAtCaret();
    void deleteAtCaret();
    void insertPasted(const std::string& clipboardText);
    void undoTypedText(const UndoStep& step);
    void undoOverwritten(const UndoStep& step);
    void redoTypedText(const UndoStep& step);
    void restoreEnterTrim(const EnterTrim& trim);
    void repeatEnterTrim(const EnterTrim& trim);
    void perform(const UndoStep* step, void (TextModel::*run)(const UndoStep&));
    void runUndo(const UndoStep& step);
    void runRedo(const UndoStep& step);
    void recordWholeText(LineList&& before, TextPos caretBefore);
    // Tells observers of the prepared text's longest line while it lives.
    class NewTextMeasured;

    void setCaretInternal(TextPos pos);
    void setSelectionInternal(TextRange range);
    void notifyLines(int first, int removed, int inserted);
    void notifyTextChanged();
    void requestFocus();

    LineList lines_;
    mutable LongLineSpots longLineSpots_{lines_};
    LineJournal journal_{lines_, &longLineSpots_};  // every change of lines_ goes through it
    EditState edit_;
    CharSet charSet_ = CharSet::Utf8;
    std::string declaredEncoding_;                  // as the first line names it
    mutable std::optional<StoredEncoding> stored_;  // made when first asked for
    TextPos caret_;
    TextRange selection_;
    int preferredCell_ = -1;  // kept through a run of Up and Down; -1: none
    bool overwrite_ = false;
    UndoHistory history_;
    LineBreaks fileLineBreaks_;
    FileEncoding fileEncoding_;
    std::optional<LongestCells> longestOfNewText_;
    // Counts every change of the lines, so Undo and Redo can tell whether
    // they changed the text.
    unsigned long lineChanges_ = 0;
    mutable std::vector<TextModelObserver*> observers_;
};

}  // namespace quillon
