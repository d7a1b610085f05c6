#pragma once
// The streaming pieces of xmldoc run over a whole text in one string, as the
// tests and fuzz targets give it; the program itself streams.

#include "text/line_list.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_validation.h"

#include <string>
#include <string_view>

namespace quillon {

// The bytes decoded by the document's own encoding, as DecodedSource reads
// them; raises what it raises.
std::string decodeXmlText(std::string_view bytes);

// The text with the encoding attribute cut out of its declaration, as the
// formatter cuts it.
std::string withoutDeclaredEncoding(std::string_view utf8Text);

// Format on one Unicode text, streamed: the source parsed without parse
// options (white-space-only text dropped, nothing validated); its declared
// encoding dropped unless it is UTF-16, UCS-2 or UNICODE; version, encoding
// and standalone carried over; every node copied with automatic indentation.
// An empty text gives an empty result. Raises EDOMParseError when the text
// does not parse and EXMLDocError "Invalid node type" for a document type
// declaration.
std::string formatXml(std::string_view utf8Text);

// validateXml with the Unicode text given whole.
ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, std::string_view editorTextUtf8);

}  // namespace quillon
