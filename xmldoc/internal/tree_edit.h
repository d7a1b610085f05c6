#pragma once
// Low-level edits and walks of a libxml2 tree that our document model needs.

#include <libxml/tree.h>

#include <string_view>

namespace quillon {

// Links a node as the first or last child without merging it into an adjacent
// text node (libxml2's xmlAddChild would merge, and the model counts nodes).
void linkFirstChild(xmlNodePtr parent, xmlNodePtr child);
void linkLastChild(xmlNodePtr parent, xmlNodePtr child);

// The next node of a depth-first walk in document order below `root`, after
// `node` and its subtree; null at the end. Never enters entity references or
// the document type declaration.
xmlNodePtr nextAfterSubtree(xmlNodePtr node, xmlNodePtr root);
// Same, but first enters the node's own children.
xmlNodePtr nextInWalk(xmlNodePtr node, xmlNodePtr root);

// Depth of a node: the root element is 0, its children 1.
int nodeDepth(xmlNodePtr node);

// Appends `child` as the last child of `parent`. With automatic indentation,
// when the parent is an element and the child is neither text nor an
// attribute, white-space text goes around it so that it starts on a new line
// indented by depth+1 units and the parent's end tag keeps its own line.
// Raises std::bad_alloc with nothing linked (the child stays the caller's).
void appendChildIndented(xmlNodePtr parent, xmlNodePtr child, bool autoIndent, std::string_view unit);

// Removes every text node that is only white space.
void removeWhiteSpaceText(xmlDocPtr doc);

std::string_view nodeContent(xmlNodePtr node);

}  // namespace quillon
