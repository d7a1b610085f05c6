// Test helpers: UTF-16 and UTF-32 bytes from char16_t and char32_t literals.

#include "tests/support/wide_bytes/wide_bytes.h"

namespace quillon {

namespace {

template <typename Char>
std::string wideBytes(std::basic_string_view<Char> text, bool bigEndian)
{
    std::string bytes;
    for (Char unit : text) {
        for (std::size_t i = 0; i < sizeof(Char); ++i) {
            // For the char16_t 0x20AC, big-endian shifts by 8 and then 0, giving 20 AC;
            // little-endian shifts by 0 and then 8, giving AC 20.
            const std::size_t shift = 8 * (bigEndian ? sizeof(Char) - 1 - i : i);
            bytes.push_back(static_cast<char>((static_cast<char32_t>(unit) >> shift) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace

// No byte order mark is added, and a surrogate pair stays two units in their order; only the bytes
// within each unit depend on the byte order.
std::string utf16le(std::u16string_view text)
{
    return wideBytes(text, false);
}
std::string utf16be(std::u16string_view text)
{
    return wideBytes(text, true);
}
std::string utf32le(std::u32string_view text)
{
    return wideBytes(text, false);
}
std::string utf32be(std::u32string_view text)
{
    return wideBytes(text, true);
}

}  // namespace quillon
