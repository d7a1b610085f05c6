/*
 * Turns UTF-16 and UTF-32 bytes into UTF-8 and back. A piece enters through decode, which joins it
 * to the bytes kept in partial_; decodeInForm picks the loop for the byte form, and decodeUnits
 * appends to decoding_.text and keeps the new tail in partial_. The first piece with a problem
 * ends the decoding: decode refuses later pieces, and finish hands the problem out with the text,
 * or makes one of a tail still waiting. Encoding keeps nothing between calls, so each piece given
 * to it must hold whole characters.
 */
#include "text/wide_text.h"

#include "text/characters.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quillon {

namespace {

// The editor counts lines and columns in int.
constexpr std::size_t kMaxText = INT_MAX;

template <std::size_t Size, bool BigEndian>
char32_t unitAt(const unsigned char* at)
{
    // Two shifted bytes fit an int. Of four, the shifted ones are widened first, as a byte of 0x80
    // or more shifted by 24 would not.
    if constexpr (Size == 2)
        return BigEndian ? char32_t(at[0] << 8 | at[1]) : char32_t(at[1] << 8 | at[0]);
    else
        return BigEndian ? char32_t(at[0]) << 24 | char32_t(at[1]) << 16 | char32_t(at[2]) << 8 | at[3]
                         : char32_t(at[3]) << 24 | char32_t(at[2]) << 16 | char32_t(at[1]) << 8 | at[0];
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Needs `c` to be 0x80 or more, since ASCII would come out as two bytes here, and room for four
// bytes at `out`. U+20AC becomes E2 82 AC. Returns the place after the last byte written.
char* putUtf8(char* out, char32_t c)
{
    if (c < 0x800) {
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

void putUnit(std::string& out, char32_t unit, std::size_t size, bool bigEndian)
{
    for (std::size_t i = 0; i < size; ++i) {
        // The byte order is decided by the shift alone: for two bytes it runs 8, 0 in big endian
        // and 0, 8 in little endian.
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

}  // namespace

// The units are decoded where they lie; only a unit or a surrogate pair
// split between two pieces is put together aside.
template <std::size_t Size, bool BigEndian>
void WideDecoder::decodeUnits(std::string_view units)
{
    // Read as unsigned, so that bytes from 0x80 up don't turn negative in unitAt's shifts.
    const auto* at = reinterpret_cast<const unsigned char*>(units.data());
    const auto* end = at + units.size();
    std::string& text = decoding_.text;
    char buffer[4096];
    char* out = buffer;
    while (end - at >= static_cast<std::ptrdiff_t>(Size)) {
        // Four bytes are the most one character adds, so with this room left the writes below need
        // no checks of their own.
        if (out > buffer + sizeof buffer - 4) {
            text.append(buffer, static_cast<std::size_t>(out - buffer));
            out = buffer;
        }
        char32_t c = unitAt<Size, BigEndian>(at);
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            at += Size;
            continue;
        }
        if (Size == 2 && isSurrogate(c)) {
            if (!isHighSurrogate(c)) {
                decoding_.problem = WideDecoding::Problem::unpairedSurrogate;
                break;
            }
            // `at` stays on the high surrogate, so partial_ takes it along with an odd byte after
            // it: three bytes at most.
            if (end - at < static_cast<std::ptrdiff_t>(2 * Size))
                break;  // its partner is in the next piece
            const char32_t low = unitAt<Size, BigEndian>(at + Size);
            if (!isLowSurrogate(low)) {
                decoding_.problem = WideDecoding::Problem::unpairedSurrogate;
                break;
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The step here passes the high
            // surrogate, the shared one below the low.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += Size;
        } else if (Size == 4 && (isSurrogate(c) || c > 0x10FFFF)) {
            decoding_.problem = WideDecoding::Problem::notACharacter;
            break;
        }
        at += Size;
        out = putUtf8(out, c);
    }
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    // Replaces the old tail, with nothing when the units came out even. After a problem the old
    // tail may stay, which does no harm: decode takes no more and finish clears it.
    if (decoding_.problem == WideDecoding::Problem::none)
        partial_.assign(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
    // Checked once a piece is decoded, so the text can be past the limit by then; this also
    // replaces a problem found in the same piece.
    if (text.size() > kMaxText)
        decoding_.problem = WideDecoding::Problem::tooLarge;
}

// Size and byte order become template arguments here, once a piece, so the loop over the units
// need not choose them again.
void WideDecoder::decodeInForm(std::string_view units)
{
    switch (form_) {
    case ByteForm::utf16le:
        decodeUnits<2, false>(units);
        break;
    case ByteForm::utf16be:
        decodeUnits<2, true>(units);
        break;
    case ByteForm::utf32le:
        decodeUnits<4, false>(units);
        break;
    case ByteForm::utf32be:
        decodeUnits<4, true>(units);
        break;
    case ByteForm::bytes:
        decoding_.text.append(units);
        break;
    }
}

bool WideDecoder::decode(std::string_view units)
{
    if (decoding_.problem != WideDecoding::Problem::none)
        return false;
    if (!partial_.empty()) {
        // What the last piece left is completed with the first bytes of this
        // one; of those, what is left again (l bytes) is decoded with the rest.
        const std::size_t take = std::min<std::size_t>(units.size(), 8);
        // A copy, because decodeUnits overwrites partial_ while it works on these bytes.
        const std::string joined = partial_ + std::string(units.substr(0, take));
        decodeInForm(joined);
        const std::size_t left = partial_.size();
        // More left than was taken means the old bytes are still waiting: one byte of UTF-32
        // joined by a piece of one leaves two, already in partial_ for the next call.
        if (decoding_.problem != WideDecoding::Problem::none || left > take)
            return decoding_.problem == WideDecoding::Problem::none;
        // With one UTF-16 byte kept and eight taken, nine are joined, four units decoded and one
        // byte is left. Seven are dropped here, and the eighth is read again with the rest.
        units.remove_prefix(take - left);
    }
    decodeInForm(units);
    return decoding_.problem == WideDecoding::Problem::none;
}

WideDecoding WideDecoder::finish()
{
    if (decoding_.problem == WideDecoding::Problem::none && !partial_.empty()) {
        // Two bytes or more left of UTF-16 are a high surrogate whose partner never came.
        const bool surrogateLeft = FileEncoding{form_, false}.unitSize() == 2 && partial_.size() >= 2;
        decoding_.problem =
            surrogateLeft ? WideDecoding::Problem::unpairedSurrogate : WideDecoding::Problem::cutCharacter;
    }
    partial_.clear();
    // The text is moved out, not copied, so the decoder is spent after this.
    return std::move(decoding_);
}

WideDecoding decodeWideText(std::string_view units, ByteForm form)
{
    WideDecoder decoder(form);
    // The result can be ignored, as finish returns the same problem.
    decoder.decode(units);
    return decoder.finish();
}

// On false, `out` holds the units of the characters before the malformed one, so the caller must
// not use it.
bool WideEncoder::encode(std::string_view utf8, std::string& out) const
{
    const FileEncoding encoding{form_, false};
    const std::size_t size = encoding.unitSize();
    const bool big = encoding.bigEndian();
    out.clear();
    // Enough for any piece: no character gives more units than it has UTF-8 bytes.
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
        // Drops the length marks of the lead byte: for three bytes the mask is 0x0F, so E2 leaves
        // 2.
        char32_t c = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += static_cast<std::size_t>(length);
        // U+1F600 less 0x10000 is 0xF600: its upper bits give D83D, its low ten DE00.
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
    std::optional<int> found;
    int index = 0;
    lines.forEachLine(0, lines.size(), [&found, &index](std::string_view line) {
        for (std::size_t at = 0; at < line.size();) {
            const int length = static_cast<unsigned char>(line[at]) < 0x80 ? 1 : wellFormedUtf8Length(line.substr(at));
            if (length == 0) {
                // `index` moves on only past a line that was well-formed to its end, so here it is
                // the number of the bad one.
                found = index;
                return false;
            }
            at += static_cast<std::size_t>(length);
        }
        ++index;
        return true;
    });
    return found;
}

}  // namespace quillon
