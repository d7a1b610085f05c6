// The text the formatter parses, read piece by piece.

#include "xmldoc/format_source.h"

#include "text/utf8_text.h"
#include "xmldoc/xml_declaration.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// Passes a wrapped source's text through unchanged except for its beginning, which is gathered in
// memory on the first read, edited once and handed out before the rest. declaredEncodingSpan finds
// what to cut, readHead applies the cut, and read turns to direct reads once the held bytes are
// used up.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kEncodingWindow = 50;  // characters from the start

bool keepsDeclaredEncoding(std::string_view encoding)
{
    return equalsIgnoringCase(encoding, "UTF-16") || equalsIgnoringCase(encoding, "UCS-2") ||
           equalsIgnoringCase(encoding, "UNICODE");
}

}  // namespace

std::pair<std::size_t, std::size_t> declaredEncodingSpan(std::string_view text)
{
    if (!opensWithDeclaration(text))
        return {0, 0};
    const std::size_t declarationEnd = text.find("?>");
    // A UTF-8 character takes at most 4 bytes, so the first 200 bytes are enough to hold 50
    // characters.
    const std::size_t window = leadingCodePoints(text.substr(0, 4 * kEncodingWindow), kEncodingWindow).size();
    const std::size_t at = text.substr(0, window).find("encoding");
    if (at == std::string_view::npos || declarationEnd == std::string_view::npos || at > declarationEnd)
        return {0, 0};
    const std::string value = declarationValue(text.substr(at, declarationEnd - at), "encoding");
    if (keepsDeclaredEncoding(value))
        return {0, 0};
    // With version="1.0" and encoding="UTF-8" each after one space, the match is at 20, the space
    // before it at 19 and the closing quote at 35: {19, 36} takes the space along.
    std::size_t from = at;
    while (from > 0 && isXmlWhiteSpace(text.substr(from - 1, 1)))
        --from;
    const std::size_t open = text.find_first_of("\"'", at);
    const std::size_t close = open == std::string_view::npos ? open : text.find_first_of("\"'", open + 1);
    if (close == std::string_view::npos || close > declarationEnd)
        return {0, 0};
    return {from, close + 1};
}

// Reads until the head holds `atLeast` bytes; false at the end of the text.
bool FormatSource::fillHead(std::size_t atLeast)
{
    char buffer[4096];
    while (head_.size() < atLeast) {
        const std::size_t n = unicode_.read(buffer, sizeof buffer);
        if (n == 0)
            return false;
        head_.append(buffer, n);
    }
    return true;
}

// The cut needs the window of 50 characters and, when "encoding" stands in
// it, the text up to the declaration's end.
void FormatSource::readHead()
{
    started_ = true;
    bool more = fillHead(4 * kEncodingWindow);
    const std::size_t window =
        leadingCodePoints(std::string_view(head_).substr(0, 4 * kEncodingWindow), kEncodingWindow).size();
    if (opensWithDeclaration(head_) && head_.substr(0, window).find("encoding") != std::string::npos) {
        std::size_t searched = 0;
        while (more && head_.find("?>", searched) == std::string::npos) {
            // The last byte is searched again, because a read may end between "?" and ">".
            searched = head_.size() - 1;
            more = fillHead(head_.size() + 4096);
        }
    }
    const auto [from, to] = declaredEncodingSpan(head_);
    // The span counts from the head's first byte, so this cut comes before a byte order mark is
    // dropped; {0, 0} erases nothing.
    head_.erase(from, to - from);
    if (std::string_view(head_).starts_with(kUtf8Bom))
        head_.erase(0, kUtf8Bom.size());
}

std::size_t FormatSource::read(char* buffer, std::size_t length)
{
    if (!started_)
        readHead();
    if (headAt_ == head_.size())
        return unicode_.read(buffer, length);
    const std::size_t n = std::min(length, head_.size() - headAt_);
    std::memcpy(buffer, head_.data() + headAt_, n);
    headAt_ += n;
    // With the head emptied and headAt_ back at 0, the two stay equal and later reads go straight
    // to the source.
    if (headAt_ == head_.size()) {
        head_.clear();
        head_.shrink_to_fit();
        headAt_ = 0;
    }
    return n;
}

}  // namespace quillon
