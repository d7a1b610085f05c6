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
// Decodes UTF-8 (invalid sequences count as U+FFFD) into Windows-1252 bytes.
std::string fromUtf8(std::string_view utf8);

}  // namespace quillon::codepage
