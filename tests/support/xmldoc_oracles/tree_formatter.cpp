// Format as it was before it streamed: the whole text parsed into a tree,
// then copied node by node into a fresh one.

#include "tests/support/xmldoc_oracles/tree_formatter.h"

#include "tests/support/xmldoc_oracles/document_oracles.h"
#include "tests/support/xmldoc_oracles/unicode_tree_parse.h"
#include "tests/support/xmldoc_oracles/whole_text.h"
#include "text/utf8_text.h"
#include "xmldoc/format_source.h"
#include "xmldoc/internal/declaration_node.h"
#include "xmldoc/internal/document_tree.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/tree_edit.h"
#include "xmldoc/internal/xml_serializer.h"
#include "xmldoc/xml_errors.h"

#include <new>
#include <vector>

namespace quillon {

namespace {

constexpr std::string_view kIndentUnit = "  ";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
template <typename T>
T* checked(T* created)
{
    if (!created)
        throw std::bad_alloc();
    return created;
}

const xmlChar* xstr(const char* s)
{
    return reinterpret_cast<const xmlChar*>(s);
}

bool isCopyable(xmlElementType type)
{
    switch (type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
        return true;
    default:
        return false;
    }
}

// The copy of a node is the node itself, moved out of the source document,
// which is discarded afterwards: what the destination receives is the same
// as a fresh copy, without allocating the whole tree a second time. Its
// children are taken off and moved one by one by the caller.
xmlNodePtr takeNodeAlone(xmlNodePtr node, xmlDocPtr dest)
{
    node->parent = nullptr;
    node->prev = node->next = nullptr;
    node->doc = dest;
    if (node->type == XML_ENTITY_REF_NODE) {
        // The entity's declaration stays with the source.
        node->children = node->last = nullptr;
        return node;
    }
    if (node->type != XML_ELEMENT_NODE)
        return node;
    node->children = node->last = nullptr;
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        attr->doc = dest;
        for (xmlNodePtr part = attr->children; part; part = part->next)
            part->doc = dest;
    }
    return node;
}

// The xml: prefix is bound by a declaration that the source document owns;
// names that use it are bound again in the destination.
void rebindXmlNamespace(xmlNodePtr element, xmlDocPtr source)
{
    if (!source->oldNs)
        return;
    if (element->ns == source->oldNs)
        element->ns = checked(xmlSearchNs(element->doc, element, xstr("xml")));
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        if (attr->ns == source->oldNs)
            attr->ns = checked(xmlSearchNs(element->doc, element, xstr("xml")));
    }
}

// Depth first in document order with an explicit stack, so no depth of
// document can exhaust the call stack. Each level's remaining source nodes
// form a chain that is freed if the copy stops part-way.
void copyTree(xmlDocPtr source, xmlDocPtr dest)
{
    for (xmlNodePtr node = source->children; node; node = node->next) {
        if (!isCopyable(node->type))
            throw EXMLDocError("Invalid node type");
    }
    struct Frame {
        xmlNodePtr next;        // next source node to copy at this level
        xmlNodePtr destParent;  // where its copy goes
    };
    std::vector<Frame> stack;
    stack.push_back({source->children, reinterpret_cast<xmlNodePtr>(dest)});
    source->children = source->last = nullptr;
    try {
        while (!stack.empty()) {
            Frame& frame = stack.back();
            xmlNodePtr node = frame.next;
            if (!node) {
                stack.pop_back();
                continue;
            }
            if (!isCopyable(node->type))
                throw EXMLDocError("Invalid node type");
            frame.next = node->next;
            xmlNodePtr destParent = frame.destParent;
            xmlNodePtr children = node->type == XML_ELEMENT_NODE ? node->children : nullptr;
            xmlNodePtr copy = takeNodeAlone(node, dest);
            appendChildIndented(destParent, copy, true, kIndentUnit);
            if (copy->type == XML_ELEMENT_NODE) {
                rebindXmlNamespace(copy, source);
                if (children)
                    stack.push_back({children, copy});
            }
        }
    } catch (...) {
        for (const Frame& frame : stack)
            xmlFreeNodeList(frame.next);
        throw;
    }
}

}  // namespace

std::string formatXmlByTree(std::string_view utf8Text)
{
    if (utf8Text.empty())
        return {};
    const std::unique_ptr<DocumentTree> formatted = formatToDocument(utf8Text);
    return serializeUtf8(*formatted, utf8Text.size() + utf8Text.size() / 4);
}

std::unique_ptr<DocumentTree> formatToDocument(std::string_view utf8Text)
{
    if (utf8Text.empty())
        return emptyDocumentTree();
    // The declaration with its encoding cut out, then the rest of the text as
    // it is: the text is not copied.
    const auto [cutFrom, cutTo] = declaredEncodingSpan(utf8Text);
    std::string head(utf8Text.substr(0, cutFrom));
    std::string_view rest = utf8Text.substr(cutTo);
    if (cutTo == 0)
        rest = utf8Text;
    if (head.starts_with(kUtf8Bom))
        head.erase(0, kUtf8Bom.size());
    else if (head.empty() && rest.starts_with(kUtf8Bom))
        rest.remove_prefix(kUtf8Bom.size());

    TreeOutcome parsed = parseUnicodeTree(head, rest, 0);
    if (!parsed.succeeded())
        throw EDOMParseError(parsed.record, true);
    xmlDocPtr source = parsed.tree->doc.get();

    std::unique_ptr<DocumentTree> formatted = emptyDocumentTree();
    xmlDocPtr destination = formatted->doc.get();
    // The moved nodes' names (and short texts) live in the source's
    // dictionary, so the destination must share it.
    libxml_private::shareDictionary(destination, source);
    const std::string version = declarationValue(source, DeclarationField::version);
    const std::string standalone = declarationValue(source, DeclarationField::standalone);
    const std::string encoding = declarationValue(source, DeclarationField::encoding);
    if (!version.empty())
        setDeclarationValue(destination, DeclarationField::version, version);
    if (!standalone.empty())
        setDeclarationValue(destination, DeclarationField::standalone, standalone);
    if (!encoding.empty())
        setDeclarationValue(destination, DeclarationField::encoding, encoding);

    // The source's own declaration is not copied; the destination has its own.
    xmlNodePtr first = source->children;
    if (first && first->next && first->name &&
        (xmlStrEqual(first->name, xstr("xml")) || xmlStrEqual(first->name, xstr("#xmldecl")))) {
        xmlUnlinkNode(first);
        xmlFreeNode(first);
    }
    copyTree(source, destination);
    return formatted;
}

std::string formatCommandByTree(std::string_view bytes, const std::string& encoding, bool indent)
{
    TXMLDocument doc;
    doc.setParseOptions(indent ? unsigned(poPreserveWhiteSpace) : 0u);
    TXMLDocumentOracles::activateWith(doc, formatToDocument(decodeXmlText(bytes)));
    doc.setEncoding(encoding);
    return doc.XML().joined();
}

}  // namespace quillon
