#pragma once
// Reading and writing UTF-8 one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// Decodes the code point that starts at `pos` and moves `pos` past it. An
// invalid sequence yields U+FFFD and one byte.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos);

void appendUtf8(std::string& out, char32_t codePoint);

// The character of UTF-16 text at `pos`, a surrogate pair taken as one, and
// moves `pos` past it; a lone surrogate is returned as it is.
char32_t nextUtf16CodePoint(std::u16string_view text, std::size_t& pos);

}  // namespace quillon
