#pragma once
// The rows the editor shows when Word Wrap is on, cut as wrapRowStarts
// cuts them. While it has a width the layout follows the model's changes:
// row counts are kept per line and their running sums are brought up to
// date only when asked for, so an edit costs the changed lines, and a pass
// over the sums below them only when a line's row count changed. An edit
// inside a long line finds its rows again from the last row start before
// the edited bytes, not from the line's start, until they start where they
// started before.

#include "editor/model/text_model.h"
#include "editor/model/wrap_row_starts.h"
#include "text/char_set.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon {

class WrapLayout : private TextModelObserver {
public:
    static constexpr int kWordBreakLimit = kWrapWordBreakLimit;

    struct Row {
        int line = 0;
        int start = 0;     // byte offset of the row's first character
        int end = 0;       // one past its last byte
        bool last = true;  // the line's last row
        // The furthest the caret goes in this row: a column at the row's end
        // would show at the start of the next row, so a row that goes on
        // below stops before its last character.
        int lastCaret = 0;

        int lastCaretColumn() const { return lastCaret; }
    };

    explicit WrapLayout(const TextModel& model);
    ~WrapLayout() override;
    WrapLayout(const WrapLayout&) = delete;
    WrapLayout& operator=(const WrapLayout&) = delete;

    // The width in columns; 0 while the layout is off.
    int width() const { return width_; }
    // Sets the width in columns (at least 1), measures every line and follows
    // the model's changes from now on.
    void setWidth(int columns);
    // Stops following the model and forgets the rows.
    void switchOff();

    // Rows in the whole text; an empty text shows one.
    int rowCount() const;
    int firstRowOf(int line) const;
    // The row at an index, clamped to the rows there are.
    Row row(int index) const;
    // The index of the row that shows a position: a column where a row
    // starts belongs to that row, the end of the line to its last row.
    int rowIndexOf(TextPos pos) const;
    // Where a position shows in its row: cells from the row's start.
    int cellInRow(TextPos pos) const;
    // The position at the character edge nearest a cell edge of a row; past
    // the end of a row that goes on below, its last caret place; past the
    // end of the line, one byte a cell.
    TextPos positionInRow(int index, int cell) const;

private:
    // The rows of the line asked about last, until the text or the width
    // changes: painting asks for one row after another of the same line.
    struct LineRows {
        int line = -1;
        // Every character takes one cell (no tab, no wide character): cut
        // every `width` characters, found by the model's spots; starts then
        // stay empty.
        bool byCells = false;
        bool byBlanks = false;           // not longer than kWordBreakLimit
        std::size_t characterCutAt = 0;  // a long line's firstCharacterCutByte
        std::size_t size = 0;            // the line's length they belong to
        bool tabs = false;               // the line may hold a tab
        std::vector<int> starts;
        // A long line's rows cut by characters: where each starts between
        // two tab stops (its cell, modulo the stop).
        std::vector<std::uint8_t> phases;
    };

    void linesDidChange(int first, int removed, int inserted) override;
    void textDidChange() override {}
    // Measures every line again.
    void reset();
    const LineRows& rowsOf(int line) const;
    // The rows of a long line cut by characters after the one that starts
    // at `row`, appended.
    void appendLongRows(LineRows& rows, std::string_view text, LinePlace row) const;
    // After an edit inside `line`: the long line's rows kept up to the edited
    // bytes and found again from there until they start where they started
    // before the edit, or forgotten when that cannot be.
    void continueEditedRows(int line);
    // Lines [first, first + removed) were replaced by `inserted` lines.
    void forgetRowsOf(int first, int removed, int inserted);
    Row makeRow(int line, int start, int end, bool last) const;
    // A long line cut every `width` characters, with no row to find by
    // walking it.
    bool cutByCells(int line) const;
    int measure(int line) const;
    void updateSums() const;

    const TextModel& model_;
    int width_ = 0;
    CharSet measuredIn_ = CharSet::Utf8;  // the document's set when the lines were measured
    std::vector<int> rows_;               // rows of each line
    // Running sums, a cache the queries bring up to date: the index of each
    // line's first row.
    mutable std::vector<int> firstRow_;
    mutable int sumsValidUpTo_ = 0;  // firstRow_ is right up to this line's entry
    mutable int totalRows_ = 0;
    mutable LineRows recent_;
    // The same for the last line longer than kWordBreakLimit, kept apart so
    // painting the lines around it does not make it be measured again.
    mutable LineRows recentLong_;
};

}  // namespace quillon
