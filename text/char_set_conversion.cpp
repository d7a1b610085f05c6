/*
 * Converts text between a document's bytes and UTF-16 or UTF-8. Windows-1252 text goes whole to
 * the codepage functions, while UTF-8 text is walked one character at a time, with lengths and
 * values taken from text/characters.h. Nothing is kept between calls, and ill-formed input is
 * replaced or reread byte by byte rather than reported as an error.
 */
#include "text/char_set_conversion.h"

#include "text/characters.h"
#include "text/codepage.h"
#include "text/utf8.h"

namespace quillon {

std::size_t decodeToUtf16(CharSet set, std::string_view bytes, char16_t* out)
{
    if (set == CharSet::Windows1252) {
        codepage::toUtf16(bytes, out);
        return bytes.size();
    }
    char16_t* next = out;
    for (std::size_t at = 0; at < bytes.size();) {
        // ASCII, most of any document, goes over without decoding.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            *next++ = static_cast<char16_t>(bytes[at++]);
            continue;
        }
        // The value and the length are both read at the same `at`, so `at` may move only after
        // both calls.
        char32_t c = charAt(set, bytes, at);
        at += static_cast<std::size_t>(charLengthAt(set, bytes, at));
        if (c < 0x10000) {
            *next++ = static_cast<char16_t>(c);
        } else {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D
            // and whose lower ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            *next++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *next++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return static_cast<std::size_t>(next - out);
}

std::u16string decodeToUtf16(CharSet set, std::string_view bytes)
{
    // Sized for the most units possible, one per byte, then cut to the number written.
    std::u16string out(bytes.size(), u'\0');
    out.resize(decodeToUtf16(set, bytes, out.data()));
    return out;
}

std::string decodeToUtf8(CharSet set, std::string_view bytes)
{
    if (set == CharSet::Windows1252)
        return codepage::toUtf8(bytes);
    if (isAsciiOnly(bytes))
        return std::string(bytes);
    std::string out;
    // The extra eighth is only a first guess for stray bytes, which grow when they become UTF-8;
    // the string still grows if it falls short.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t at = 0; at < bytes.size();) {
        const int length = charLengthAt(set, bytes, at);
        // A length of 1 on a byte from 0x80 up marks a stray byte. It can't be copied as it is,
        // since the result must be valid UTF-8: a lone 0xE9 becomes C3 A9.
        if (length > 1 || static_cast<unsigned char>(bytes[at]) < 0x80)
            out.append(bytes.substr(at, static_cast<std::size_t>(length)));
        else
            appendUtf8(out, charAt(set, bytes, at));
        at += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encodeCharacter(CharSet set, char32_t c)
{
    std::string out;
    if (set == CharSet::Windows1252) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : codepage::fromUnicode(c));
        return out;
    }
    // A surrogate or a value past Unicode has no UTF-8 form.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = U'\uFFFD';
    appendUtf8(out, c);
    return out;
}

std::string encodeFromUtf16(CharSet set, std::u16string_view text)
{
    if (set == CharSet::Windows1252)
        return codepage::fromUtf16(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // This call moves `i` on; the loop has no step of its own.
        const char32_t c = nextUtf16CodePoint(text, i);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            out += encodeCharacter(set, c);
    }
    return out;
}

std::string encodeFromUtf8(CharSet set, std::string_view utf8)
{
    if (set == CharSet::Windows1252)
        return codepage::fromUtf8(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // A sequence cut short by the end of the text also gives 0. Only one byte is then replaced
        // and reading resumes at the next, so E2 82 41 becomes two U+FFFD and an "A".
        const int length = wellFormedUtf8Length(utf8.substr(at, 4));
        if (length > 0) {
            out.append(utf8.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
        } else {
            out += encodeCharacter(set, U'\uFFFD');
            ++at;
        }
    }
    return out;
}

// The result is a view into `bytes`, valid only as long as they are, and never ends inside a
// well-formed sequence.
std::string_view leadingCharacters(CharSet set, std::string_view bytes, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < bytes.size(); ++n)
        at += static_cast<std::size_t>(charLengthAt(set, bytes, at));
    return bytes.substr(0, at);
}

}  // namespace quillon
