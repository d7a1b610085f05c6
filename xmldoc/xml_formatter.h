#pragma once
// Format (Tidy): rebuilds a document node by node into a fresh one indented
// by two spaces per level.

#include "xmldoc/libxml_session.h"

#include <string>
#include <string_view>

namespace quillon {

// Takes and returns Unicode text as UTF-8. The source is parsed without parse
// options (white-space-only text dropped, nothing validated); its declared
// encoding is dropped unless it is UTF-16, UCS-2 or UNICODE; version,
// encoding and standalone are carried over; every node is copied with
// automatic indentation. An empty text gives an empty result.
//
// Raises EDOMParseError when the text does not parse and EXMLDocError
// "Invalid node type" for a node that cannot be copied (a document type
// declaration).
std::string formatXml(std::string_view utf8Text);

// The same formatted document as a tree, before it is serialised; an empty
// text gives an empty document.
XmlDocPtr formatToDocument(std::string_view utf8Text);

// The text with the encoding attribute cut out of its declaration, unless
// the declaration names UTF-16, UCS-2 or UNICODE; exposed for tests.
std::string withoutDeclaredEncoding(std::string_view utf8Text);

}  // namespace quillon
