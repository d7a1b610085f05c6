// Message text of a failed parse.

#include "xmldoc/xml_errors.h"

#include "text/utf8_text.h"

namespace quillon {

namespace {
constexpr std::size_t kSourceChars = 40;
}

// The base class is initialised first, so messageFor reads the record before the move into record_
// empties it.
EDOMParseError::EDOMParseError(ParseErrorRecord record, bool sourceIsUtf8)
    : std::runtime_error(messageFor(record, sourceIsUtf8)), record_(std::move(record)), sourceIsUtf8_(sourceIsUtf8)
{
}

std::string EDOMParseError::messageFor(const ParseErrorRecord& record, bool sourceIsUtf8)
{
    // UTF-8 is cut by code points, because a cut at byte 40 could split a character.
    const std::string_view source = sourceIsUtf8 ? leadingCodePoints(record.srcText, kSourceChars)
                                                 : std::string_view(record.srcText).substr(0, kSourceChars);
    return record.reason + "\r\nLine: " + std::to_string(record.line) + "\r\n" + std::string(source);
}

}  // namespace quillon
