#pragma once
// Holds the byte scan's SSE2 path and its plain path against each other and
// against a plain loop, on fuzzed text and the sets a target's scanner seeks.

#include "text/byte_scan.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::fuzz {

// No more of a text than this is checked, so a large input stays quick.
constexpr std::size_t kByteScanCheckLimit = 4096;

// A byte of the text, so that scans find something, or now and then any byte.
inline unsigned char byteToSeek(std::string_view text, FuzzInput& ops)
{
    if (text.empty() || ops.below(4) == 0)
        return ops.byte();
    return static_cast<unsigned char>(text[static_cast<std::size_t>(ops.uint16()) % text.size()]);
}

template <ScanPath kPath, std::size_t N>
unsigned blockMask(std::string_view text, std::size_t at, const ByteSet<N>& set)
{
    return ByteBlock<kPath>(text.data() + at).matching(set);
}

// The mask of every block of the text, on each path, against the set's bytes
// read one by one.
template <std::size_t N>
void checkByteScanMasks(std::string_view text, const ByteSet<N>& set)
{
    text = text.substr(0, kByteScanCheckLimit);
    for (std::size_t at = 0; at + kScanBlockSize <= text.size(); ++at) {
        unsigned plain = 0;
        for (std::size_t k = 0; k < kScanBlockSize; ++k)
            if (set.contains(static_cast<unsigned char>(text[at + k])))
                plain |= 1u << k;
        // Only a failing check builds its message.
        auto where = [&] { return "the block at " + std::to_string(at) + " of " + printable(text); };
        FUZZ_CHECK(blockMask<ScanPath::Scalar>(text, at, set) == plain, where());
#if defined(__SSE2__)
        FUZZ_CHECK(blockMask<ScanPath::Sse2>(text, at, set) == plain, where());
#endif
    }
}

struct ByteScanResult {
    std::size_t found = kNoPosition;
    std::vector<std::size_t> asked;
};

template <ScanPath kPath, std::size_t N>
ByteScanResult byteScan(bool forward, std::string_view text, const ByteSet<N>& set, std::size_t from, std::size_t to)
{
    ByteScanResult result;
    auto candidates = [&](std::size_t block) { return blockMask<kPath>(text, block, set); };
    auto accept = [&](std::size_t at) {
        result.asked.push_back(at);
        return set.contains(static_cast<unsigned char>(text[at]));
    };
    result.found = forward ? firstAccepted(from, to, candidates, accept) : lastAccepted(from, to, candidates, accept);
    return result;
}

// A forward and a backward scan over a range the operations choose: the
// first and the last byte of the set in it, as a plain loop finds them, and
// the same places asked on both paths.
template <std::size_t N>
void checkByteScans(std::string_view text, const ByteSet<N>& set, FuzzInput& ops)
{
    text = text.substr(0, kByteScanCheckLimit);
    const std::size_t from = static_cast<std::size_t>(ops.uint16()) % (text.size() + 1);
    const std::size_t to = from + static_cast<std::size_t>(ops.uint16()) % (text.size() - from + 1);
    const std::string_view range = text.substr(from, to - from);
    auto inSet = [&set](char c) { return set.contains(static_cast<unsigned char>(c)); };
    const auto firstInSet = std::find_if(range.begin(), range.end(), inSet);
    const auto lastInSet = std::find_if(range.rbegin(), range.rend(), inSet);
    for (const bool forward : {true, false}) {
        std::size_t plain = kNoPosition;
        if (forward && firstInSet != range.end())
            plain = from + static_cast<std::size_t>(firstInSet - range.begin());
        if (!forward && lastInSet != range.rend())
            plain = to - 1 - static_cast<std::size_t>(lastInSet - range.rbegin());
        auto where = [&] {
            return std::string(forward ? "forward" : "backward") + " over [" + std::to_string(from) + ", " +
                   std::to_string(to) + ") of " + printable(text);
        };
        const ByteScanResult scalar = byteScan<ScanPath::Scalar>(forward, text, set, from, to);
        FUZZ_CHECK(scalar.found == plain, where());
        for (std::size_t at : scalar.asked)
            FUZZ_CHECK(at >= from && at < to, where());
#if defined(__SSE2__)
        const ByteScanResult sse2 = byteScan<ScanPath::Sse2>(forward, text, set, from, to);
        FUZZ_CHECK(sse2.found == scalar.found && sse2.asked == scalar.asked, where());
#endif
    }
}

}  // namespace quillon::fuzz
