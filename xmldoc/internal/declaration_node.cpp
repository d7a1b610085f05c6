// The XML declaration of a parsed document, kept as its first top-level node.

#include "xmldoc/internal/declaration_node.h"

#include "xmldoc/internal/owners.h"
#include "xmldoc/internal/tree_edit.h"

#include <cstring>
#include <new>

namespace quillon {

namespace {

// Reads and edits the declaration through the attribute text of one node at the head of the
// document's children. Lookups find that node first and parse its text on each call, so nothing is
// cached; a change reads the current fields, rebuilds the whole text and stores it in the old node
// or a new one.
std::string currentValue(xmlNodePtr decl, DeclarationField field)
{
    if (!decl || !decl->content)
        return {};
    return declarationValue(reinterpret_cast<const char*>(decl->content), declarationFieldName(field));
}

}  // namespace

xmlNodePtr declarationNode(xmlDocPtr doc)
{
    xmlNodePtr first = doc ? doc->children : nullptr;
    if (first && first->type == XML_PI_NODE && first->name &&
        std::strcmp(reinterpret_cast<const char*>(first->name), "xml") == 0)
        return first;
    return nullptr;
}

std::string declarationText(xmlDocPtr doc)
{
    xmlNodePtr decl = declarationNode(doc);
    return decl && decl->content ? std::string(reinterpret_cast<const char*>(decl->content)) : std::string();
}

std::string declarationValue(xmlDocPtr doc, DeclarationField field)
{
    return currentValue(declarationNode(doc), field);
}

void setDeclarationValue(xmlDocPtr doc, DeclarationField field, std::string_view value)
{
    xmlNodePtr decl = declarationNode(doc);
    const auto valueOf = [&](DeclarationField which) {
        return which == field ? std::string(value) : currentValue(decl, which);
    };
    std::string version = valueOf(DeclarationField::version);
    // Setting the encoding in a document without a declaration gives version "1.0"; an empty
    // version passed in by the caller stays empty.
    if (field != DeclarationField::version && version.empty())
        version = "1.0";
    const std::string text =
        buildDeclarationText(version, valueOf(DeclarationField::encoding), valueOf(DeclarationField::standalone));
    // The values were copied into the new text beforehand, so replacing the node's old content
    // cannot disturb them.
    if (decl)
        xmlNodeSetContentLen(decl, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    else
        insertDeclaration(doc, text);
}

void insertDeclaration(xmlDocPtr doc, std::string_view attributeText)
{
    // libxml2 needs a terminated string, which a string_view does not promise.
    const std::string data(attributeText);
    XmlNodePtr decl(
        xmlNewDocPI(doc, reinterpret_cast<const xmlChar*>("xml"), reinterpret_cast<const xmlChar*>(data.c_str())));
    if (!decl)
        throw std::bad_alloc();
    // Until this release the owner frees the node; afterwards it belongs to the document's tree.
    linkFirstChild(reinterpret_cast<xmlNodePtr>(doc), decl.release());
}

}  // namespace quillon
