#pragma once
// A tree of the editor's lines, parsed as Open parses them, for the commands
// that look at the document's structure (schemas, XPath).

#include "text/line_list.h"
#include "xmldoc/internal/owners.h"

namespace quillon {

// Raises EDOMParseError with the first error when the lines do not parse.
XmlDocPtr treeOfLines(const LineList& lines);

}  // namespace quillon
