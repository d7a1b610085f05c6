// Small helpers for UTF-8 and XML character tests on byte strings.

#include "xmldoc/utf8_text.h"

#include <cstring>

namespace quillon {

// Decodes, encodes, tests and splits byte strings. Decoding moves a position held by the caller
// forward by at least one byte even on malformed input, so a loop such as the one counting leading
// code points comes to an end. The views returned point into the caller's text and last no longer
// than it does.
std::string_view leadingCodePoints(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n)
        nextCodePoint(utf8, pos);
    return utf8.substr(0, pos);
}

// Empty text passes, so a caller that needs an actual white space character has to check the
// length as well.
bool isXmlWhiteSpace(std::string_view text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

bool isAscii(std::string_view text)
{
    for (char c : text) {
        // Plain char may be signed, and a negative value would never reach 0x80 without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// `pos` must be below the size, as the lead byte is read before any length check. A broken
// sequence gives U+FFFD and skips one byte only, so what follows is still decoded: E2 41 gives
// U+FFFD and then "A".
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    if (pos + length > utf8.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    pos += length;
    return value;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29, into
        // the continuation byte.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string_view lineOfText(std::string_view text, int number)
{
    std::size_t start = 0;
    for (int line = 1; line < number; ++line) {
        const std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos)
            return {};
        start = brk + 1;
        // CR LF is one break; without this step the LF would count as an empty line of its own.
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    if (number < 1 || start > text.size())
        return {};
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded, independent of the locale; bytes of longer UTF-8
        // sequences must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace quillon
