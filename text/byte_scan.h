#pragma once
// Finds the bytes of a small set sixteen at a time: with SSE2 on a processor
// that has it and with a plain loop on any, both built wherever SSE2 exists so
// that tests can hold one against the other.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

enum class ScanPath { Scalar, Sse2 };

#if defined(__SSE2__)
inline constexpr bool kHasSse2Path = true;
inline constexpr ScanPath kNativeScanPath = ScanPath::Sse2;
#else
inline constexpr bool kHasSse2Path = false;
inline constexpr ScanPath kNativeScanPath = ScanPath::Scalar;
#endif

inline constexpr std::size_t kScanBlockSize = 16;
inline constexpr unsigned kWholeBlock = 0xFFFF;
inline constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);  // the value of npos

// A few bytes sought together. A byte belongs to the set when, with the
// forced bits set, it equals one of the set's bytes: forcing 0x20 onto
// lower-case ASCII letters takes in their upper case too.
template <std::size_t N>
class ByteSet {
public:
    constexpr ByteSet() = default;

    template <class... Bytes>
    requires(sizeof...(Bytes) == N && (std::is_integral_v<Bytes> && ...)) constexpr explicit ByteSet(Bytes... bytes)
        : bytes_{static_cast<unsigned char>(bytes)...}
    {
    }

    constexpr ByteSet withBitsForced(unsigned char bits) const
    {
        ByteSet forced = *this;
        forced.forcedBits_ = bits;
        return forced;
    }

    constexpr bool contains(unsigned char byte) const
    {
        byte = static_cast<unsigned char>(byte | forcedBits_);
        bool found = false;
        for (unsigned char b : bytes_)
            found |= b == byte;
        return found;
    }

    constexpr const std::array<unsigned char, N>& bytes() const { return bytes_; }
    constexpr unsigned char forcedBits() const { return forcedBits_; }

private:
    std::array<unsigned char, N> bytes_{};
    unsigned char forcedBits_ = 0;
};

template <class... Bytes>
ByteSet(Bytes...) -> ByteSet<sizeof...(Bytes)>;

// Sixteen bytes from a place in a text, read once and asked which of them
// belong to a set: bit k of an answer stands for byte k.
template <ScanPath kPath>
class ByteBlock {
    static_assert(kPath == ScanPath::Scalar, "the SSE2 path needs a processor with SSE2");
};

template <>
class ByteBlock<ScanPath::Scalar> {
public:
    explicit ByteBlock(const unsigned char* at) : at_(at) {}
    explicit ByteBlock(const char* at) : at_(reinterpret_cast<const unsigned char*>(at)) {}

    template <std::size_t N>
    unsigned matching(const ByteSet<N>& set) const
    {
        unsigned bits = 0;
        for (std::size_t k = 0; k < kScanBlockSize; ++k)
            bits |= static_cast<unsigned>(set.contains(at_[k])) << k;
        return bits;
    }

private:
    const unsigned char* at_;
};

#if defined(__SSE2__)
template <>
class ByteBlock<ScanPath::Sse2> {
public:
    explicit ByteBlock(const char* at) : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) {}
    explicit ByteBlock(const unsigned char* at) : ByteBlock(reinterpret_cast<const char*>(at)) {}

    template <std::size_t N>
    unsigned matching(const ByteSet<N>& set) const
    {
        const __m128i forced = _mm_or_si128(bytes_, _mm_set1_epi8(static_cast<char>(set.forcedBits())));
        __m128i hits = _mm_setzero_si128();
        for (unsigned char b : set.bytes())
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(forced, _mm_set1_epi8(static_cast<char>(b))));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }

private:
    __m128i bytes_;
};
#endif

namespace byte_scan_detail {

template <class Accept>
std::size_t firstAcceptedIn(std::size_t block, unsigned bits, Accept& accept)
{
    for (; bits != 0; bits &= bits - 1) {
        const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(bits));
        if (accept(at))
            return at;
    }
    return kNoPosition;
}

template <class Accept>
std::size_t lastAcceptedIn(std::size_t block, unsigned bits, Accept& accept)
{
    while (bits != 0) {
        const int high = std::bit_width(bits) - 1;
        const std::size_t at = block + static_cast<std::size_t>(high);
        if (accept(at))
            return at;
        bits &= ~(1u << high);
    }
    return kNoPosition;
}

}  // namespace byte_scan_detail

// The first position in [from, to) that `accept` takes, or kNoPosition.
// `candidates(block)` names, as bits, which of the sixteen positions from
// `block` on are worth asking `accept` about; it is called only with
// 0 <= block <= to - 16, which may lie before `from`, and bits before `from`
// are dropped. With fewer than sixteen positions below `to` every position
// is asked. Each position is asked at most once, in rising order.
template <class Candidates, class Accept>
std::size_t firstAccepted(std::size_t from, std::size_t to, Candidates&& candidates, Accept&& accept)
{
    using byte_scan_detail::firstAcceptedIn;
    if (from >= to)
        return kNoPosition;
    if (to < kScanBlockSize) {
        for (std::size_t at = from; at < to; ++at)
            if (accept(at))
                return at;
        return kNoPosition;
    }
    std::size_t block = from;
    for (; block + kScanBlockSize <= to; block += kScanBlockSize)
        if (const std::size_t hit = firstAcceptedIn(block, candidates(block), accept); hit != kNoPosition)
            return hit;
    if (block == to)
        return kNoPosition;
    // The last few positions: the last sixteen, less those already asked.
    const std::size_t last = to - kScanBlockSize;
    const unsigned untried = (kWholeBlock << (block - last)) & kWholeBlock;
    return firstAcceptedIn(last, candidates(last) & untried, accept);
}

// The last position in [from, to) that `accept` takes, or kNoPosition; as
// firstAccepted, but each position is asked in falling order.
template <class Candidates, class Accept>
std::size_t lastAccepted(std::size_t from, std::size_t to, Candidates&& candidates, Accept&& accept)
{
    using byte_scan_detail::lastAcceptedIn;
    if (from >= to)
        return kNoPosition;
    if (to < kScanBlockSize) {
        for (std::size_t at = to; at > from;)
            if (accept(--at))
                return at;
        return kNoPosition;
    }
    std::size_t end = to;  // positions from `end` on have been asked
    for (; end - from >= kScanBlockSize; end -= kScanBlockSize)
        if (const std::size_t hit = lastAcceptedIn(end - kScanBlockSize, candidates(end - kScanBlockSize), accept);
            hit != kNoPosition)
            return hit;
    if (end == from)
        return kNoPosition;
    // The first few positions: a block that holds them, less the positions
    // outside [from, end).
    const std::size_t block = from < to - kScanBlockSize ? from : to - kScanBlockSize;
    const unsigned untried = ((1u << (end - block)) - 1) & ~((1u << (from - block)) - 1);
    return lastAcceptedIn(block, candidates(block) & untried, accept);
}

}  // namespace quillon
