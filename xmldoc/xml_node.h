#pragma once
// A small non-owning handle to a node of the active document.

#include "xmldoc/xml_types.h"

#include <string>
#include <vector>

namespace quillon {

class TXMLDocument;

// A node of the parsed tree, opaque outside xmldoc/ (internal/node_handle.h).
struct NodeHandle;

// Valid while the document that gave it stays active with the same parsed
// tree; used afterwards it raises EXMLDocError instead of touching freed
// memory. Strings are UTF-8.
class XMLNode {
public:
    XMLNode() = default;

    bool isNull() const { return node_ == nullptr; }
    NodeType nodeType() const;
    // The qualified name of an element or attribute, the target of a
    // processing instruction, "#text", "#comment", "#document" and so on.
    std::string nodeName() const;
    // Empty when the node has no namespace.
    std::string namespaceURI() const;

    // Element: an element without children gets an empty text node and gives
    // ""; an element whose one child is text or CDATA gives that text; any
    // other raises EXMLDocError "Element does not contain a single text node".
    // Any other node: its value (a comment's or text's content, a processing
    // instruction's data, an attribute's value).
    std::string text() const;

    // Children in document order. An entity reference and the document type
    // declaration show none (their content stays unexpanded).
    std::vector<XMLNode> childNodes() const;
    XMLNode parentNode() const;
    // Value of the attribute with this qualified name; empty when absent.
    std::string attribute(const std::string& qualifiedName) const;

    // Appends a new element as the last child of this element or of the
    // document node. A name without a prefix takes this element's prefix and
    // namespace; a prefixed name takes the namespace that this element or its
    // nearest ancestor declares for the prefix, or none. With automatic
    // indentation below the top level, white-space text goes around it.
    // Raises EXMLDocError for a name that is not a valid XML name.
    XMLNode addChild(const std::string& name);

    bool operator==(const XMLNode& other) const { return node_ == other.node_; }

private:
    friend class TXMLDocument;
    XMLNode(TXMLDocument* owner, NodeHandle* node, unsigned generation)
        : owner_(owner), node_(node), generation_(generation)
    {
    }

    // The node, checked to be there and live.
    NodeHandle* live() const;
    XMLNode wrap(NodeHandle* node) const { return XMLNode(owner_, node, generation_); }

    TXMLDocument* owner_ = nullptr;
    NodeHandle* node_ = nullptr;
    unsigned generation_ = 0;
};

}  // namespace quillon
