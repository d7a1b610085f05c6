#pragma once
// Where nodes of a tree stand in the lines it was parsed from: the tree and
// the markup scanner count the content's nodes in the same document order,
// so a node's number in the tree finds it in the lines.

#include "text/line_list.h"
#include "xmldoc/internal/markup_scanner.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace quillon {

struct NodePlace {
    TextPlace start;       // an attribute: its name
    TextPlace selectFrom;  // an element: its start tag; an attribute: its value
    TextPlace selectTo;
};

// The places of nodes (elements, text, comments, processing instructions,
// CDATA sections, attributes, XPath's namespace nodes), in the order given.
// The lines are read only as far as the last of them.
std::vector<NodePlace> placesOf(const LineList& lines, xmlDoc* doc, const std::vector<const xmlNode*>& nodes);

// The node at a place: the attribute whose name or value holds it, else the
// element whose start tag holds it or, failing that, the innermost one open
// around it; null outside the root element.
const xmlNode* nodeAt(const LineList& lines, xmlDoc* doc, TextPlace place);

}  // namespace quillon
