// Cells and status-line columns counted sixteen bytes at a time.
#include "editor/model/line_place_count.h"

#include "text/characters.h"
#include "text/east_asian_width.h"
#include "text/line_cells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quillon {

namespace {

// A continuation byte (80-BF), a lead byte of two (C0-DF, of which C0 and C1
// only ever stand alone), and the bytes that may lead three or four (E0-FF,
// checked one by one): each set is the bytes that equal its one byte once
// the low bits are forced.
constexpr ByteSet kTab = ByteSet('\t');
constexpr ByteSet kNonAscii = ByteSet(0xFF).withBitsForced(0x7F);
constexpr ByteSet kContinuation = ByteSet(0xBF).withBitsForced(0x3F);
constexpr ByteSet kTwoByteLead = ByteSet(0xDF).withBitsForced(0x1F);
constexpr ByteSet kLoneLead = ByteSet(0xC0, 0xC1);
constexpr ByteSet kLongerLead = ByteSet(0xFF).withBitsForced(0x1F);

// Whether a character is wide, with the Basic Multilingual Plane in a
// table: the text of a wide-character document asks for nearly every one.
bool isWide(char32_t c)
{
    static const std::array<std::uint64_t, 1024> kPlaneZero = [] {
        std::array<std::uint64_t, 1024> wide{};
        for (char32_t value = 0; value < 0x10000; ++value) {
            if (cellWidth(value) == 2)
                wide[value / 64] |= std::uint64_t{1} << (value % 64);
        }
        return wide;
    }();
    if (c < 0x10000)
        return (kPlaneZero[c / 64] >> (c % 64)) & 1;
    return cellWidth(c) == 2;
}

char32_t decoded(const unsigned char* bytes, int length)
{
    char32_t value = bytes[0] & (length == 3 ? 0x0F : 0x07);
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (bytes[i] & 0x3F);
    return value;
}

// Bits [from, to) of a block, to at most sixteen.
unsigned bitsBetween(unsigned from, unsigned to)
{
    return ((1u << to) - 1) & ~((1u << from) - 1);
}

// The bits set among a block's sixteen, a byte at a time from a table (the
// processor's own count is not among the instructions every x86-64 has).
constexpr std::array<std::uint8_t, 256> kBitsInByte = [] {
    std::array<std::uint8_t, 256> bits{};
    for (unsigned byte = 0; byte < 256; ++byte)
        bits[byte] = static_cast<std::uint8_t>(std::popcount(byte));
    return bits;
}();

int bitCount(unsigned bits)
{
    return kBitsInByte[bits & 0xFF] + kBitsInByte[(bits >> 8) & 0xFF];
}

// The bytes of the well-formed character a byte from E0 on leads, or 0: the
// usual three-byte ones (E1-EC, EE, EF and two continuation bytes) are
// taken here, the others as the character model takes them.
int longerCharacterLength(std::string_view line, std::size_t at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data()) + at;
    const bool plainThreeByteLead = bytes[0] >= 0xE1 && bytes[0] <= 0xEF && bytes[0] != 0xED;
    if (plainThreeByteLead && line.size() - at >= 3 && (bytes[1] & 0xC0) == 0x80 && (bytes[2] & 0xC0) == 0x80)
        return 3;
    return wellFormedUtf8Length(line.substr(at, 4));
}

static_assert(kTabStop == 4);
long long afterTab(long long at)
{
    return (at | 3) + 1;
}

}  // namespace

template <ScanPath kPath>
LinePlace countedOnTo(CharSet set, std::string_view line, LinePlace from, std::size_t to)
{
    const std::string_view stretch = line.substr(from.byte, to - from.byte);
    if ((set == CharSet::Windows1252 || isAsciiOnly(stretch)) && stretch.find('\t') == std::string_view::npos) {
        const auto size = static_cast<long long>(stretch.size());
        return {to, from.cell + size, from.column + size};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    LinePlace at = from;
    // Continuation bytes from at.byte on that belong to a character begun
    // before it, and whether the byte before it leads two.
    unsigned joinedAhead = 0;
    unsigned twoByteLeadBefore = 0;
    unsigned char padded[kScanBlockSize];
    while (at.byte < to) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(kScanBlockSize, to - at.byte));
        const unsigned char* block = bytes + at.byte;
        if (line.size() - at.byte < kScanBlockSize) {
            // The line's last bytes: read from a copy, never past the line.
            std::memset(padded, 0, sizeof padded);
            std::memcpy(padded, block, line.size() - at.byte);
            block = padded;
        }
        const ByteBlock<kPath> sixteen(block);
        const unsigned inside = bitsBetween(0, count);
        const unsigned tabs = sixteen.matching(kTab) & inside;
        unsigned joined = 0;  // continuation bytes that are part of a character
        unsigned wide = 0;    // the first bytes of wide characters
        if (set == CharSet::Utf8 && ((sixteen.matching(kNonAscii) & inside) | joinedAhead | twoByteLeadBefore)) {
            const unsigned continuation = sixteen.matching(kContinuation);
            const unsigned twoByteLeads = sixteen.matching(kTwoByteLead) & ~sixteen.matching(kLoneLead) & inside;
            unsigned joinedLater = joinedAhead;  // by longer characters; may reach into the next block
            for (unsigned leads = sixteen.matching(kLongerLead) & inside; leads != 0; leads &= leads - 1) {
                const auto k = static_cast<unsigned>(std::countr_zero(leads));
                const int length = longerCharacterLength(line, at.byte + k);
                if (length == 0)
                    continue;  // a byte of its own
                joinedLater |= ((1u << (length - 1)) - 1) << (k + 1);
                if (isWide(decoded(bytes + at.byte + k, length)))
                    wide |= 1u << k;
            }
            joined = ((((twoByteLeads << 1) | twoByteLeadBefore) & continuation) | joinedLater) & inside;
            joinedAhead = joinedLater >> count;
            twoByteLeadBefore = (twoByteLeads >> (count - 1)) & 1;
        } else {
            joinedAhead = 0;
            twoByteLeadBefore = 0;
        }
        unsigned start = 0;
        if ((joined | wide) == 0) {
            // Each byte one character of one cell: only the tabs differ.
            for (unsigned rest = tabs; rest != 0; rest &= rest - 1) {
                const auto tab = static_cast<unsigned>(std::countr_zero(rest));
                at.cell = afterTab(at.cell + (tab - start));
                at.column = afterTab(at.column + (tab - start));
                start = tab + 1;
            }
            at.cell += count - start;
            at.column += count - start;
            at.byte += count;
            continue;
        }
        auto countUpTo = [&](unsigned end) {
            const unsigned span = bitsBetween(start, end);
            const long long characters = static_cast<long long>(end - start) - bitCount(joined & span);
            at.cell += characters + bitCount(wide & span);
            at.column += characters;
        };
        for (unsigned rest = tabs; rest != 0; rest &= rest - 1) {
            const auto tab = static_cast<unsigned>(std::countr_zero(rest));
            countUpTo(tab);
            at.cell = afterTab(at.cell);
            at.column = afterTab(at.column);
            start = tab + 1;
        }
        countUpTo(count);
        at.byte += count;
    }
    return at;
}

template LinePlace countedOnTo<ScanPath::Scalar>(CharSet, std::string_view, LinePlace, std::size_t);
#if defined(__SSE2__)
template LinePlace countedOnTo<ScanPath::Sse2>(CharSet, std::string_view, LinePlace, std::size_t);
#endif

}  // namespace quillon
