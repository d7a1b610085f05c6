#pragma once
// Words for word-wise caret movement, Ctrl+Backspace and double-click
// selection; spaces and tabs lie between words. A word character is a letter, a digit, "_" or any byte above
// 127; every byte of a character of more than one byte is above 127, so the
// scans, byte by byte, stop only on character boundaries.

#include <cctype>
#include <string_view>
#include <utility>

namespace quillon {

inline bool isWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 128;
}

// Where the word before `column` starts: back over spaces, then over a run
// of word characters or of other characters, whichever comes first.
int previousWordStart(std::string_view line, int column);

// Where the next word starts: over the run `column` stands in, then over the
// spaces after it.
int nextWordStart(std::string_view line, int column);

// The run of word characters around `column`, as [start, end); empty when
// there is none.
std::pair<int, int> wordAt(std::string_view line, int column);

}  // namespace quillon
