#pragma once
// Where the rows of a wrapped line start. A line that does not fit the width
// is cut after the last blank (space or tab) that keeps a row within the
// width, or at the width where a row has no blank; the width counts cells,
// two for an East Asian wide character, up to the next tab stop of the line
// for a tab, and a cut never falls inside a character. Lines longer than
// kWrapWordBreakLimit are cut at the width alone.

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

// The starts of a line longer than kWrapWordBreakLimit that holds such a
// byte, continued from its row that starts at `starts.back()`, in cell
// `fromCell`: the rows after it are appended. Each cut there depends only on
// the characters up to the one it falls before, so the starts found before
// an edit stay right up to the edited bytes.
void continueLongRowStarts(std::vector<int>& starts, std::string_view line, int width, CharSet set, long long fromCell);

}  // namespace quillon
