#pragma once
// Format (Tidy): the document rebuilt with two spaces of indentation per
// level, streamed from the parse of the source straight into the new text.

#include "text/line_list.h"

#include <optional>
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

struct FormattedLines {
    LineList lines;
    std::string declaration;  // the attribute text of the result's declaration
    bool hasElement = false;
};

// What the Format command makes of the XML text's lines: they are read by the
// document's own encoding (as decodeXmlText reads them) and formatted as
// formatXml formats; the result declares `encoding` (left out when empty)
// and is written in it, or in UTF-8, declared so, for an encoding that does
// not write ASCII as ASCII (UTF-16 and the like). Without `indent` the result
// has no indentation (a document object that drops white space drops it).
// No lines give a document made only of the declaration.
//
// What goes wrong is raised in this order: the text cannot be decoded
// (EXMLDocError), it does not parse (EDOMParseError), "Invalid node type",
// the encoding is unknown, a character of the markup cannot be written in it
// (EXMLDocError).
FormattedLines formatLines(const LineList& lines, const std::string& encoding, bool indent);

}  // namespace quillon
