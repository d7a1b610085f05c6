#pragma once
// The cells of the editor's column grid that a line's characters take: two
// for an East Asian wide character, one for any other. Offsets are bytes of
// the line, as the text model keeps them; past the line's end every byte is
// one cell (the spaces that would fill it).

#include "text/char_set.h"

#include <cstddef>
#include <string_view>

namespace quillon {

// The cell where the character at `byte` starts.
int cellOfByte(CharSet set, std::string_view line, std::size_t byte);

// The boundary nearest to a cell edge: a cell inside a wide character goes to
// its start or its end, whichever the edge is nearer.
std::size_t byteOfCell(CharSet set, std::string_view line, int cell);

int cellCount(CharSet set, std::string_view line);

}  // namespace quillon
