#pragma once
// The characters of a line of bytes in a document's character set: where each
// one starts, how many bytes it takes, its Unicode value, and the conversion
// between a character column and a byte offset. Every question is answered
// from the few bytes around the offset asked about, except the column ones,
// which count from the line's start; a line without a byte above 127 counts
// nothing (bytes, characters and columns are the same there).

#include "text/char_set.h"

#include <cstddef>
#include <string_view>

namespace quillon {

// Bytes of the well-formed UTF-8 sequence at the start of `bytes` (1 to 4), or
// 0 when there is none: a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF or a sequence cut short.
int wellFormedUtf8Length(std::string_view bytes);

bool isAsciiOnly(std::string_view bytes);

// Bytes of the character that starts at `at` (at < line.size()).
int charLengthAt(CharSet set, std::string_view line, std::size_t at);

// The start of the character that holds byte `at`; `at` itself when it is a
// boundary (the line's end is one).
std::size_t charStartAt(CharSet set, std::string_view line, std::size_t at);

bool isCharBoundary(CharSet set, std::string_view line, std::size_t at);

// The boundary after / before the character at or before `at`; past the end of
// the line the next offset is one byte on (the caret there stands on spaces
// still to come), and the previous one likewise.
std::size_t nextCharBoundary(CharSet set, std::string_view line, std::size_t at);
std::size_t previousCharBoundary(CharSet set, std::string_view line, std::size_t at);

// The Unicode value of the character at `at`: a well-formed UTF-8 sequence's
// code point, any other byte's Windows-1252 character.
char32_t charAt(CharSet set, std::string_view line, std::size_t at);

// The character column of a byte offset (a boundary); past the line's end each
// byte counts one column, as the spaces that will fill it.
int columnOfByte(CharSet set, std::string_view line, std::size_t byte);
// The byte offset of a character column; past the line's end, one byte a column.
std::size_t byteOfColumn(CharSet set, std::string_view line, int column);

int charCount(CharSet set, std::string_view line);

}  // namespace quillon
