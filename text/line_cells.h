#pragma once
// The cells of the editor's column grid that a line's characters take: two
// for an East Asian wide character, up to the next tab stop for a tab (stops
// every four cells from the line's start), one for any other. Offsets are
// bytes of the line, as the text model keeps them; past the line's end every
// byte is one cell (the spaces that would fill it).

#include "text/char_set.h"
#include "text/line_list.h"

#include <cstddef>
#include <string_view>

namespace quillon {

constexpr int kTabStop = 4;

// The cells a character takes when it starts at `cell`.
int cellsOfCharacter(char32_t c, long long cell);

// A character start in a line and the cell it starts at.
struct CellSpot {
    std::size_t byte = 0;
    int cell = 0;
};

// The cell where the character at `byte` starts.
int cellOfByte(CharSet set, std::string_view line, std::size_t byte);

// The boundary nearest to a cell edge: a cell inside a wide character or a
// tab goes to its start or its end, whichever the edge is nearer (the end
// when it lies half way).
std::size_t byteOfCell(CharSet set, std::string_view line, int cell);

// The character whose cells hold `cell`: its first byte and its first cell.
// Past the line's end, the end of the line and the cell it ends at.
CellSpot characterAtCell(CharSet set, std::string_view line, int cell);

// The same, counted from a spot known before the answer rather than from
// the line's start, so a long line costs the bytes after the spot. A spot
// past the answer is not used.
int cellOfByteFrom(CharSet set, std::string_view line, CellSpot from, std::size_t byte);
std::size_t byteOfCellFrom(CharSet set, std::string_view line, CellSpot from, int cell);
CellSpot characterAtCellFrom(CharSet set, std::string_view line, CellSpot from, int cell);

int cellCount(CharSet set, std::string_view line);

// The column the status line shows for `byte`, counted from 0: one for each
// character, wide ones too, and a tab up to its stop; past the line's end one
// a byte.
int tabbedColumnOfByte(CharSet set, std::string_view line, std::size_t byte);
// The same from a character start whose column (in `from.cell`) is known.
int tabbedColumnOfByteFrom(CharSet set, std::string_view line, CellSpot from, std::size_t byte);

// Never fewer cells than the line takes, found without decoding characters
// of more than one byte: their bytes stand for their cells. Exact for a line
// of one-byte characters.
int cellCountAtMost(CharSet set, std::string_view line);

// The line of a text with the most cells by cellCountAtMost (the first of
// them), and those cells; line -1 for a text without lines.
struct LongestCells {
    int line = -1;
    int cells = 0;
};
LongestCells longestLineCells(CharSet set, const LineList& lines);

}  // namespace quillon
