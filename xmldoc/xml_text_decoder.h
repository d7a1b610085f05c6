#pragma once
// Reads the 8-bit XML text as its own encoding says, into UTF-8.

#include <string>
#include <string_view>

namespace quillon {

// Decodes the bytes by the document's own encoding, found as the parser finds
// it: a byte order mark, else the declaration's encoding, else UTF-8. UTF-8
// text is returned as it is (a parse reports bytes that are not UTF-8, with
// their line). A declared 16- or 32-bit encoding without a byte order mark
// cannot describe 8-bit bytes, so they are taken as UTF-8 too.
// Raises EXMLDocError for an encoding libxml2 does not know or bytes that
// are not valid in the encoding.
std::string decodeXmlText(std::string_view bytes);

}  // namespace quillon
