// Find in the editor text: the line walk and a byte scanner that tests
// sixteen start positions at a time on the search text's first and last byte.
#include "editor/model/find.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isAsciiLetter(unsigned char c)
{
    const unsigned char lower = c | 0x20;
    return lower >= 'a' && lower <= 'z';
}

// Trailing spaces and control characters are never searched.
std::string_view withoutTrailingBlanks(std::string_view line)
{
    std::size_t size = line.size();
    while (size > 0 && static_cast<unsigned char>(line[size - 1]) <= ' ')
        --size;
    return line.substr(0, size);
}

// The search text prepared for scanning. A byte b of the text matches the
// wanted byte w when (b | mask) == w: without match case a letter's mask is
// 0x20 and w its lower-case form, which lets exactly its two cases through;
// every other byte has mask 0 and matches only itself.
class Pattern {
public:
    Pattern(std::string_view text, bool matchCase) : text_(text), matchCase_(matchCase)
    {
        wanted_.resize(text.size());
        masks_.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const bool folds = !matchCase && isAsciiLetter(c);
            masks_[i] = folds ? 0x20 : 0;
            wanted_[i] = static_cast<char>(c | masks_[i]);
        }
    }

    std::size_t size() const { return text_.size(); }

    // Start of the first occurrence in `hay`, or kNone.
    std::size_t first(std::string_view hay) const
    {
        if (hay.size() < size())
            return kNone;
        const std::size_t starts = hay.size() - size() + 1;  // candidate start positions
        const char* data = hay.data();
        std::size_t at = 0;
#if defined(__SSE2__)
        if (starts >= 16) {
            for (; at + 16 <= starts; at += 16) {
                if (const std::size_t hit = firstInBlock(data, at, 0xFFFF); hit != kNone)
                    return hit;
            }
            // The last few starts: one more block that overlaps the one before,
            // with the starts already tested masked out.
            if (at < starts) {
                const std::size_t block = starts - 16;
                const unsigned fresh = (0xFFFFu << (at - block)) & 0xFFFFu;
                return firstInBlock(data, block, fresh);
            }
            return kNone;
        }
#endif
        for (; at < starts; ++at) {
            if (matchesAt(data + at))
                return at;
        }
        return kNone;
    }

    // Start of the last occurrence in `hay`, or kNone.
    std::size_t last(std::string_view hay) const
    {
        if (hay.size() < size())
            return kNone;
        const std::size_t starts = hay.size() - size() + 1;
        const char* data = hay.data();
        std::size_t end = starts;  // starts below `end` are still untested
#if defined(__SSE2__)
        if (starts >= 16) {
            for (; end >= 16; end -= 16) {
                if (const std::size_t hit = lastInBlock(data, end - 16, 0xFFFF); hit != kNone)
                    return hit;
            }
            if (end > 0)
                return lastInBlock(data, 0, (1u << end) - 1);
            return kNone;
        }
#endif
        while (end > 0) {
            --end;
            if (matchesAt(data + end))
                return end;
        }
        return kNone;
    }

private:
    bool matchesAt(const char* at) const
    {
        if (matchCase_)
            return std::memcmp(at, text_.data(), text_.size()) == 0;
        for (std::size_t i = 0; i < wanted_.size(); ++i) {
            if ((at[i] | masks_[i]) != wanted_[i])
                return false;
        }
        return true;
    }

#if defined(__SSE2__)
    // Bit k set: the start `block + k` has the right first and last byte.
    unsigned candidates(const char* data, std::size_t block) const
    {
        const std::size_t lastOffset = size() - 1;
        const __m128i firstWanted = _mm_set1_epi8(wanted_.front());
        const __m128i firstMask = _mm_set1_epi8(masks_.front());
        const __m128i lastWanted = _mm_set1_epi8(wanted_.back());
        const __m128i lastMask = _mm_set1_epi8(masks_.back());
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + lastOffset));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, firstMask), firstWanted),
                                           _mm_cmpeq_epi8(_mm_or_si128(tails, lastMask), lastWanted));
        return static_cast<unsigned>(_mm_movemask_epi8(both));
    }

    std::size_t firstInBlock(const char* data, std::size_t block, unsigned allowed) const
    {
        for (unsigned bits = candidates(data, block) & allowed; bits != 0; bits &= bits - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(bits));
            if (matchesAt(data + at))
                return at;
        }
        return kNone;
    }

    std::size_t lastInBlock(const char* data, std::size_t block, unsigned allowed) const
    {
        for (unsigned bits = candidates(data, block) & allowed; bits != 0;) {
            const int high = 31 - std::countl_zero(bits);
            const std::size_t at = block + static_cast<std::size_t>(high);
            if (matchesAt(data + at))
                return at;
            bits &= ~(1u << high);
        }
        return kNone;
    }
#endif

    std::string_view text_;
    bool matchCase_;
    std::string wanted_;
    std::string masks_;
};

// The one occurrence a line offers in its searched part, as an offset into
// that part.
std::size_t occurrenceIn(std::string_view part, const Pattern& pattern, const FindOptions& options)
{
    const std::size_t at = options.down ? pattern.first(part) : pattern.last(part);
    if (at == kNone || !options.wholeWord)
        return at;
    const std::size_t after = at + pattern.size();
    // A tab parts words as a space does.
    const bool spaceBefore = at == 0 || part[at - 1] == ' ' || part[at - 1] == '\t';
    const bool spaceAfter = after == part.size() || part[after] == ' ' || part[after] == '\t';
    return spaceBefore && spaceAfter ? at : kNone;
}

}  // namespace

std::optional<TextRange> findText(const LineList& lines, TextPos caret, TextRange selection,
                                  std::string_view text, const FindOptions& options)
{
    if (text.empty())
        return std::nullopt;
    const Pattern pattern(text, options.matchCase);
    const int step = options.down ? 1 : -1;
    for (int line = caret.line; line >= 0 && line < lines.size(); line += step) {
        const std::string_view trimmed = withoutTrailingBlanks(lines[line]);
        std::size_t from = 0;
        std::size_t to = trimmed.size();
        if (selection.start.line == line && selection.end.line == line) {
            if (options.down) {
                from = static_cast<std::size_t>(std::max(selection.end.column, 0));
                if (from >= trimmed.size())
                    continue;
            } else {
                to = std::min(to, static_cast<std::size_t>(std::max(selection.start.column, 0)));
            }
        }
        const std::size_t at = occurrenceIn(trimmed.substr(from, to - from), pattern, options);
        if (at == kNone)
            continue;
        const int column = static_cast<int>(from + at);
        return TextRange{{line, column}, {line, column + static_cast<int>(text.size())}};
    }
    return std::nullopt;
}

}  // namespace quillon
