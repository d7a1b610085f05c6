// Where the rows of a wrapped line start.
#include "editor/model/wrap_row_starts.h"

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

// The row starts of a line of no more than kWrapWordBreakLimit bytes with
// tabs or characters of more than one byte or cell: a row takes characters
// while their cells fit, up to its last blank when it has one, and a row
// holds at least one character. Cells count from the line's start, where
// the tab stops are.
void continueCharacterRowStarts(std::vector<int>& starts, std::string_view line, int width, CharSet set)
{
    auto rowStart = static_cast<std::size_t>(starts.back());
    long long rowStartCell = 0;
    std::size_t afterBlank = 0;  // just after the row's last blank; 0: none
    long long afterBlankCell = 0;
    long long cell = 0;  // where the character at `at` starts
    for (std::size_t at = rowStart; at < line.size();) {
        const char32_t c = charAt(set, line, at);
        const int cells = cellsOfCharacter(c, cell);
        if (cell + cells - rowStartCell > width && at > rowStart) {
            const bool atBlank = afterBlank > rowStart;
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
}

}  // namespace

std::vector<int> wrapRowStarts(std::string_view line, int width, CharSet set)
{
    width = std::max(1, width);
    const int length = static_cast<int>(line.size());
    std::vector<int> starts{0};
    if (hasTab(line) || (length > width && set == CharSet::Utf8 && !isAsciiOnly(line))) {
        if (length <= kWrapWordBreakLimit) {
            continueCharacterRowStarts(starts, line, width, set);
            return starts;
        }
        for (LinePlace row; (row = nextLongRowStart(line, width, set, row)).byte < line.size();)
            starts.push_back(static_cast<int>(row.byte));
        return starts;
    }
    if (length > kWrapWordBreakLimit) {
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

std::size_t firstCharacterCutByte(std::string_view line, CharSet set)
{
    if (set != CharSet::Utf8)
        return std::min(line.find('\t'), line.size());
    const auto forces = [](char byte) { return byte == '\t' || static_cast<unsigned char>(byte) >= 0x80; };
    return static_cast<std::size_t>(std::find_if(line.begin(), line.end(), forces) - line.begin());
}

LinePlace nextLongRowStart(std::string_view line, int width, CharSet set, LinePlace row)
{
    // Cut before the character that reaches past the row's last cell.
    LinePlace next = placeHoldingCell(set, line, row, row.cell + std::max(1, width));
    if (next.byte == row.byte && next.byte < line.size())  // a character wider than a row has one of its own
        next = countedOnTo(set, line, row, nextCharBoundary(set, line, row.byte));
    return next;
}

}  // namespace quillon
