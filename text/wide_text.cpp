#include "text/wide_text.h"

#include "text/characters.h"

#include <climits>
#include <cstdint>

namespace quillon {

namespace {

// The editor counts lines and columns in int.
constexpr std::size_t kMaxText = INT_MAX;

char32_t unitAt(const unsigned char* at, std::size_t size, bool bigEndian)
{
    if (size == 2)
        return bigEndian ? char32_t(at[0] << 8 | at[1]) : char32_t(at[1] << 8 | at[0]);
    return bigEndian ? char32_t(at[0]) << 24 | char32_t(at[1]) << 16 | char32_t(at[2]) << 8 | at[3]
                     : char32_t(at[3]) << 24 | char32_t(at[2]) << 16 | char32_t(at[1]) << 8 | at[0];
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Walks the characters of the units, calling onCharacter(c) for each; the
// problem that stopped it, or none.
template <typename OnCharacter>
WideDecoding::Problem forEachCharacter(std::string_view units, const FileEncoding& encoding, OnCharacter&& onCharacter)
{
    const std::size_t size = encoding.unitSize();
    const bool big = encoding.bigEndian();
    const auto* at = reinterpret_cast<const unsigned char*>(units.data());
    const auto* end = at + units.size() / size * size;
    while (at < end) {
        char32_t c = unitAt(at, size, big);
        at += size;
        if (size == 2 && isSurrogate(c)) {
            if (!isHighSurrogate(c) || at == end)
                return WideDecoding::Problem::unpairedSurrogate;
            const char32_t low = unitAt(at, size, big);
            if (!isLowSurrogate(low))
                return WideDecoding::Problem::unpairedSurrogate;
            at += size;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if (size == 4 && (isSurrogate(c) || c > 0x10FFFF)) {
            return WideDecoding::Problem::notACharacter;
        }
        onCharacter(c);
    }
    return units.size() % size != 0 ? WideDecoding::Problem::cutCharacter : WideDecoding::Problem::none;
}

void putUnit(std::string& out, char32_t unit, std::size_t size, bool bigEndian)
{
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

}  // namespace

// Measured first, then written: the text is made once, at its exact size.
WideDecoding decodeWideText(std::string_view units, ByteForm form)
{
    const FileEncoding encoding{form, false};
    WideDecoding decoding;
    std::size_t length = 0;
    const WideDecoding::Problem problem =
        forEachCharacter(units, encoding, [&length](char32_t c) { length += utf8Length(c); });
    if (length > kMaxText) {
        decoding.problem = WideDecoding::Problem::tooLarge;
        return decoding;
    }
    decoding.text.resize(length);
    char* out = decoding.text.data();
    forEachCharacter(units, encoding, [&out](char32_t c) { out = putUtf8(out, c); });
    decoding.problem = problem;
    return decoding;
}

bool WideEncoder::encode(std::string_view utf8, std::string& out) const
{
    const FileEncoding encoding{form_, false};
    const std::size_t size = encoding.unitSize();
    const bool big = encoding.bigEndian();
    out.clear();
    out.reserve(utf8.size() * size);
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            putUnit(out, lead, size, big);
            ++at;
            continue;
        }
        const int length = wellFormedUtf8Length(utf8.substr(at));
        if (length == 0)
            return false;
        char32_t c = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += static_cast<std::size_t>(length);
        if (size == 2 && c >= 0x10000) {
            putUnit(out, 0xD800 + ((c - 0x10000) >> 10), size, big);
            putUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), size, big);
        } else {
            putUnit(out, c, size, big);
        }
    }
    return true;
}

std::optional<int> firstLineNotUtf8(const LineList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (std::size_t at = 0; at < line.size();) {
            const int length = static_cast<unsigned char>(line[at]) < 0x80 ? 1 : wellFormedUtf8Length(line.substr(at));
            if (length == 0)
                return i;
            at += static_cast<std::size_t>(length);
        }
    }
    return std::nullopt;
}

}  // namespace quillon
