// Fuzzes line splitting, loading and the editing operations of the text model,
// with the undo history and the rows of wrapped lines, against properties
// that hold for every input.
//
// Input: the text to load, then optionally "@@OPS@@" and the bytes that choose
// the operations; without the marker the text's own bytes choose them too.

#include "editor/model/file_reader.h"
#include "text/line_list.h"
#include "editor/model/text_model.h"
#include "editor/model/wrap_layout.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/line_list_checks.h"
#include "fuzz/scratch_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::FuzzInput;
using fuzz::checkSameLines;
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

// Keeps the rows of wrapped lines through the change notifications alone, as
// the editor view does while Word Wrap is on.
class WrapFollower : public TextModelObserver {
public:
    WrapFollower(const TextModel& model, int width) : layout_(model) { layout_.setWidth(width); }
    void linesDidChange(int first, int removed, int inserted) override
    {
        layout_.linesChanged(first, removed, inserted);
    }
    void textDidChange() override {}
    const WrapLayout& layout() const { return layout_; }

private:
    WrapLayout layout_;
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
        const std::vector<int> starts = wrapRowStarts(model.line(line), width);
        const int first = followed.firstRowOf(line);
        const int rows = static_cast<int>(starts.size());
        FUZZ_CHECK(first == fresh.firstRowOf(line), where(": first row differs from a fresh layout"));
        FUZZ_CHECK(followed.firstRowOf(line + 1) - first == rows, where(": row count"));
        FUZZ_CHECK(starts.front() == 0, where(": rows start at the line's start"));
        for (int k = 0; k < rows; ++k) {
            const int end = k + 1 < rows ? starts[k + 1] : length;
            FUZZ_CHECK(end - starts[k] <= width, where(": a row is wider than the width"));
            FUZZ_CHECK(end > starts[k] || length == 0, where(": an empty row"));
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
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\t\0", 4)) == std::string_view::npos,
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
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::string bytes = readWholeFile(file);
    FUZZ_CHECK(bytes == text, "a file is read back byte for byte");

    TextModel model;
    LineMirror mirror(model);
    model.addObserver(&mirror);
    WrapFollower wrap(model, 1 + static_cast<int>(text.size() % 37));
    model.addObserver(&wrap);
    model.loadText(std::move(bytes));
    checkModel(model, mirror, "loadText");
    const std::vector<std::string> loaded = linesOf(model.lines());
    FUZZ_CHECK(model.lines() == LineList::fromText(editorTextFromBytes(std::string(text))), "loadText");
    FUZZ_CHECK(!model.history().canUndo(), "loading empties the undo history");

    // Whether every change so far is in the undo history, so undoing all of
    // it must give back the loaded lines.
    bool undoable = true;
    static const bool trace = std::getenv("QUILLON_FUZZ_TRACE") != nullptr;
    const char* names[] = {"type text", "type a character", "Enter", "Tab", "Backspace", "Delete",
                           "Ctrl+Backspace", "paste", "delete line", "select", "move caret", "undo",
                           "redo", "clear all", "replace text", "delete selection", "select all",
                           "overwrite", "place caret", "move by word", "Shift+Tab", "move vertically"};
    const int operations = ops.below(kMaxOperations + 1);
    for (int step = 0; step < operations && !ops.empty(); ++step) {
        // A column past the line end is filled with spaces that no undo step records.
        if (caretPastLineEnd(model))
            undoable = false;
        const int op = ops.below(22);
        switch (op) {
        case 0: model.typeText(ops.text(16)); break;
        case 1: model.typeChar(ops.byte()); break;
        case 2:
            if (enterDropsSpaces(model))
                undoable = false;
            model.pressEnter();
            break;
        case 3: model.pressTab(); break;
        case 4: model.pressBackspace(); break;
        case 5: model.pressDelete(); break;
        case 6: model.pressCtrlBackspace(); break;
        case 7:
            if (ops.below(8) == 0)
                model.paste(std::nullopt);
            else
                model.paste(std::string(ops.text(64)));
            break;
        case 8: model.deleteLine(); break;
        case 9: {
            const TextPos from = positionFrom(ops, model);
            model.setSelection(from, positionFrom(ops, model));
            break;
        }
        case 10: model.moveCaret(positionFrom(ops, model), ops.flag()); break;
        case 11: model.undo(); break;
        case 12: model.redo(); break;
        case 13: model.clearAll(); break;
        case 14: model.replaceText(std::string(ops.text(128))); break;
        case 15: model.deleteSelection(); break;
        case 16: model.selectAll(); break;
        case 17: model.setOverwrite(!model.overwrite()); break;
        case 18: {
            const TextPos pos = positionFrom(ops, model);
            const int line = std::clamp(pos.line, 0, std::max(model.lineCount() - 1, 0));
            if (model.lineCount() > 0 && pos.column > model.lineLength(line))
                undoable = false;
            model.placeCaret(pos);
            break;
        }
        case 19: model.moveCaretByWord(ops.flag() ? 1 : -1, ops.flag()); break;
        case 20: model.pressShiftTab(); break;
        case 21: model.moveCaretVertically(ops.below(5) - 2, ops.flag()); break;
        }
        if (trace)
            traceModel(model, names[op]);
        checkModel(model, mirror, names[op], fullCheckDue(model, step));
        if (fullCheckDue(model, step))
            checkWrapLayout(model, wrap.layout(), names[op]);
        if (model.history().undoableCount() + model.history().redoableCount() >= UndoHistory::kLimit)
            undoable = false;
    }

    checkModel(model, mirror, "the last operation");
    checkWrapLayout(model, wrap.layout(), "the last operation");
    if (undoable) {
        const std::vector<std::string> edited = linesOf(model.lines());
        int undone = 0;
        while (model.history().canUndo()) {
            model.undo();
            checkModel(model, mirror, "undo all", fullCheckDue(model, undone));
            ++undone;
        }
        checkSameLines(withFirstLine(model.lines()), withFirstLine(loaded),
                       "undoing every step gives back the loaded text");
        for (int i = 0; i < undone; ++i) {
            model.redo();
            checkModel(model, mirror, "redo all", fullCheckDue(model, i));
        }
        checkSameLines(withFirstLine(model.lines()), withFirstLine(edited),
                       "redoing every step gives back the edited text");
    }
    model.removeObserver(&wrap);
    model.removeObserver(&mirror);
    return 0;
}
