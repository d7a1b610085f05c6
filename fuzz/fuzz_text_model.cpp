// Fuzzes line splitting, loading and the editing operations of the text model,
// with the undo history and the rows of wrapped lines, against properties
// that hold for every input. Texts without a declaration are UTF-8 documents,
// so random bytes give well-formed characters and stray bytes side by side;
// typed and pasted characters of every length come in as well, and no edit
// may split a character. A text the editor takes as a file's is loaded as
// Open loads it, so the breaks its lines keep of their own go through the
// edits too, and Undo must give every one back; a UTF-16 or UTF-32 file's
// characters must encode back to its very bytes.
//
// Input: the text to load, then optionally "@@OPS@@" and the bytes that choose
// the operations; without the marker the text's own bytes choose them too.

#include "editor/model/file_reader.h"
#include "text/line_list.h"
#include "editor/model/text_model.h"
#include "editor/model/wrap_layout.h"
#include "text/char_set_conversion.h"
#include "text/characters.h"
#include "text/east_asian_width.h"
#include "text/file_text.h"
#include "text/line_cells.h"
#include "text/wide_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/line_list_checks.h"
#include "fuzz/scratch_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::checkSameLines;
using fuzz::FuzzInput;
using fuzz::linesOf;
using fuzz::printable;

namespace {

constexpr int kMaxOperations = 64;

// A text without lines shows as one empty line, and the first edit adds
// that line without recording it: the two count as the same text.
std::vector<std::string> withFirstLine(std::vector<std::string> lines)
{
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

LineList withFirstLine(const LineList& lines)
{
    LineList copy = lines;
    if (copy.empty())
        copy.appendLine("");
    return copy;
}

// Each line's own break as a character: '.' for the usual one.
std::string ownBreaksOf(const LineList& lines)
{
    std::string breaks;
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<LineBreakKind> kind = lines.ownBreak(i);
        breaks += kind ? static_cast<char>('0' + static_cast<int>(*kind)) : '.';
    }
    return breaks;
}

// What the editor takes from the bytes of a file, if it takes them: a wide
// file's characters encode back to its bytes, mark and all. Nothing for a
// file it refuses, or a wide one (whose lines are not the bytes').
std::optional<FileText> takenAsFile(const std::string& bytes)
{
    FileText file;
    try {
        file = fileTextOf(bytes);
    } catch (const FileTextError&) {
        return std::nullopt;
    }
    FUZZ_CHECK(file.text.find('\0') == std::string::npos, "a file's text holds no NUL");
    if (!file.encoding.isWide())
        return file;
    std::string again(file.encoding.byteOrderMark ? file.encoding.byteOrderMarkBytes() : std::string_view());
    std::string units;
    FUZZ_CHECK(WideEncoder(file.encoding.form).encode(file.text, units), "a decoded text is UTF-8");
    FUZZ_CHECK(again + units == bytes, "a wide file's characters encode back to its bytes");
    return std::nullopt;
}

// Mirrors the model's lines through its change notifications alone, as the
// editor view and the colouring cache do.
class LineMirror : public TextModelObserver {
public:
    explicit LineMirror(const TextModel& model) : model_(model) { reset(); }

    void linesDidChange(int first, int removed, int inserted) override
    {
        FUZZ_CHECK(first >= 0 && removed >= 0 && inserted >= 0, "change counts are never negative");
        FUZZ_CHECK(first + removed <= static_cast<int>(lines_.size()), "a change names lines that exist");
        FUZZ_CHECK(first + inserted <= model_.lineCount(), "a change names lines that exist now");
        lines_.erase(lines_.begin() + first, lines_.begin() + first + removed);
        for (int i = 0; i < inserted; ++i)
            lines_.insert(lines_.begin() + first + i, std::string(model_.line(first + i)));
    }
    void textDidChange() override {}

    void reset() { lines_ = linesOf(model_.lines()); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    const TextModel& model_;
    std::vector<std::string> lines_;
};

// The followed rows agree line by line with a layout measured afresh; each
// line's rows run from its start to its end, none wider than the width; and
// a line's first, middle and last rows are found by index and by position.
// Each line is walked a few times at most, so a long line costs little.
void checkWrapLayout(const TextModel& model, const WrapLayout& followed, const std::string& after)
{
    WrapLayout fresh(model);
    fresh.setWidth(followed.width());
    const int width = followed.width();
    FUZZ_CHECK(followed.rowCount() == fresh.rowCount(), after + ": row count");
    for (int line = 0; line < model.lineCount(); ++line) {
        // Only a failing check builds its message.
        auto where = [&](const char* what) { return after + ": line " + std::to_string(line) + what; };
        const int length = model.lineLength(line);
        const std::vector<int> starts = wrapRowStarts(model.line(line), width, model.charSet());
        const int first = followed.firstRowOf(line);
        const int rows = static_cast<int>(starts.size());
        FUZZ_CHECK(first == fresh.firstRowOf(line), where(": first row differs from a fresh layout"));
        FUZZ_CHECK(followed.firstRowOf(line + 1) - first == rows, where(": row count"));
        FUZZ_CHECK(starts.front() == 0, where(": rows start at the line's start"));
        const std::string_view text = model.line(line);
        const CharSet set = model.charSet();
        for (int k = 0; k < rows; ++k) {
            const int end = k + 1 < rows ? starts[k + 1] : length;
            FUZZ_CHECK(end > starts[k] || length == 0, where(": an empty row"));
            FUZZ_CHECK(isCharBoundary(set, text, static_cast<std::size_t>(starts[k])),
                       where(": a row starts inside a character"));
            // Counted only where it can matter: a row of no more bytes than
            // the width, without a tab, is narrow enough.
            const std::string_view rowText = text.substr(starts[k], end - starts[k]);
            if (end - starts[k] <= width && rowText.find('\t') == std::string_view::npos)
                continue;
            const int cells = cellOfByte(set, text, end) - cellOfByte(set, text, starts[k]);
            const bool oneCharacter = nextCharBoundary(set, text, starts[k]) == static_cast<std::size_t>(end);
            FUZZ_CHECK(cells <= width || oneCharacter, where(": a row is wider than the width"));
        }
        for (const int k : {0, rows / 2, rows - 1}) {
            const WrapLayout::Row row = followed.row(first + k);
            FUZZ_CHECK(row.line == line && row.start == starts[k] && row.last == (k == rows - 1) &&
                           row.end == (k + 1 < rows ? starts[k + 1] : length),
                       where(": a row found by index"));
            FUZZ_CHECK(followed.rowIndexOf({line, starts[k]}) == first + k, where(": a row found by position"));
        }
    }
}

TextPos positionFrom(FuzzInput& ops, const TextModel& model)
{
    const int line = ops.below(model.lineCount() + 1);
    const int length = line < model.lineCount() ? model.lineLength(line) : 0;
    // Mostly inside the line, sometimes past its end.
    const int column = ops.flag() ? ops.below(length + 1) : ops.below(256);
    return {line, column};
}

// A character chosen from every length of UTF-8: ASCII, Latin, CJK, emoji,
// and now and then a surrogate or a value past Unicode, which have none.
char32_t characterFrom(FuzzInput& ops)
{
    static constexpr char32_t kBases[] = {0x20,   0xA0,    0x400,   0x3040, 0x4E00,  0xAC00,
                                          0xFF01, 0x1F600, 0x20000, 0xD800, 0x110000};
    const char32_t base = kBases[ops.below(static_cast<int>(std::size(kBases)))];
    return base + static_cast<char32_t>(ops.below(64));
}

std::string utf8TextFrom(FuzzInput& ops)
{
    std::string text;
    for (int n = ops.below(6); n > 0; --n)
        text += encodeCharacter(CharSet::Utf8, characterFrom(ops));
    if (ops.below(4) == 0)
        text += "\r\n";
    return text;
}

// Bytes that are no part of a well-formed UTF-8 sequence.
int strayBytes(const TextModel& model)
{
    int stray = 0;
    for (int i = 0; i < model.lineCount(); ++i) {
        const std::string_view line = model.line(i);
        for (std::size_t at = 0; at < line.size();) {
            const int length = wellFormedUtf8Length(line.substr(at, 4));
            stray += length == 0 ? 1 : 0;
            at += static_cast<std::size_t>(length > 0 ? length : 1);
        }
    }
    return stray;
}

bool onBoundary(const TextModel& model, TextPos pos)
{
    if (pos.line < 0 || pos.line >= model.lineCount())
        return true;
    return isCharBoundary(model.charSet(), model.line(pos.line), static_cast<std::size_t>(pos.column));
}

bool caretPastLineEnd(const TextModel& model)
{
    const TextPos caret = model.caret();
    return model.lineCount() > 0 && caret.line < model.lineCount() && caret.column > model.lineLength(caret.line);
}

// Enter moves the rest of the line, after a selection it first removes,
// without its surrounding spaces; Undo does not bring those spaces back.
bool enterDropsSpaces(const TextModel& model)
{
    if (model.lineCount() == 0)
        return false;
    const TextPos from = model.hasSelection() ? model.selection().end : model.caret();
    const std::string_view line = model.line(from.line);
    const std::string_view rest = line.substr(std::min(from.column, static_cast<int>(line.size())));
    return !rest.empty() && (rest.front() == ' ' || rest.back() == ' ');
}

// With QUILLON_FUZZ_TRACE set, each operation and the text after it go to
// stderr, to read how a failing input got where it failed.
void traceModel(const TextModel& model, const char* after)
{
    std::fprintf(stderr, "-- %s: caret %d:%d, selection %d:%d-%d:%d, %d undoable\n", after, model.caret().line,
                 model.caret().column, model.selection().start.line, model.selection().start.column,
                 model.selection().end.line, model.selection().end.column, model.history().undoableCount());
    for (int i = 0; i < model.lineCount(); ++i)
        std::fprintf(stderr, "   |%s|\n", printable(model.line(i)).c_str());
}

// Caret, selection and history after every operation; the lines, the text
// and the mirror as well when `lines` is set (each costs a pass over the text).
void checkModel(const TextModel& model, const LineMirror& mirror, const char* after, bool lines = true)
{
    const TextRange selection = model.selection();
    FUZZ_CHECK(selection.start <= selection.end, after);
    if (model.lineCount() > 0) {
        FUZZ_CHECK(model.caret().line >= 0 && model.caret().line < model.lineCount(), after);
        FUZZ_CHECK(selection.start.line >= 0 && selection.end.line < model.lineCount(), after);
    }
    FUZZ_CHECK(model.history().undoableCount() + model.history().redoableCount() <= UndoHistory::kLimit, after);
    if (!lines)
        return;
    std::string joined;
    for (int i = 0; i < model.lineCount(); ++i) {
        const std::string_view line = model.line(i);
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
                   std::string(after) + ": line " + std::to_string(i) + " = " + printable(line));
        joined.append(line);
        joined += "\r\n";
    }
    FUZZ_CHECK(model.text() == joined, after);
    checkSameLines(model.lines(), mirror.lines(), after);
}

// Small texts are checked in full after every step, large ones now and then.
bool fullCheckDue(const TextModel& model, int step)
{
    return step % 8 == 7 || model.lines().joinedSize() < 4096;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto [text, ops] = fuzz::splitTextAndOperations(data, size);

    fuzz::checkSplitting(text);
    fuzz::checkLineListEdits(text, ops);

    // Loaded as Open loads a file: its bytes as they are.
    const std::string file = fuzz::scratchPath("loaded.txt");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    std::string bytes = readWholeFile(file);
    FUZZ_CHECK(bytes == text, "a file is read back byte for byte");

    TextModel model;
    LineMirror mirror(model);
    model.addObserver(&mirror);
    // The layout follows the model's change notifications alone, as it does
    // in the editor while Word Wrap is on.
    WrapLayout wrap(model);
    wrap.setWidth(1 + static_cast<int>(text.size() % 37));
    std::optional<FileText> taken = takenAsFile(bytes);
    if (taken)
        model.loadFile(std::move(*taken));
    else
        model.loadText(std::move(bytes));
    checkModel(model, mirror, "loadText");
    const std::string loadedBreaks = ownBreaksOf(withFirstLine(model.lines()));
    const std::vector<std::string> loaded = linesOf(model.lines());
    FUZZ_CHECK(model.lines() == LineList::fromText(editorTextFromBytes(std::string(text))), "loadText");
    FUZZ_CHECK(!model.history().canUndo(), "loading empties the undo history");

    // Whether every change so far is in the undo history, so undoing all of
    // it must give back the loaded lines.
    bool undoable = true;
    static const bool trace = std::getenv("QUILLON_FUZZ_TRACE") != nullptr;
    const char* names[] = {"type text",
                           "type a character",
                           "Enter",
                           "Tab",
                           "Backspace",
                           "Delete",
                           "Ctrl+Backspace",
                           "paste",
                           "delete line",
                           "select",
                           "move caret",
                           "undo",
                           "redo",
                           "clear all",
                           "replace text",
                           "delete selection",
                           "select all",
                           "overwrite",
                           "place caret",
                           "move by word",
                           "Shift+Tab",
                           "move vertically",
                           "type a Unicode character",
                           "paste UTF-8"};
    // Operations that bring in only well-formed UTF-8, or none: in a UTF-8
    // document they leave no more stray bytes than there were, unless they
    // split a character.
    auto insertsOnlyWellFormed = [](int op) {
        return op == 2 || op == 3 || op == 4 || op == 5 || op == 6 || op == 8 || op == 9 || op == 10 || op == 15 ||
               op == 16 || op == 17 || op == 18 || op == 19 || op == 20 || op == 21 || op == 22 || op == 23;
    };
    const int operations = ops.below(kMaxOperations + 1);
    for (int step = 0; step < operations && !ops.empty(); ++step) {
        // A column past the line end is filled with spaces that no undo step records.
        if (caretPastLineEnd(model))
            undoable = false;
        const int op = ops.below(24);
        const CharSet setBefore = model.charSet();
        const int strayBefore = setBefore == CharSet::Utf8 && insertsOnlyWellFormed(op) ? strayBytes(model) : 0;
        switch (op) {
        case 0:
            model.typeText(ops.text(16));
            break;
        case 1:
            model.typeChar(ops.byte());
            break;
        case 2:
            if (enterDropsSpaces(model))
                undoable = false;
            model.pressEnter();
            break;
        case 3:
            model.pressTab();
            break;
        case 4:
            model.pressBackspace();
            break;
        case 5:
            model.pressDelete();
            break;
        case 6:
            model.pressCtrlBackspace();
            break;
        case 7:
            if (ops.below(8) == 0)
                model.paste(std::nullopt);
            else
                model.paste(std::string(ops.text(64)));
            break;
        case 8:
            model.deleteLine();
            break;
        case 9: {
            const TextPos from = positionFrom(ops, model);
            model.setSelection(from, positionFrom(ops, model));
            break;
        }
        case 10:
            model.moveCaret(positionFrom(ops, model), ops.flag());
            break;
        case 11:
            model.undo();
            break;
        case 12:
            model.redo();
            break;
        case 13:
            model.clearAll();
            break;
        case 14:
            model.replaceText(std::string(ops.text(128)));
            break;
        case 15:
            model.deleteSelection();
            break;
        case 16:
            model.selectAll();
            break;
        case 17:
            model.setOverwrite(!model.overwrite());
            break;
        case 18: {
            const TextPos pos = positionFrom(ops, model);
            const int line = std::clamp(pos.line, 0, std::max(model.lineCount() - 1, 0));
            if (model.lineCount() > 0 && pos.column > model.lineLength(line))
                undoable = false;
            model.placeCaret(pos);
            break;
        }
        case 19:
            model.moveCaretByWord(ops.flag() ? 1 : -1, ops.flag());
            break;
        case 20:
            model.pressShiftTab();
            break;
        case 21:
            model.moveCaretVertically(ops.below(5) - 2, ops.flag());
            break;
        case 22:
            model.typeCharacter(characterFrom(ops));
            break;
        case 23:
            model.paste(utf8TextFrom(ops));
            break;
        }
        if (trace)
            traceModel(model, names[op]);
        checkModel(model, mirror, names[op], fullCheckDue(model, step));
        FUZZ_CHECK(onBoundary(model, model.caret()) && onBoundary(model, model.selection().start) &&
                       onBoundary(model, model.selection().end),
                   std::string(names[op]) + ": the caret or the selection lies inside a character");
        if (setBefore == CharSet::Utf8 && model.charSet() == CharSet::Utf8 && insertsOnlyWellFormed(op)) {
            FUZZ_CHECK(strayBytes(model) <= strayBefore,
                       std::string(names[op]) + ": an edit split a character into stray bytes");
        }
        if (fullCheckDue(model, step))
            checkWrapLayout(model, wrap, names[op]);
        if (model.history().undoableCount() + model.history().redoableCount() >= UndoHistory::kLimit)
            undoable = false;
    }

    checkModel(model, mirror, "the last operation");
    checkWrapLayout(model, wrap, "the last operation");
    if (undoable) {
        const std::vector<std::string> edited = linesOf(model.lines());
        const std::string editedBreaks = ownBreaksOf(withFirstLine(model.lines()));
        int undone = 0;
        while (model.history().canUndo()) {
            model.undo();
            checkModel(model, mirror, "undo all", fullCheckDue(model, undone));
            ++undone;
        }
        checkSameLines(withFirstLine(model.lines()), withFirstLine(loaded),
                       "undoing every step gives back the loaded text");
        FUZZ_CHECK(ownBreaksOf(withFirstLine(model.lines())) == loadedBreaks,
                   "undoing every step gives back each line's own break");
        for (int i = 0; i < undone; ++i) {
            model.redo();
            checkModel(model, mirror, "redo all", fullCheckDue(model, i));
        }
        checkSameLines(withFirstLine(model.lines()), withFirstLine(edited),
                       "redoing every step gives back the edited text");
        FUZZ_CHECK(ownBreaksOf(withFirstLine(model.lines())) == editedBreaks,
                   "redoing every step gives back each line's own break");
    }
    model.removeObserver(&mirror);
    return 0;
}
