#pragma once
// Format (Tidy): the document rebuilt with two spaces of indentation per
// level, streamed from the parse of the source straight into the new text.

#include "text/line_list.h"

#include <string>

namespace quillon {

struct FormattedLines {
    LineList lines;
    std::string declaration;  // the attribute text of the result's declaration
    bool hasElement = false;
};

// What the Format command makes of the XML text's lines: they are read by the
// document's own encoding (as DecodedSource reads them) and parsed without
// parse options (white-space-only text dropped, nothing validated); their
// declared encoding is dropped unless it is UTF-16, UCS-2 or UNICODE;
// version and standalone are carried over, and every node is copied with
// automatic indentation of two spaces a level. The result declares
// `encoding` (left out when empty) and is written in it, or in UTF-8,
// declared so, for an encoding that does not write ASCII as ASCII (UTF-16
// and the like). Without `indent` the result
// has no indentation (a document object that drops white space drops it).
// No lines give a document made only of the declaration.
//
// What goes wrong is raised in this order: the text cannot be decoded
// (EXMLDocError), it does not parse (EDOMParseError), "Invalid node type",
// the encoding is unknown, a character of the markup cannot be written in it
// (EXMLDocError).
FormattedLines formatLines(const LineList& lines, const std::string& encoding, bool indent);

}  // namespace quillon
