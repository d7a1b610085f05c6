#include "editor/model/wrap_layout.h"

#include "text/characters.h"
#include "text/east_asian_width.h"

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

// The row starts of a line with characters of more than one byte or cell: a
// row takes characters while their cells fit, and a row holds at least one.
std::vector<int> characterRowStarts(std::string_view line, int width, CharSet set, bool byBlanks)
{
    std::vector<int> starts{0};
    std::size_t rowStart = 0;
    std::size_t afterBlank = 0;  // just after the row's last blank; 0: none
    int cells = 0;
    for (std::size_t at = 0; at < line.size();) {
        const int length = charLengthAt(set, line, at);
        const int cellsOfChar = cellWidth(charAt(set, line, at));
        if (cells + cellsOfChar > width && at > rowStart) {
            const std::size_t cut = byBlanks && afterBlank > rowStart ? afterBlank : at;
            starts.push_back(static_cast<int>(cut));
            cells = 0;
            for (std::size_t c = cut; c < at; c += static_cast<std::size_t>(charLengthAt(set, line, c)))
                cells += cellWidth(charAt(set, line, c));
            rowStart = cut;
            afterBlank = 0;
            continue;
        }
        cells += cellsOfChar;
        at += static_cast<std::size_t>(length);
        if (line[at - 1] == ' ')
            afterBlank = at;
    }
    return starts;
}

}  // namespace

std::vector<int> wrapRowStarts(std::string_view line, int width, CharSet set)
{
    width = std::max(1, width);
    const int length = static_cast<int>(line.size());
    if (length > width && set == CharSet::Utf8 && !isAsciiOnly(line))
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
}

bool WrapLayout::cutByBytes(int line) const
{
    return model_.lineLength(line) > kWordBreakLimit &&
           (model_.charSet() == CharSet::Windows1252 || isAsciiOnly(model_.line(line)));
}

int WrapLayout::measure(int line) const
{
    const int length = model_.lineLength(line);
    // A line never takes more cells than bytes.
    if (length <= width_)
        return 1;
    if (cutByBytes(line))
        return (length + width_ - 1) / width_;
    return static_cast<int>(wrapRowStarts(model_.line(line), width_, model_.charSet()).size());
}

void WrapLayout::reset()
{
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

std::vector<WrapLayout::Row> WrapLayout::rowsOf(int line) const
{
    std::vector<Row> rows;
    if (line < 0 || line >= model_.lineCount())
        return rows;
    const std::vector<int> starts = wrapRowStarts(model_.line(line), width_, model_.charSet());
    const int length = model_.lineLength(line);
    rows.reserve(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const bool last = k + 1 == starts.size();
        rows.push_back(makeRow(line, starts[k], last ? length : starts[k + 1], last));
    }
    return rows;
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
    if (cutByBytes(line)) {
        const int start = k * width_;
        const bool last = k == rows_[line] - 1;
        return makeRow(line, start, last ? length : start + width_, last);
    }
    return rowsOf(line)[static_cast<std::size_t>(k)];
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
    if (cutByBytes(line)) {
        k = std::min(std::max(pos.column, 0) / width_, rows_[line] - 1);
    } else {
        const std::vector<int> starts = wrapRowStarts(model_.line(line), width_, model_.charSet());
        k = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos.column) - starts.begin()) - 1;
        k = std::max(k, 0);
    }
    return firstRow_[line] + k;
}

}  // namespace quillon
