#include "text/line_cells.h"

#include "text/characters.h"
#include "text/east_asian_width.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace quillon {

namespace {

// Cells are counted wide, so a line of many tabs cannot overflow the count.
using Cells = long long;

int toInt(Cells cells)
{
    return static_cast<int>(std::min<Cells>(cells, INT_MAX));
}

Cells tabCells(Cells cell)
{
    return kTabStop - cell % kTabStop;
}

// Where every character is one byte (an 8-bit document, or ASCII text),
// only tabs take other than one cell: the count hops from tab to tab.
bool oneBytePerCharacter(CharSet set, std::string_view bytes)
{
    return set == CharSet::Windows1252 || isAsciiOnly(bytes);
}

std::size_t nextTab(std::string_view line, std::size_t from, std::size_t to)
{
    const void* tab = std::memchr(line.data() + from, '\t', to - from);
    return tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - line.data()) : to;
}

// Counting starts at `from`, a character start whose cell is known.
Cells narrowCellOfByte(std::string_view line, CellSpot from, std::size_t byte)
{
    Cells cell = from.cell;
    std::size_t at = from.byte;
    for (std::size_t tab = nextTab(line, at, byte); tab < byte; tab = nextTab(line, at, byte)) {
        cell += static_cast<Cells>(tab - at);
        cell += tabCells(cell);
        at = tab + 1;
    }
    return cell + static_cast<Cells>(byte - at);
}

// Past the end of `line`, its end; callers hand in a piece that holds the answer.
CellSpot narrowCharacterAtCell(std::string_view line, CellSpot from, Cells cell)
{
    Cells reached = from.cell;
    std::size_t at = from.byte;
    while (at < line.size()) {
        const std::size_t tab = nextTab(line, at, line.size());
        const auto plain = static_cast<Cells>(tab - at);
        if (cell < reached + plain)
            return {at + static_cast<std::size_t>(cell - reached), toInt(cell)};
        reached += plain;
        if (tab == line.size())
            return {tab, toInt(reached)};
        const Cells width = tabCells(reached);
        if (cell < reached + width)
            return {tab, toInt(reached)};
        reached += width;
        at = tab + 1;
    }
    return {line.size(), toInt(reached)};
}

Cells walkedCellOfByte(CharSet set, std::string_view line, CellSpot from, std::size_t byte)
{
    Cells cell = from.cell;
    for (std::size_t at = from.byte; at < byte; at += static_cast<std::size_t>(charLengthAt(set, line, at)))
        cell += cellsOfCharacter(charAt(set, line, at), cell);
    return cell;
}

CellSpot walkedCharacterAtCell(CharSet set, std::string_view line, CellSpot from, Cells cell)
{
    Cells reached = from.cell;
    std::size_t at = from.byte;
    while (at < line.size()) {
        const Cells width = cellsOfCharacter(charAt(set, line, at), reached);
        if (cell < reached + width)
            return {at, toInt(reached)};
        reached += width;
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
    }
    return {line.size(), toInt(reached)};
}

// A spot that lies beyond what is asked for is no help: count from the start.
CellSpot usableFrom(CellSpot from, std::string_view line, std::size_t byte)
{
    return from.byte <= std::min(byte, line.size()) ? from : CellSpot{};
}

}  // namespace

int cellsOfCharacter(char32_t c, long long cell)
{
    return c == U'\t' ? static_cast<int>(tabCells(cell)) : cellWidth(c);
}

int cellOfByte(CharSet set, std::string_view line, std::size_t byte)
{
    return cellOfByteFrom(set, line, {}, byte);
}

int cellOfByteFrom(CharSet set, std::string_view line, CellSpot from, std::size_t byte)
{
    std::size_t inside = byte < line.size() ? byte : line.size();
    from = usableFrom(from, line, inside);
    const auto beyond = static_cast<Cells>(byte - inside);
    if (oneBytePerCharacter(set, line.substr(from.byte, inside - from.byte)))
        return toInt(narrowCellOfByte(line, from, inside) + beyond);
    inside = std::max(charStartAt(set, line, inside), from.byte);
    return toInt(walkedCellOfByte(set, line, from, inside) + beyond);
}

CellSpot characterAtCell(CharSet set, std::string_view line, int cell)
{
    return characterAtCellFrom(set, line, {}, cell);
}

CellSpot characterAtCellFrom(CharSet set, std::string_view line, CellSpot from, int cell)
{
    cell = std::max(cell, 0);
    if (from.cell > cell || from.byte > line.size())
        from = {};
    // No character takes less than a cell, so the answer lies within the
    // next `cell - from.cell` bytes or at the end of them.
    const std::string_view reach = line.substr(0, from.byte + static_cast<std::size_t>(cell - from.cell) + 1);
    if (oneBytePerCharacter(set, reach.substr(from.byte)))
        return narrowCharacterAtCell(reach, from, cell);
    return walkedCharacterAtCell(set, line, from, cell);
}

std::size_t byteOfCell(CharSet set, std::string_view line, int cell)
{
    return byteOfCellFrom(set, line, {}, cell);
}

std::size_t byteOfCellFrom(CharSet set, std::string_view line, CellSpot from, int cell)
{
    if (cell <= 0)
        return 0;
    const CellSpot spot = characterAtCellFrom(set, line, from, cell);
    if (spot.byte >= line.size())
        return line.size() + static_cast<std::size_t>(cell - spot.cell);
    if (spot.cell == cell)
        return spot.byte;
    // The edge falls inside a wide character or a tab.
    const int width = cellsOfCharacter(charAt(set, line, spot.byte), spot.cell);
    if (cell - spot.cell >= (width + 1) / 2)
        return spot.byte + static_cast<std::size_t>(charLengthAt(set, line, spot.byte));
    return spot.byte;
}

int cellCount(CharSet set, std::string_view line)
{
    return cellOfByte(set, line, line.size());
}

int cellCountAtMost(CharSet set, std::string_view line)
{
    // Without a tab no character takes more cells than bytes.
    if (line.find('\t') == std::string_view::npos)
        return toInt(static_cast<Cells>(line.size()));
    if (oneBytePerCharacter(set, line))
        return toInt(narrowCellOfByte(line, {}, line.size()));
    const auto tabs = static_cast<Cells>(std::count(line.begin(), line.end(), '\t'));
    return toInt(static_cast<Cells>(line.size()) + tabs * (kTabStop - 1));
}

LongestCells longestLineCells(CharSet set, const LineList& lines)
{
    LongestCells longest;
    int index = 0;
    lines.forEachLine(0, lines.size(), [&](std::string_view line) {
        const int i = index++;
        // No byte takes more than four cells (a tab); shorter lines are passed over unread.
        if (longest.line >= 0 && static_cast<long long>(line.size()) * kTabStop <= longest.cells)
            return;
        if (const int cells = cellCountAtMost(set, line); longest.line < 0 || cells > longest.cells)
            longest = {i, cells};
    });
    return longest;
}

int tabbedColumnOfByte(CharSet set, std::string_view line, std::size_t byte)
{
    return tabbedColumnOfByteFrom(set, line, {}, byte);
}

int tabbedColumnOfByteFrom(CharSet set, std::string_view line, CellSpot from, std::size_t byte)
{
    const std::size_t inside = std::min(byte, line.size());
    from = usableFrom(from, line, inside);
    const Cells past = static_cast<Cells>(byte - inside);
    const std::string_view head = line.substr(0, inside);
    if (oneBytePerCharacter(set, head.substr(from.byte)))
        return toInt(narrowCellOfByte(head, from, inside) + past);
    Cells column = from.cell;
    for (std::size_t at = from.byte; at < inside; at += static_cast<std::size_t>(charLengthAt(set, head, at)))
        column += head[at] == '\t' ? tabCells(column) : 1;
    return toInt(column + past);
}

}  // namespace quillon
