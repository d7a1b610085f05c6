#pragma once
// Test helpers: UTF-16 and UTF-32 bytes written from the compiler's own
// char16_t and char32_t literals, in either byte order.

#include <string>
#include <string_view>

namespace quillon {

std::string utf16le(std::u16string_view text);
std::string utf16be(std::u16string_view text);
std::string utf32le(std::u32string_view text);
std::string utf32be(std::u32string_view text);

}  // namespace quillon
