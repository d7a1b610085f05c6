#pragma once
// Format as it was before it streamed: the whole text parsed into a tree,
// then copied node by node into a fresh one indented by two spaces per
// level. Kept as the reference the streaming formatter is checked against,
// byte for byte, by the tests and the fuzz targets.

#include "xmldoc/xml_document.h"

#include <memory>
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
std::string formatXmlByTree(std::string_view utf8Text);

// The same formatted document as a tree, before it is serialised; an empty
// text gives an empty document.
std::unique_ptr<DocumentTree> formatToDocument(std::string_view utf8Text);

// The Format command as it was: the XML text's bytes decoded by their own
// encoding, the tree formatter's document taken by a document object with
// these parse options (white space kept with `indent`), given the encoding
// and read back as one text.
std::string formatCommandByTree(std::string_view bytes, const std::string& encoding, bool indent);

}  // namespace quillon
