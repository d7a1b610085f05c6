// The rows of wrapped lines, kept up to date through the model's changes.
#include "editor/model/wrap_layout.h"

#include "text/characters.h"
#include "text/line_cells.h"

#include <algorithm>

namespace quillon {

namespace {

bool hasTab(std::string_view line)
{
    return line.find('\t') != std::string_view::npos;
}

// An edit can join the bytes just before it into one character with its
// own, and a cut depends on the whole character it falls before.
constexpr int kCutMargin = 8;

std::uint8_t phaseOf(long long cell)
{
    return static_cast<std::uint8_t>(cell % kTabStop);
}

// No tab and no wide character among the characters of `text`.
bool eachCharacterOneCell(CharSet set, std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(charLengthAt(set, text, at))) {
        if (cellsOfCharacter(charAt(set, text, at), 0) != 1)
            return false;
    }
    return true;
}

}  // namespace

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
    recentLong_.line = -1;
}

bool WrapLayout::cutByCells(int line) const
{
    const std::string_view text = model_.line(line);
    if (text.size() <= static_cast<std::size_t>(kWordBreakLimit) || hasTab(text))
        return false;
    if (model_.charSet() == CharSet::Windows1252 || isAsciiOnly(text))
        return true;
    // Without tabs a line's status-line column counts its characters, and
    // its cells count the wide ones twice.
    const TextPos end{line, static_cast<int>(text.size())};
    return model_.cellOf(end) == model_.tabbedColumn(end);
}

const WrapLayout::LineRows& WrapLayout::rowsOf(int line) const
{
    const std::string_view text = model_.line(line);
    const bool byBlanks = text.size() <= static_cast<std::size_t>(kWordBreakLimit);
    LineRows& rows = byBlanks ? recent_ : recentLong_;
    if (rows.line != line) {
        // Named only once found: running out of memory on the way leaves none.
        rows.line = -1;
        rows.byCells = !byBlanks && cutByCells(line);
        rows.byBlanks = byBlanks;
        rows.size = text.size();
        rows.tabs = hasTab(text);
        rows.starts.clear();
        rows.phases.clear();
        if (byBlanks) {
            rows.starts = wrapRowStarts(text, width_, model_.charSet());
        } else if (!rows.byCells) {
            rows.starts.assign(1, 0);
            rows.phases.assign(1, 0);
            appendLongRows(rows, text, LinePlace{});
            rows.characterCutAt = firstCharacterCutByte(text, model_.charSet());
        }
        rows.line = line;
    }
    return rows;
}

void WrapLayout::appendLongRows(LineRows& rows, std::string_view text, LinePlace row) const
{
    while ((row = nextLongRowStart(text, width_, model_.charSet(), row)).byte < text.size()) {
        rows.starts.push_back(static_cast<int>(row.byte));
        rows.phases.push_back(phaseOf(row.cell));
    }
}

void WrapLayout::continueEditedRows(int line)
{
    LineRows& rows = recentLong_;
    const std::string_view text = model_.line(line);
    const int unchanged = model_.unchangedPrefix(line);
    const bool stillLong = text.size() > static_cast<std::size_t>(std::max(kWordBreakLimit, width_));
    if (rows.line != line || rows.byBlanks || !stillLong || unchanged <= 0) {
        rows.line = -1;
        return;
    }
    const CharSet set = model_.charSet();
    const std::size_t oldSize = rows.size;
    const auto suffix = std::min(static_cast<std::size_t>(model_.unchangedSuffix(line)), oldSize);
    rows.size = text.size();
    // The bytes the edit put in, and the characters it may have joined to them.
    const std::size_t changedFrom =
        charStartAt(set, text, static_cast<std::size_t>(std::max(unchanged - kCutMargin, 0)));
    const std::size_t changedTo =
        std::min(text.size(), std::max<std::size_t>(unchanged, text.size() - suffix) + kCutMargin);
    const std::string_view changed = text.substr(changedFrom, changedTo - changedFrom);
    if (rows.byCells) {
        // Still one cell a character unless the new bytes hold a tab or a
        // wide character.
        if (!eachCharacterOneCell(set, changed))
            rows.line = -1;
        return;
    }
    rows.tabs = rows.tabs || hasTab(changed);
    const int keptUpTo = unchanged - kCutMargin;
    rows.line = -1;
    if (static_cast<long long>(rows.characterCutAt) >= keptUpTo)
        return;
    // The first start, 0, is at most keptUpTo, so one stays. The rows that
    // start in the bytes the edit only moved may come again.
    std::vector<int>& starts = rows.starts;
    const auto keptEnd = std::upper_bound(starts.begin(), starts.end(), keptUpTo);
    const auto movedBegin =
        std::lower_bound(keptEnd, starts.end(), static_cast<long long>(oldSize - suffix) + kCutMargin);
    const std::vector<int> movedStarts(movedBegin, starts.end());
    const std::vector<std::uint8_t> movedPhases(rows.phases.begin() + (movedBegin - starts.begin()), rows.phases.end());
    starts.erase(keptEnd, starts.end());
    rows.phases.resize(starts.size());
    const long long moved = static_cast<long long>(text.size()) - static_cast<long long>(oldSize);
    LinePlace row{static_cast<std::size_t>(starts.back()), model_.cellOf({line, starts.back()}), 0};
    std::size_t next = 0;  // the first of movedStarts not passed yet
    while ((row = nextLongRowStart(text, width_, set, row)).byte < text.size()) {
        const long long before = static_cast<long long>(row.byte) - moved;
        while (next < movedStarts.size() && movedStarts[next] < before)
            ++next;
        if (next < movedStarts.size() && movedStarts[next] == before &&
            (!rows.tabs || movedPhases[next] == phaseOf(row.cell))) {
            // From here on the rows start where they did, moved with their bytes.
            for (std::size_t i = next; i < movedStarts.size(); ++i)
                starts.push_back(static_cast<int>(movedStarts[i] + moved));
            rows.phases.insert(rows.phases.end(), movedPhases.begin() + static_cast<std::ptrdiff_t>(next),
                               movedPhases.end());
            rows.line = line;
            return;
        }
        starts.push_back(static_cast<int>(row.byte));
        rows.phases.push_back(phaseOf(row.cell));
    }
    rows.line = line;
}

void WrapLayout::forgetRowsOf(int first, int removed, int inserted)
{
    recent_.line = -1;
    if (recentLong_.line >= first + removed)
        recentLong_.line += inserted - removed;
    else if (recentLong_.line >= first)
        recentLong_.line = -1;
}

int WrapLayout::measure(int line) const
{
    const std::string_view text = model_.line(line);
    // Without a tab a line never takes more cells than bytes.
    if (text.size() <= static_cast<std::size_t>(width_) && !hasTab(text))
        return 1;
    const LineRows& rows = rowsOf(line);
    if (rows.byCells)
        return (model_.cellOf({line, static_cast<int>(text.size())}) + width_ - 1) / width_;
    return static_cast<int>(rows.starts.size());
}

void WrapLayout::reset()
{
    recent_.line = -1;
    recentLong_.line = -1;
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
    if (width_ == 0) {
        recent_.line = -1;
        recentLong_.line = -1;
        return;
    }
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
        recent_.line = -1;
        continueEditedRows(first);
        const int rows = measure(first);
        if (rows != rows_[first]) {
            rows_[first] = rows;
            sumsValidUpTo_ = std::min(sumsValidUpTo_, first);
        }
        return;
    }
    forgetRowsOf(first, removed, inserted);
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
        const std::size_t before =
            previousCharBoundary(model_.charSet(), model_.line(line), static_cast<std::size_t>(end));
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
    if (rows.byCells) {
        const int start = model_.positionOfCell(line, k * width_).column;
        return makeRow(line, start, last ? length : model_.positionOfCell(line, (k + 1) * width_).column, last);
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
    if (rows.byCells) {
        k = std::min(model_.cellOf({line, std::max(pos.column, 0)}) / width_, rows_[line] - 1);
    } else {
        k = static_cast<int>(std::upper_bound(rows.starts.begin(), rows.starts.end(), pos.column) -
                             rows.starts.begin()) -
            1;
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
