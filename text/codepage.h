#pragma once
// The 8-bit character set of the editor text: Windows-1252 on every
// platform. Painting, typing, the clipboard and the XML commands convert
// through this one table.

#include <string>
#include <string_view>

namespace quillon::codepage {

// The Unicode character of one Windows-1252 byte. The five bytes that the
// code page leaves undefined map to the C1 control characters of the same
// value, so every byte survives a round trip.
char16_t toUnicode(unsigned char byte);

// The Windows-1252 byte of a Unicode character, or '?' when it has none.
char fromUnicode(char32_t character);

std::string toUtf8(std::string_view bytes);

// Each byte as its UTF-16 code unit, into `out`, which holds bytes.size() units.
void toUtf16(std::string_view bytes, char16_t* out);
// UTF-16 text (surrogate pairs taken as one character) as bytes; '?' for a
// character the code page has no byte for.
std::string fromUtf16(std::u16string_view text);
// Decodes UTF-8 (invalid sequences count as U+FFFD) into Windows-1252 bytes.
std::string fromUtf8(std::string_view utf8);

}  // namespace quillon::codepage
