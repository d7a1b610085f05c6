// A small non-owning handle to a node of the active document.

#include "xmldoc/xml_node.h"

#include "text/characters.h"
#include "xmldoc/internal/node_handle.h"
#include "xmldoc/internal/owners.h"
#include "xmldoc/internal/tree_edit.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_errors.h"

#include <new>

namespace quillon {

namespace {

// libxml2's own check lets overlong forms such as C1 83 through, which it
// then reads as another character, so a name it accepted would not read back.
bool isWellFormedUtf8(std::string_view text)
{
    // An empty text passes, as the loop never runs; addChild refuses an empty name separately.
    for (std::size_t at = 0; at < text.size();) {
        const int length = wellFormedUtf8Length(text.substr(at));
        if (length == 0)
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

std::string toString(const xmlChar* s)
{
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

std::string qualifiedName(xmlNsPtr ns, const xmlChar* name)
{
    // A default namespace has no prefix, so its elements show the bare name; with prefix "p", the
    // name "item" reads "p:item".
    if (ns && ns->prefix)
        return toString(ns->prefix) + ":" + toString(name);
    return toString(name);
}

bool hasRootElement(xmlNodePtr document)
{
    // Comments, processing instructions and a document type may also stand at the top level, so
    // the whole list is searched for an element.
    for (xmlNodePtr child = document->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

}  // namespace

NodeHandle* XMLNode::live() const
{
    // A default-made handle has a null owner too, so this test must come before owner_ is used.
    // The next one compares generations without touching node_, which may already be freed. The
    // owner itself is read, so the document object has to outlive its handles.
    if (!node_)
        throw EXMLDocError("The node is null");
    if (!owner_->isLive(generation_))
        throw EXMLDocError("The node belongs to a document that is no longer active");
    return node_;
}

NodeType XMLNode::nodeType() const
{
    switch (toXmlNode(live())->type) {
    case XML_ELEMENT_NODE:
        return NodeType::ntElement;
    case XML_ATTRIBUTE_NODE:
        return NodeType::ntAttribute;
    case XML_TEXT_NODE:
        return NodeType::ntText;
    case XML_CDATA_SECTION_NODE:
        return NodeType::ntCData;
    case XML_ENTITY_REF_NODE:
        return NodeType::ntEntityRef;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return NodeType::ntEntity;
    case XML_PI_NODE:
        return NodeType::ntProcessingInstr;
    case XML_COMMENT_NODE:
        return NodeType::ntComment;
    case XML_DOCUMENT_NODE:
        return NodeType::ntDocument;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return NodeType::ntDocType;
    case XML_DOCUMENT_FRAG_NODE:
        return NodeType::ntDocFragment;
    case XML_NOTATION_NODE:
        return NodeType::ntNotation;
    // Declarations inside a document type, such as those of elements and attributes, end here.
    default:
        return NodeType::ntReserved;
    }
}

std::string XMLNode::nodeName() const
{
    xmlNodePtr node = toXmlNode(live());
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return qualifiedName(node->ns, node->name);
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
        return "#document";
    case XML_DOCUMENT_FRAG_NODE:
        return "#document-fragment";
    // The name field holds the target of a processing instruction, the entity's name for a
    // reference and the root name for a document type.
    default:
        return toString(node->name);
    }
}

std::string XMLNode::namespaceURI() const
{
    xmlNodePtr node = toXmlNode(live());
    // The type is tested before ns is read: libxml2's document and DTD structures share only their
    // leading fields with xmlNode, so ns would be some other field there.
    if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns)
        return toString(node->ns->href);
    return {};
}

std::string XMLNode::text() const
{
    xmlNodePtr node = toXmlNode(live());
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        // Reading changes the tree here, although the method is const: the childless element gains
        // an empty text node, and noteChange makes the next read of the XML text serialise the
        // document again.
        if (!node->children) {
            XmlNodePtr empty(xmlNewDocText(node->doc, reinterpret_cast<const xmlChar*>("")));
            if (!empty)
                throw std::bad_alloc();
            linkLastChild(node, empty.release());
            owner_->noteChange();
            return {};
        }
        xmlNodePtr only = node->children;
        // Exactly one text or CDATA child is accepted. "<a>one<b/></a>" is refused for its second
        // child, and "<a><b/></a>" because its only child is an element.
        if (only->next || (only->type != XML_TEXT_NODE && only->type != XML_CDATA_SECTION_NODE))
            throw EXMLDocError("Element does not contain a single text node");
        return std::string(nodeContent(only));
    }
    case XML_ATTRIBUTE_NODE: {
        // An attribute's value may be spread over several text and entity reference nodes.
        // xmlNodeGetContent joins them in a newly allocated string, which the XmlCharPtr owns.
        const XmlCharPtr value(xmlNodeGetContent(node));
        return toString(value.get());
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return std::string(nodeContent(node));
    default:
        return {};
    }
}

std::vector<XMLNode> XMLNode::childNodes() const
{
    xmlNodePtr node = toXmlNode(live());
    std::vector<XMLNode> children;
    // Other types give an empty list even where libxml2 links children to them, as it does for the
    // text of an attribute's value.
    if (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE) {
        for (xmlNodePtr child = node->children; child; child = child->next)
            children.push_back(wrap(toHandle(child)));
    }
    return children;
}

XMLNode XMLNode::parentNode() const
{
    xmlNodePtr node = toXmlNode(live());
    // The document node is the top, so it gives a null node; an attribute gives the element that
    // carries it.
    return node->type == XML_DOCUMENT_NODE ? XMLNode() : wrap(toHandle(node->parent));
}

std::string XMLNode::attribute(const std::string& name) const
{
    xmlNodePtr node = toXmlNode(live());
    if (node->type != XML_ELEMENT_NODE)
        return {};
    // The match is on the name as written, prefix included, not on the namespace URI. libxml2
    // keeps namespace declarations in nsDef rather than here, so asking for "xmlns:p" gives an
    // empty string. An absent attribute and an empty value look the same to the caller.
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        if (qualifiedName(attr->ns, attr->name) == name)
            return wrap(toHandle(reinterpret_cast<xmlNodePtr>(attr))).text();
    }
    return {};
}

XMLNode XMLNode::addChild(const std::string& name)
{
    xmlNodePtr parent = toXmlNode(live());
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE)
        throw EXMLDocError("Elements can only be added to an element or the document");
    const auto* xname = reinterpret_cast<const xmlChar*>(name.c_str());
    // libxml2 reads the name as a C string and would stop at an embedded NUL, taking "a\0b" for
    // "a", so that is refused first. xmlValidateQName returns 0 for a valid name; it refuses
    // blanks at the ends and a second colon, so the split at the first colon below is the only one
    // possible.
    if (name.empty() || name.find('\0') != std::string::npos || !isWellFormedUtf8(name) ||
        xmlValidateQName(xname, 0) != 0)
        throw EXMLDocError("Invalid element name \"" + name + "\"");
    if (parent->type == XML_DOCUMENT_NODE && hasRootElement(parent))
        throw EXMLDocError("The document already has a root element");

    // All checks are over before anything is built, so a refused call leaves the tree as it was.
    // The smart pointer owns the element until it is linked.
    XmlNodePtr element;
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) {
        // The parent's namespace is shared, prefix included: "item" added under "p:list" becomes
        // "p:item".
        xmlNsPtr ns = parent->type == XML_ELEMENT_NODE ? parent->ns : nullptr;
        element.reset(xmlNewDocNode(parent->doc, ns, xname, nullptr));
    } else {
        const std::string prefix = name.substr(0, colon);
        const std::string local = name.substr(colon + 1);
        xmlNsPtr ns = parent->type == XML_ELEMENT_NODE
                          ? xmlSearchNs(parent->doc, parent, reinterpret_cast<const xmlChar*>(prefix.c_str()))
                          : nullptr;
        // With the prefix found, the node is named by its local part and the namespace supplies
        // the rest. Otherwise the whole "p:item" becomes the plain name, so nodeName still gives
        // back what was asked for.
        element.reset(ns ? xmlNewDocNode(parent->doc, ns, reinterpret_cast<const xmlChar*>(local.c_str()), nullptr)
                         : xmlNewDocNode(parent->doc, nullptr, xname, nullptr));
    }
    if (!element)
        throw std::bad_alloc();
    appendChildIndented(parent, element.get(), owner_->Options() & doNodeAutoIndent, owner_->NodeIndentStr());
    // The tree owns the element once it is linked, so the smart pointer must let go or it would
    // free a node still in use.
    xmlNodePtr added = element.release();
    // Only the change count moves, not the generation, so handles taken earlier stay valid.
    owner_->noteChange();
    return wrap(toHandle(added));
}

}  // namespace quillon
