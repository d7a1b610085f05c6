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

// What a block of up to sixteen bytes holds, a bit a byte.
struct Block {
    unsigned count = 0;   // bytes in it
    unsigned tabs = 0;    // tabs
    unsigned joined = 0;  // continuation bytes that are part of a character
    unsigned wide = 0;    // the first bytes of wide characters
};

// Counts a line a block of sixteen bytes at a time. Between blocks the
// place is that of the first character that begins at or after the block's
// start: one that began before it was counted with the block it began in.
template <ScanPath kPath>
class BlockCounter {
public:
    BlockCounter(CharSet set, std::string_view line, LinePlace from) : set_(set), line_(line), at_(from) {}

    const LinePlace& place() const { return at_; }
    // The next block, its bytes before `to` at the most.
    Block read(std::size_t to);
    // Counts a block read last, whole.
    void count(const Block& block);
    // Counts a block read last up to the character whose cells hold `cell`
    // and returns true; or, when no character that begins in it does, the
    // whole block, and returns false.
    bool countToCell(const Block& block, long long cell);

private:
    const CharSet set_;
    const std::string_view line_;
    LinePlace at_;
    // Continuation bytes from at_.byte on that belong to a character begun
    // before it, and whether the byte before it leads two.
    unsigned joinedAhead_ = 0;
    unsigned twoByteLeadBefore_ = 0;
};

template <ScanPath kPath>
Block BlockCounter<kPath>::read(std::size_t to)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(line_.data());
    Block found;
    found.count = static_cast<unsigned>(std::min<std::size_t>(kScanBlockSize, to - at_.byte));
    const unsigned char* block = bytes + at_.byte;
    unsigned char padded[kScanBlockSize];
    if (line_.size() - at_.byte < kScanBlockSize) {
        // The line's last bytes: read from a copy, never past the line.
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, block, line_.size() - at_.byte);
        block = padded;
    }
    const ByteBlock<kPath> sixteen(block);
    const unsigned inside = bitsBetween(0, found.count);
    found.tabs = sixteen.matching(kTab) & inside;
    if (set_ != CharSet::Utf8 || ((sixteen.matching(kNonAscii) & inside) | joinedAhead_ | twoByteLeadBefore_) == 0) {
        joinedAhead_ = 0;
        twoByteLeadBefore_ = 0;
        return found;
    }
    const unsigned continuation = sixteen.matching(kContinuation);
    const unsigned twoByteLeads = sixteen.matching(kTwoByteLead) & ~sixteen.matching(kLoneLead) & inside;
    unsigned joinedLater = joinedAhead_;  // by longer characters; may reach into the next block
    for (unsigned leads = sixteen.matching(kLongerLead) & inside; leads != 0; leads &= leads - 1) {
        const auto k = static_cast<unsigned>(std::countr_zero(leads));
        const int length = longerCharacterLength(line_, at_.byte + k);
        if (length == 0)
            continue;  // a byte of its own
        joinedLater |= ((1u << (length - 1)) - 1) << (k + 1);
        if (isWide(decoded(bytes + at_.byte + k, length)))
            found.wide |= 1u << k;
    }
    found.joined = ((((twoByteLeads << 1) | twoByteLeadBefore_) & continuation) | joinedLater) & inside;
    joinedAhead_ = joinedLater >> found.count;
    twoByteLeadBefore_ = (twoByteLeads >> (found.count - 1)) & 1;
    return found;
}

template <ScanPath kPath>
void BlockCounter<kPath>::count(const Block& block)
{
    unsigned start = 0;
    if ((block.joined | block.wide) == 0) {
        // Each byte one character of one cell: only the tabs differ.
        for (unsigned rest = block.tabs; rest != 0; rest &= rest - 1) {
            const auto tab = static_cast<unsigned>(std::countr_zero(rest));
            at_.cell = afterTab(at_.cell + (tab - start));
            at_.column = afterTab(at_.column + (tab - start));
            start = tab + 1;
        }
        at_.cell += block.count - start;
        at_.column += block.count - start;
        at_.byte += block.count;
        return;
    }
    auto countUpTo = [&](unsigned end) {
        const unsigned span = bitsBetween(start, end);
        const long long characters = static_cast<long long>(end - start) - bitCount(block.joined & span);
        at_.cell += characters + bitCount(block.wide & span);
        at_.column += characters;
    };
    for (unsigned rest = block.tabs; rest != 0; rest &= rest - 1) {
        const auto tab = static_cast<unsigned>(std::countr_zero(rest));
        countUpTo(tab);
        at_.cell = afterTab(at_.cell);
        at_.column = afterTab(at_.column);
        start = tab + 1;
    }
    countUpTo(block.count);
    at_.byte += block.count;
}

template <ScanPath kPath>
bool BlockCounter<kPath>::countToCell(const Block& block, long long cell)
{
    const LinePlace start = at_;
    count(block);
    if (at_.cell <= cell)
        return false;
    // It begins in this block: its characters one by one.
    at_ = start;
    for (unsigned k = 0; k < block.count; ++k) {
        const unsigned bit = 1u << k;
        if (block.joined & bit)
            continue;
        const bool tab = block.tabs & bit;
        const long long next = tab ? afterTab(at_.cell) : at_.cell + ((block.wide & bit) ? 2 : 1);
        if (next > cell) {
            at_.byte += k;
            return true;
        }
        at_.cell = next;
        at_.column = tab ? afterTab(at_.column) : at_.column + 1;
    }
    at_.byte += block.count;  // not reached: the count passed the cell inside the block
    return true;
}

bool oneCellABytePlainly(CharSet set, std::string_view stretch)
{
    return (set == CharSet::Windows1252 || isAsciiOnly(stretch)) && stretch.find('\t') == std::string_view::npos;
}

}  // namespace

template <ScanPath kPath>
LinePlace countedOnTo(CharSet set, std::string_view line, LinePlace from, std::size_t to)
{
    if (const std::string_view stretch = line.substr(from.byte, to - from.byte); oneCellABytePlainly(set, stretch)) {
        const auto size = static_cast<long long>(stretch.size());
        return {to, from.cell + size, from.column + size};
    }
    BlockCounter<kPath> counter(set, line, from);
    while (counter.place().byte < to)
        counter.count(counter.read(to));
    return counter.place();
}

template <ScanPath kPath>
LinePlace placeHoldingCell(CharSet set, std::string_view line, LinePlace from, long long cell)
{
    BlockCounter<kPath> counter(set, line, from);
    while (counter.place().byte < line.size()) {
        if (counter.countToCell(counter.read(line.size()), cell))
            break;
    }
    return counter.place();
}

template LinePlace countedOnTo<ScanPath::Scalar>(CharSet, std::string_view, LinePlace, std::size_t);
template LinePlace placeHoldingCell<ScanPath::Scalar>(CharSet, std::string_view, LinePlace, long long);
#if defined(__SSE2__)
template LinePlace countedOnTo<ScanPath::Sse2>(CharSet, std::string_view, LinePlace, std::size_t);
template LinePlace placeHoldingCell<ScanPath::Sse2>(CharSet, std::string_view, LinePlace, long long);
#endif

}  // namespace quillon
