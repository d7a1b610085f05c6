#pragma once
// Small helpers for UTF-8 and XML character tests on byte strings.

#include "text/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// The first `count` code points of a UTF-8 text (a shorter text whole).
std::string_view leadingCodePoints(std::string_view utf8, std::size_t count);

// True when the text is only XML white space (space, tab, CR, LF); an empty
// text counts as white space.
bool isXmlWhiteSpace(std::string_view text);

bool isAscii(std::string_view text);

// Line `number` (counted from 1) of a text whose lines end in CR LF, a lone CR
// or a lone LF; empty when there is no such line.
std::string_view lineOfText(std::string_view text, int number);

// Compares ASCII letters without regard to case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quillon
