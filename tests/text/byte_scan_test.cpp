// The byte scan's two paths against each other and against a plain loop: the
// sixteen-byte masks, and the forward and backward scans over every range
// around the block boundaries.
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillon {
namespace {

template <ScanPath kPath, std::size_t N>
unsigned maskAt(const std::string& text, std::size_t at, const ByteSet<N>& set)
{
    return ByteBlock<kPath>(text.data() + at).matching(set);
}

// The mask of every path this build has at `at`, checked to agree; the
// scalar one is returned.
template <std::size_t N>
unsigned agreedMask(const std::string& text, std::size_t at, const ByteSet<N>& set)
{
    const unsigned scalar = maskAt<ScanPath::Scalar>(text, at, set);
#if defined(__SSE2__)
    EXPECT_EQ(maskAt<ScanPath::Sse2>(text, at, set), scalar) << "block at " << at;
#endif
    return scalar;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(ByteScan, MasksNameTheBytesOfTheSet)
{
    const std::string sixteen = "abcdefghijklmnop";
    struct Case {
        const char* name;
        std::string block;
        ByteSet<2> set;
        unsigned expected;
    };
    const Case cases[] = {
        {"none", sixteen, ByteSet('x', 'y'), 0},
        {"first and last byte", sixteen, ByteSet('a', 'p'), 0x8001},
        {"the same byte twice, as a case-less letter", sixteen, ByteSet('c', 'c'), 0x0004},
        {"bytes above 0x7F", bytes({0x80, 0xFF, 0x7F, 0x00, 0xE9, 0xC9, 0x80, 0x41, 0xFF, 1, 2, 3, 4, 5, 6, 0x80}),
         ByteSet(0x80, 0xFF), 0x8143},
        {"signed and unsigned alike", bytes({0xFF, 0xFE, 0x7F, 0x01, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE}),
         ByteSet(-1, -2), 0x8013},
        {"every byte", std::string(16, 'q'), ByteSet('q', 'z'), kWholeBlock},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agreedMask(c.block, 0, c.set), c.expected) << c.name;
}

TEST(ByteScan, ForcedBitsTakeInTheUpperCaseOfLetters)
{
    const ByteSet set = ByteSet('h', 'w').withBitsForced(0x20);
    // 'H' | 0x20 is 'h'; 0xC8 | 0x20 is 0xE8, neither letter.
    const std::string block =
        bytes({'h', 'H', 'w', 'W', 0xC8, 0xE8, 0x08, 'x', 'X', 0x57, 0x77, 0xD7, 0xF7, '(', 'h', 0xFF});
    EXPECT_EQ(agreedMask(block, 0, set), 0x460Fu);
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool letter = c == 'h' || c == 'H' || c == 'w' || c == 'W';
        EXPECT_EQ(set.contains(byte), letter) << c;
    }
}

// Every byte value at every place of a block, against a set of five.
TEST(ByteScan, BothPathsAgreeOnEveryByteAtEveryPlace)
{
    const ByteSet set(' ', '\t', 0x80, 0xFF, '"');
    std::string text(15 + 256 + 15, 'a');
    for (int c = 0; c < 256; ++c)
        text[static_cast<std::size_t>(c) + 15] = static_cast<char>(c);
    for (std::size_t at = 0; at + kScanBlockSize <= text.size(); ++at) {
        unsigned expected = 0;
        for (std::size_t k = 0; k < kScanBlockSize; ++k)
            if (set.contains(static_cast<unsigned char>(text[at + k])))
                expected |= 1u << k;
        EXPECT_EQ(agreedMask(text, at, set), expected) << "block at " << at;
    }
}

// What a scan asked and what it found.
struct Scan {
    std::size_t found = kNoPosition;
    std::vector<std::size_t> asked;
};

enum class Direction { Forward, Backward };

// Scans [from, to) of `text` for `sought`, with candidates from the path's masks.
template <ScanPath kPath>
Scan scan(Direction direction, const std::string& text, std::size_t from, std::size_t to, char sought)
{
    const ByteSet set(sought);
    Scan result;
    auto candidates = [&](std::size_t block) {
        EXPECT_LE(block + kScanBlockSize, to) << "a block reaches past the range";
        return ByteBlock<kPath>(text.data() + block).matching(set);
    };
    auto accept = [&](std::size_t at) {
        result.asked.push_back(at);
        return text[at] == sought;
    };
    result.found = direction == Direction::Forward ? firstAccepted(from, to, candidates, accept)
                                                   : lastAccepted(from, to, candidates, accept);
    return result;
}

// Checks a scan against a plain loop: it found what the loop finds, asked
// only inside the range, each place once in its direction's order, and
// passed over no place that holds the sought byte.
void checkScan(const Scan& got, Direction direction, const std::string& text, std::size_t from, std::size_t to,
               char sought, const std::string& where)
{
    std::vector<std::size_t> holding;
    for (std::size_t at = from; at < to; ++at)
        if (text[at] == sought)
            holding.push_back(at);
    const std::size_t expected = holding.empty()                   ? kNoPosition
                                 : direction == Direction::Forward ? holding.front()
                                                                   : holding.back();
    EXPECT_EQ(got.found, expected) << where;
    for (std::size_t i = 0; i < got.asked.size(); ++i) {
        EXPECT_TRUE(got.asked[i] >= from && got.asked[i] < to) << where << ": asked " << got.asked[i];
        if (i > 0) {
            EXPECT_TRUE(direction == Direction::Forward ? got.asked[i] > got.asked[i - 1]
                                                        : got.asked[i] < got.asked[i - 1])
                << where << ": asked " << got.asked[i] << " after " << got.asked[i - 1];
        }
    }
    // Every place holding the byte before the hit (after it, going back) was asked.
    for (std::size_t at : holding) {
        const bool passed = direction == Direction::Forward ? at <= got.found : at >= got.found;
        if (got.found == kNoPosition || passed) {
            EXPECT_NE(std::find(got.asked.begin(), got.asked.end(), at), got.asked.end())
                << where << ": never asked about " << at;
        }
    }
}

// Texts of 48 bytes with the sought byte in places that catch a wrong
// boundary: none, everywhere, at and beside the block boundaries, at the
// ends, and bytes above 0x7F around it.
std::vector<std::pair<std::string, std::string>> scanTexts()
{
    constexpr std::size_t kLength = 48;
    std::vector<std::pair<std::string, std::string>> texts;
    auto withXAt = [&](std::string name, std::initializer_list<std::size_t> places, char filler = '.') {
        std::string text(kLength, filler);
        for (std::size_t at : places)
            text[at] = 'x';
        texts.emplace_back(std::move(name), std::move(text));
    };
    withXAt("none", {});
    withXAt("everywhere", {}, 'x');
    withXAt("at the ends", {0, kLength - 1});
    withXAt("around the first boundary", {15, 16});
    withXAt("around the second boundary", {31, 32});
    withXAt("one before each boundary", {14, 30, 46});
    withXAt("one after each boundary", {17, 33});
    withXAt("every third", {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45});
    std::string high(kLength, static_cast<char>(0xF8));  // 'x' | 0x80
    high[20] = 'x';
    high[35] = 'x';
    texts.emplace_back("among bytes above 0x7F", high);
    return texts;
}

// Every range [from, to) of up to 48 bytes: the ranges shorter than a block,
// the empty ones, and every start and end on and beside the boundaries.
TEST(ByteScan, ScansFindWhatAPlainLoopFindsInEveryRange)
{
    for (const auto& [name, text] : scanTexts()) {
        for (std::size_t from = 0; from <= text.size(); ++from) {
            for (std::size_t to = from; to <= text.size(); ++to) {
                for (Direction direction : {Direction::Forward, Direction::Backward}) {
                    const std::string where = name + (direction == Direction::Forward ? ", forward" : ", backward") +
                                              " over [" + std::to_string(from) + ", " + std::to_string(to) + ")";
                    const Scan scalar = scan<ScanPath::Scalar>(direction, text, from, to, 'x');
                    checkScan(scalar, direction, text, from, to, 'x', where);
#if defined(__SSE2__)
                    const Scan sse2 = scan<ScanPath::Sse2>(direction, text, from, to, 'x');
                    EXPECT_EQ(sse2.found, scalar.found) << where;
                    EXPECT_EQ(sse2.asked, scalar.asked) << where;
#endif
                }
            }
        }
    }
}

TEST(ByteScan, AnEmptyOrReversedRangeAsksNothing)
{
    int asked = 0;
    auto candidates = [](std::size_t) { return kWholeBlock; };
    auto accept = [&asked](std::size_t) { return ++asked > 0; };
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{0, 0}, {20, 20}, {40, 20}, {5, 3}}) {
        EXPECT_EQ(firstAccepted(from, to, candidates, accept), kNoPosition);
        EXPECT_EQ(lastAccepted(from, to, candidates, accept), kNoPosition);
    }
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace quillon
