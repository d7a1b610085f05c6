/*
 * Finds where characters start and end in a line, reads their values, and maps byte offsets to
 * character columns and back. For UTF-8 it all rests on wellFormedUtf8Length: a byte outside a
 * well-formed sequence counts as one character, so any bytes at all can be walked. In Windows-1252
 * each byte is a character. Offsets and columns past the end of the line are allowed by the
 * boundary and column functions and count one byte per column there.
 */
#include "text/characters.h"

#include "text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quillon {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

unsigned char byteAt(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

}  // namespace

// Judges only the sequence at the start of `bytes` and ignores what follows it. Gives 0 when there
// is none, be it empty, ill-formed or cut short.
int wellFormedUtf8Length(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const unsigned char lead = byteAt(bytes, 0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out
    unsigned char high = 0xBF;  // overlong forms, surrogates and values past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A continuation byte, C0 or C1 (which could only begin overlong forms) and F5 upwards
        // start no sequence.
        return 0;
    }
    if (bytes.size() < static_cast<std::size_t>(length))
        return 0;
    // ED A0 80 would spell the surrogate U+D800; its second byte A0 is above the limit 9F set for
    // ED, so it is refused.
    const unsigned char second = byteAt(bytes, 1);
    if (second < low || second > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(byteAt(bytes, i)))
            return 0;
    }
    return length;
}

bool isAsciiOnly(std::string_view bytes)
{
    // The top bit of any byte of a word shows in the mask. Four words at a
    // time, then one; the last few bytes in one word that ends with them.
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    // Copied with memcpy because `at` need not be aligned for a 64-bit read.
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    const char* data = bytes.data();
    const char* const end = data + bytes.size();
    // The last read below starts eight bytes before the end, which in a shorter text would lie
    // before its beginning.
    if (bytes.size() < 8) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }
    for (; end - data >= 32; data += 32) {
        if ((word(data) | word(data + 8) | word(data + 16) | word(data + 24)) & kTopBits)
            return false;
    }
    for (; end - data >= 8; data += 8) {
        if (word(data) & kTopBits)
            return false;
    }
    // May overlap bytes already tested: of 13 bytes the loop takes 0 to 7 and this word 5 to 12.
    return (word(end - 8) & kTopBits) == 0;
}

// Never less than 1, so loops that step by it always end. In UTF-8 `at` must lie inside the line,
// since its byte is read.
int charLengthAt(CharSet set, std::string_view line, std::size_t at)
{
    if (set == CharSet::Windows1252 || byteAt(line, at) < 0x80)
        return 1;
    const int length = wellFormedUtf8Length(line.substr(at, 4));
    return length > 0 ? length : 1;
}

std::size_t charStartAt(CharSet set, std::string_view line, std::size_t at)
{
    if (set == CharSet::Windows1252 || at >= line.size() || !isContinuation(byteAt(line, at)))
        return at;
    // Every byte that is no continuation byte starts a character, so the
    // character holding `at` starts at most three bytes before it.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const std::size_t lead = at - back;
        if (isContinuation(byteAt(line, lead)))
            continue;
        const int length = wellFormedUtf8Length(line.substr(lead, 4));
        // The lead must reach as far as `at` to own it. In E2 82 AC, offset 2 belongs to the
        // character at 0; in C3 A9 A9 the sequence ends before offset 2, so that byte stands
        // alone.
        return static_cast<std::size_t>(length) > back ? lead : at;
    }
    return at;
}

bool isCharBoundary(CharSet set, std::string_view line, std::size_t at)
{
    return charStartAt(set, line, at) == at;
}

// From inside a character this goes to that character's end. At or past the end of the line it
// steps by one.
std::size_t nextCharBoundary(CharSet set, std::string_view line, std::size_t at)
{
    if (at >= line.size())
        return at + 1;
    const std::size_t start = charStartAt(set, line, at);
    return start + static_cast<std::size_t>(charLengthAt(set, line, start));
}

std::size_t previousCharBoundary(CharSet set, std::string_view line, std::size_t at)
{
    if (at == 0)
        return 0;
    if (at > line.size())
        return at - 1;
    return charStartAt(set, line, at - 1);
}

// `at` should be a character's start: inside a UTF-8 sequence the continuation byte is read alone,
// as Windows-1252.
char32_t charAt(CharSet set, std::string_view line, std::size_t at)
{
    const auto lead = byteAt(line, at);
    if (lead < 0x80)
        return lead;
    const int length = set == CharSet::Utf8 ? wellFormedUtf8Length(line.substr(at, 4)) : 0;
    if (length == 0)
        return codepage::toUnicode(lead);
    // Indexed by sequence length: the bits of the lead byte that carry the value. E2 82 AC gives
    // 2, then 0x82, then 0x20AC.
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = lead & kLeadBits[length];
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (byteAt(line, at + i) & 0x3F);
    return value;
}

// A byte inside a character gets that character's column. In a line holding only a two-byte "é",
// byte 4 is two past the end and gives column 1 + 2 = 3.
int columnOfByte(CharSet set, std::string_view line, std::size_t byte)
{
    std::size_t inside = byte < line.size() ? byte : line.size();
    const int beyond = static_cast<int>(byte - inside);
    inside = charStartAt(set, line, inside);
    if (set == CharSet::Windows1252 || isAsciiOnly(line.substr(0, inside)))
        return static_cast<int>(inside) + beyond;
    int column = 0;
    for (std::size_t at = 0; at < inside; at += static_cast<std::size_t>(charLengthAt(set, line, at)))
        ++column;
    return column + beyond;
}

std::size_t byteOfColumn(CharSet set, std::string_view line, int column)
{
    if (column <= 0)
        return 0;
    const auto wanted = static_cast<std::size_t>(column);
    // If the first `wanted` bytes are ASCII, column and byte agree, even when the line is shorter
    // than that.
    if (set == CharSet::Windows1252 || isAsciiOnly(line.substr(0, wanted)))
        return wanted;
    std::size_t at = 0;
    int reached = 0;
    while (reached < column && at < line.size()) {
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
        ++reached;
    }
    // Columns left over past the end add one byte each, the reverse of columnOfByte: column 3 of
    // that "é" line gives 2 + 2 = 4.
    return at + static_cast<std::size_t>(column - reached);
}

int charCount(CharSet set, std::string_view line)
{
    return columnOfByte(set, line, line.size());
}

}  // namespace quillon
