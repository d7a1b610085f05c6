#pragma once
// Where the rows of a wrapped line start. A line that does not fit the width
// is cut after the last blank (space or tab) that keeps a row within the
// width, or at the width where a row has no blank; the width counts cells,
// two for an East Asian wide character, up to the next tab stop of the line
// for a tab, and a cut never falls inside a character. Lines longer than
// kWrapWordBreakLimit are cut at the width alone.

#include "editor/model/line_place_count.h"
#include "text/char_set.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillon {

constexpr int kWrapWordBreakLimit = 65536;

// Where the rows of a line start, as byte offsets: the first is 0.
std::vector<int> wrapRowStarts(std::string_view line, int width, CharSet set);

// The first byte that makes a line be cut character by character rather
// than every `width` bytes: a tab, or in a UTF-8 document a byte outside
// ASCII. The line's length when there is none.
std::size_t firstCharacterCutByte(std::string_view line, CharSet set);

// Where the row after the one that starts at `row` begins, with its cell,
// in a line longer than kWrapWordBreakLimit that holds such a byte; the
// line's end when the line ends in that row. Each cut depends only on the
// characters from the row's start and on where that start lies between two
// tab stops, so after an edit the rows again start where they did once a
// row starts at the same bytes, between tab stops the same way.
LinePlace nextLongRowStart(std::string_view line, int width, CharSet set, LinePlace row);

}  // namespace quillon
