// Small helpers for UTF-8 and XML character tests on byte strings.

#include "text/utf8_text.h"

#include <cstring>

namespace quillon {

// The result is a view into the caller's bytes, cut between sequences; an invalid byte counts as
// one code point.
std::string_view leadingCodePoints(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n)
        nextCodePoint(utf8, pos);
    return utf8.substr(0, pos);
}

// True for an empty text as well.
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
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Lines count from 1. An empty view stands both for an empty line and for a number out of range.
std::string_view lineOfText(std::string_view text, int number)
{
    std::size_t start = 0;
    for (int line = 1; line < number; ++line) {
        const std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos)
            return {};
        start = brk + 1;
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    // A start equal to the size passes: after a final break there is one more, empty line.
    if (number < 1 || start > text.size())
        return {};
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Folds ASCII letters alone; bytes of longer UTF-8 sequences must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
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
