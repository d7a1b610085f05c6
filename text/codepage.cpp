/*
 * Converts text between Windows-1252 bytes and Unicode, in UTF-8 or UTF-16. Both directions share
 * one table for 0x80 to 0x9F: toUnicode indexes it and fromUnicode searches it, so a byte comes
 * back unchanged. The string functions loop over these two and keep no state between calls.
 */
#include "text/codepage.h"

#include "text/utf8.h"

#include <array>

namespace quillon::codepage {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char fromUnicode(char32_t character)
{
    // U+0080 to U+009F are left out here because most of those bytes stand for other characters:
    // U+0081 is found in the table at index 1 and gives 0x81, while U+0080 is not in it and gives
    // '?'.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80)
            out.push_back(b);
        else
            appendUtf8(out, toUnicode(byte));
    }
    return out;
}

void toUtf16(std::string_view bytes, char16_t* out)
{
    for (char b : bytes)
        *out++ = toUnicode(static_cast<unsigned char>(b));
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    // A code point takes at least one unit, so this is room enough; a surrogate pair gives one
    // byte for two units, and the last resize cuts off the rest.
    out.resize(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextUtf16CodePoint(text, i);
        out[length++] = c < 0x80 ? static_cast<char>(c) : fromUnicode(c);
    }
    out.resize(length);
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80)
            out.push_back(utf8[pos++]);
        else
            out.push_back(fromUnicode(nextCodePoint(utf8, pos)));
    }
    return out;
}

}  // namespace quillon::codepage
