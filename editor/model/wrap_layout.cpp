#include "editor/model/wrap_layout.h"

#include "text/characters.h"
#include "text/line_cells.h"

#include <algorithm>

namespace quillon {

namespace {

// Where the row that starts at `start` ends when the rest does not fit: after
// the last blank within the width, else at the width.
int wordBreakAfter(std::string_view line, int start, int width)
{
    const int limit = start + width;
    for (int cut = limit; cut > start; --cut) {
        if (line[cut - 1] == ' ')
            return cut;
    }
    return limit;
}

bool hasTab(std::string_view line)
{
    return line.find('\t') != std::string_view::npos;
}

// The row starts of a line with tabs or characters of more than one byte or
// cell: a row takes characters while their cells fit, and a row holds at
// least one. Cells count from the line's start, where the tab stops are.
std::vector<int> characterRowStarts(std::string_view line, int width, CharSet set, bool byBlanks)
{
    std::vector<int> starts{0};
    std::size_t rowStart = 0;
    long long rowStartCell = 0;
    std::size_t afterBlank = 0;  // just after the row's last blank; 0: none
    long long afterBlankCell = 0;
    long long cell = 0;          // where the character at `at` starts
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = charAt(set, line, at);
        const int cells = cellsOfCharacter(c, cell);
        if (cell + cells - rowStartCell > width && at > rowStart) {
            const bool atBlank = byBlanks && afterBlank > rowStart;
            rowStart = atBlank ? afterBlank : at;
            rowStartCell = atBlank ? afterBlankCell : cell;
            starts.push_back(static_cast<int>(rowStart));
            afterBlank = 0;
            continue;
        }
        cell += cells;
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
        if (c == U' ' || c == U'\t') {
            afterBlank = at;
            afterBlankCell = cell;
        }
    }
    return starts;
}

}  // namespace

std::vector<int> wrapRowStarts(std::string_view line, int width, CharSet set)
{
    width = std::max(1, width);
    const int length = static_cast<int>(line.size());
    if (hasTab(line) || (length > width && set == CharSet::Utf8 && !isAsciiOnly(line)))
        return characterRowStarts(line, width, set, length <= WrapLayout::kWordBreakLimit);
    std::vector<int> starts{0};
    if (length > WrapLayout::kWordBreakLimit) {
        starts.reserve(length / width + 1);
        for (int start = width; start < length; start += width)
            starts.push_back(start);
        return starts;
    }
    int start = 0;
    while (length - start > width) {
        start = wordBreakAfter(line, start, width);
        starts.push_back(start);
    }
    return starts;
}

WrapLayout::WrapLayout(const TextModel& model) : model_(model)
{
    model_.addObserver(this);
}

WrapLayout::~WrapLayout()
{
    model_.removeObserver(this);
}

void WrapLayout::setWidth(int columns)
{
    width_ = std::max(1, columns);
    reset();
}

void WrapLayout::switchOff()
{
    width_ = 0;
    rows_.clear();
    firstRow_.clear();
    sumsValidUpTo_ = 0;
    totalRows_ = 0;
    recent_.line = -1;
}

bool WrapLayout::cutByBytes(int line) const
{
    const std::string_view text = model_.line(line);
    return text.size() > static_cast<std::size_t>(kWordBreakLimit) &&
           (model_.charSet() == CharSet::Windows1252 || isAsciiOnly(text)) && !hasTab(text);
}

const WrapLayout::LineRows& WrapLayout::rowsOf(int line) const
{
    if (recent_.line != line) {
        recent_.line = line;
        recent_.byBytes = cutByBytes(line);
        recent_.starts.clear();
        if (!recent_.byBytes)
            recent_.starts = wrapRowStarts(model_.line(line), width_, model_.charSet());
    }
    return recent_;
}

int WrapLayout::measure(int line) const
{
    const std::string_view text = model_.line(line);
    // Without a tab a line never takes more cells than bytes.
    if (text.size() <= static_cast<std::size_t>(width_) && !hasTab(text))
        return 1;
    const LineRows& rows = rowsOf(line);
    if (rows.byBytes)
        return static_cast<int>((text.size() + width_ - 1) / width_);
    return static_cast<int>(rows.starts.size());
}

void WrapLayout::reset()
{
    recent_.line = -1;
    measuredIn_ = model_.charSet();
    const int lines = model_.lineCount();
    rows_.resize(lines);
    for (int line = 0; line < lines; ++line)
        rows_[line] = measure(line);
    sumsValidUpTo_ = 0;
}

// Lines [first, first + removed) were replaced by `inserted` lines. When the
// document's character set changed with them, every line is measured again.
void WrapLayout::linesDidChange(int first, int removed, int inserted)
{
    recent_.line = -1;
    if (width_ == 0)
        return;
    const bool consistent = first >= 0 && removed >= 0 && inserted >= 0 &&
                            first + removed <= static_cast<int>(rows_.size()) &&
                            static_cast<int>(rows_.size()) - removed + inserted == model_.lineCount();
    if (!consistent || model_.charSet() != measuredIn_) {
        reset();
        return;
    }
    if (removed == 1 && inserted == 1) {
        // An edit inside one line: the sums below stay right unless its row
        // count changed.
        const int rows = measure(first);
        if (rows != rows_[first]) {
            rows_[first] = rows;
            sumsValidUpTo_ = std::min(sumsValidUpTo_, first);
        }
        return;
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + first + removed);
    rows_.insert(rows_.begin() + first, inserted, 1);
    for (int line = first; line < first + inserted; ++line)
        rows_[line] = measure(line);
    sumsValidUpTo_ = std::min(sumsValidUpTo_, first);
}

void WrapLayout::updateSums() const
{
    const int lines = static_cast<int>(rows_.size());
    if (sumsValidUpTo_ > lines || firstRow_.size() != rows_.size() + 1) {
        firstRow_.resize(rows_.size() + 1);
        sumsValidUpTo_ = std::min(sumsValidUpTo_, lines);
    }
    if (sumsValidUpTo_ == 0)
        firstRow_[0] = 0;
    for (int line = std::max(sumsValidUpTo_, 0); line < lines; ++line)
        firstRow_[line + 1] = firstRow_[line] + rows_[line];
    sumsValidUpTo_ = lines;
    totalRows_ = firstRow_[lines];
}

int WrapLayout::rowCount() const
{
    updateSums();
    return std::max(1, totalRows_);
}

int WrapLayout::firstRowOf(int line) const
{
    updateSums();
    return firstRow_[std::clamp(line, 0, static_cast<int>(rows_.size()))];
}

WrapLayout::Row WrapLayout::makeRow(int line, int start, int end, bool last) const
{
    int lastCaret = end;
    if (!last) {
        const std::size_t before = previousCharBoundary(model_.charSet(), model_.line(line), static_cast<std::size_t>(end));
        lastCaret = std::max(start, static_cast<int>(before));
    }
    return {line, start, end, last, lastCaret};
}

WrapLayout::Row WrapLayout::row(int index) const
{
    updateSums();
    if (rows_.empty())
        return {};
    index = std::clamp(index, 0, totalRows_ - 1);
    // The last line whose first row is at or before the index.
    const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end() - 1, index);
    const int line = static_cast<int>(after - firstRow_.begin()) - 1;
    const int length = model_.lineLength(line);
    const int k = index - firstRow_[line];
    const bool last = k == rows_[line] - 1;
    if (rows_[line] == 1)
        return makeRow(line, 0, length, true);
    const LineRows& rows = rowsOf(line);
    if (rows.byBytes) {
        const int start = k * width_;
        return makeRow(line, start, last ? length : start + width_, last);
    }
    const int start = rows.starts[static_cast<std::size_t>(k)];
    return makeRow(line, start, last ? length : rows.starts[static_cast<std::size_t>(k) + 1], last);
}

int WrapLayout::rowIndexOf(TextPos pos) const
{
    updateSums();
    if (rows_.empty())
        return 0;
    const int line = std::clamp(pos.line, 0, static_cast<int>(rows_.size()) - 1);
    if (rows_[line] == 1)
        return firstRow_[line];
    int k = 0;
    const LineRows& rows = rowsOf(line);
    if (rows.byBytes) {
        k = std::min(std::max(pos.column, 0) / width_, rows_[line] - 1);
    } else {
        k = static_cast<int>(std::upper_bound(rows.starts.begin(), rows.starts.end(), pos.column) - rows.starts.begin()) - 1;
        k = std::max(k, 0);
    }
    return firstRow_[line] + k;
}

int WrapLayout::cellInRow(TextPos pos) const
{
    const Row shown = row(rowIndexOf(pos));
    return model_.cellOf(pos) - model_.cellOf({shown.line, shown.start});
}

TextPos WrapLayout::positionInRow(int index, int cell) const
{
    const Row shown = row(index);
    int column = model_.positionOfCell(shown.line, model_.cellOf({shown.line, shown.start}) + cell).column;
    if (!shown.last)
        column = std::min(column, shown.lastCaretColumn());
    return {shown.line, column};
}

}  // namespace quillon
