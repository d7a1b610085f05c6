// Low-level edits and walks of a libxml2 tree that our document model needs.

#include "xmldoc/internal/tree_edit.h"

#include "text/utf8_text.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/owners.h"

#include <cstring>
#include <new>
#include <string>

namespace quillon {

// Links nodes into a libxml2 tree by hand, walks it in document order without recursion, and uses
// both to add indented children and to drop white-space text. The link functions set the
// neighbours' pointers as well as the node's own, and expect a node that is not linked anywhere
// yet.
void linkFirstChild(xmlNodePtr parent, xmlNodePtr child)
{
    child->parent = parent;
    child->doc = parent->doc;
    child->prev = nullptr;
    child->next = parent->children;
    if (parent->children)
        parent->children->prev = child;
    else
        parent->last = child;
    parent->children = child;
}

void linkLastChild(xmlNodePtr parent, xmlNodePtr child)
{
    child->parent = parent;
    child->doc = parent->doc;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

xmlNodePtr nextAfterSubtree(xmlNodePtr node, xmlNodePtr root)
{
    // Climbs until an ancestor has a next sibling. Reaching root ends the walk, so root's own
    // siblings are never visited.
    while (node && node != root) {
        if (node->next)
            return node->next;
        node = node->parent;
    }
    return nullptr;
}

xmlNodePtr nextInWalk(xmlNodePtr node, xmlNodePtr root)
{
    // The children of an entity reference belong to the entity's declaration, so entering them
    // would lead the walk out of the document's content.
    const bool enter = node->children && (node->type == XML_ELEMENT_NODE || node == root);
    return enter ? node->children : nextAfterSubtree(node, root);
}

int nodeDepth(xmlNodePtr node)
{
    int depth = 0;
    for (xmlNodePtr up = node->parent; up && up->type != XML_DOCUMENT_NODE; up = up->parent)
        ++depth;
    return depth;
}

namespace {

// The indentation's line breaks are CR LF, as the editor's are; the node is
// marked as text written as it stands, because a CR in any other text is
// written as a character reference.
XmlNodePtr indentation(xmlNodePtr parent, const std::string& text)
{
    XmlNodePtr node(
        xmlNewDocTextLen(parent->doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size())));
    if (!node)
        throw std::bad_alloc();
    libxml_private::markWrittenAsIs(node.get());
    return node;
}

}  // namespace

void appendChildIndented(xmlNodePtr parent, xmlNodePtr child, bool autoIndent, std::string_view unit)
{
    const bool indent = autoIndent && parent->type == XML_ELEMENT_NODE && child->type != XML_TEXT_NODE &&
                        child->type != XML_ATTRIBUTE_NODE;
    if (!indent) {
        linkLastChild(parent, child);
        return;
    }
    std::string lineStart = "\r\n";
    for (int i = nodeDepth(parent); i > 0; --i)
        lineStart.append(unit);
    // Everything is made before anything is linked, so a failure links nothing.
    XmlNodePtr first = parent->children ? nullptr : indentation(parent, lineStart);
    XmlNodePtr before = indentation(parent, std::string(unit));
    XmlNodePtr after = indentation(parent, lineStart);
    if (first)
        linkLastChild(parent, first.release());
    // Each release hands the node to the tree, which frees it from then on.
    linkLastChild(parent, before.release());
    linkLastChild(parent, child);
    linkLastChild(parent, after.release());
}

std::string_view nodeContent(xmlNodePtr node)
{
    if (!node->content)
        return {};
    // The view points into the node's own text and is good only while that stays unchanged.
    return reinterpret_cast<const char*>(node->content);
}

void removeWhiteSpaceText(xmlDocPtr doc)
{
    xmlNodePtr root = reinterpret_cast<xmlNodePtr>(doc);
    xmlNodePtr node = doc->children;
    while (node) {
        // The next node is found first, because the current one may be freed below and its links
        // with it.
        xmlNodePtr next = nextInWalk(node, root);
        if (node->type == XML_TEXT_NODE && isXmlWhiteSpace(nodeContent(node))) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}

}  // namespace quillon
