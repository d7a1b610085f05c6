// Case-folded search in UTF-8 lines: a scan for the bytes that can begin an
// occurrence, then a character by character comparison from there.
#include "editor/model/folded_search.h"

#include "text/case_folding.h"
#include "text/characters.h"
#include "text/utf8.h"

namespace quillon {

namespace {

// A byte outside a well-formed sequence stands for itself, beyond Unicode.
constexpr char32_t kStrayByte = 0x110000;

// The folded character at `at` and its bytes.
char32_t foldedAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        length = 1;
        return byte >= 'A' && byte <= 'Z' ? byte + 32u : byte;
    }
    const int sequence = wellFormedUtf8Length(text.substr(at, 4));
    if (sequence == 0) {
        length = 1;
        return kStrayByte + byte;
    }
    length = static_cast<std::size_t>(sequence);
    return foldCase(charAt(CharSet::Utf8, text, at));
}

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

FoldedSearch::FoldedSearch(std::string_view utf8Text)
{
    std::string ascii;
    bool allAscii = true;
    for (std::size_t at = 0, length = 0; at < utf8Text.size(); at += length) {
        const char32_t c = foldedAt(utf8Text, at, length);
        folded_.push_back(c);
        allAscii = allAscii && c < 0x80;
        if (allAscii)
            ascii.push_back(static_cast<char>(c));
    }
    if (allAscii)
        asciiFolded_ = std::move(ascii);
    if (folded_.empty())
        return;
    const char32_t head = folded_.front();
    if (head >= kStrayByte) {
        startsMatch_[head - kStrayByte] = true;
        return;
    }
    for (const char32_t c : charactersFoldingTo(head)) {
        std::string bytes;
        appendUtf8(bytes, c);
        startsMatch_[static_cast<unsigned char>(bytes.front())] = true;
    }
}

std::size_t FoldedSearch::lengthAt(std::string_view part, std::size_t at) const
{
    // A continuation byte begins an occurrence only as a stray byte of its own.
    if (isContinuationByte(static_cast<unsigned char>(part[at])) && !isCharBoundary(CharSet::Utf8, part, at))
        return 0;
    std::size_t end = at;
    for (const char32_t wanted : folded_) {
        if (end >= part.size())
            return 0;
        std::size_t length = 0;
        if (foldedAt(part, end, length) != wanted)
            return 0;
        end += length;
    }
    return end - at;
}

std::optional<FoldedSearch::Hit> FoldedSearch::first(std::string_view part) const
{
    if (folded_.empty())
        return std::nullopt;
    for (std::size_t at = 0; at < part.size(); ++at) {
        if (!startsMatch_[static_cast<unsigned char>(part[at])])
            continue;
        if (const std::size_t length = lengthAt(part, at))
            return Hit{at, length};
    }
    return std::nullopt;
}

std::optional<FoldedSearch::Hit> FoldedSearch::last(std::string_view part) const
{
    if (folded_.empty())
        return std::nullopt;
    for (std::size_t at = part.size(); at-- > 0;) {
        if (!startsMatch_[static_cast<unsigned char>(part[at])])
            continue;
        if (const std::size_t length = lengthAt(part, at))
            return Hit{at, length};
    }
    return std::nullopt;
}

}  // namespace quillon
