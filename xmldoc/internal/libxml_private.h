#pragma once
// Every field of libxml2's structures that our code reads or writes outside
// the documented tree, SAX and error interfaces, each behind one accessor
// with a static check of its type and a note on why we need it. Nothing
// else in the code touches these fields; a libxml2 that moves or retypes one
// fails here, at compile time.

#include "xmldoc/internal/libxml_version.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <type_traits>

namespace quillon::libxml_private {

// --- The parser context -----------------------------------------------------------

// _private: our per-parse hooks (error collection, refusals, the pruning tree
// builder), found from every callback that is handed the context. libxml2
// copies it into the contexts it makes for an entity's content.
static_assert(std::is_same_v<decltype(xmlParserCtxt::_private), void*>);
inline void* hooks(xmlParserCtxtPtr ctxt)
{
    return ctxt->_private;
}
inline void setHooks(xmlParserCtxtPtr ctxt, void* hooks)
{
    ctxt->_private = hooks;
}

// sax: the handler table of this context alone (xmlNewParserCtxt gives each
// context its own), whose content and error callbacks we replace.
static_assert(std::is_same_v<decltype(xmlParserCtxt::sax), xmlSAXHandler*>);
inline xmlSAXHandler& saxHandler(xmlParserCtxtPtr ctxt)
{
    return *ctxt->sax;
}

// node and myDoc: where the tree builder is adding, which our content
// handlers look at around libxml2's own.
static_assert(std::is_same_v<decltype(xmlParserCtxt::node), xmlNodePtr>);
static_assert(std::is_same_v<decltype(xmlParserCtxt::myDoc), xmlDocPtr>);
inline xmlNodePtr openElement(xmlParserCtxtPtr ctxt)
{
    return ctxt->node;
}
inline xmlDocPtr documentBeingBuilt(xmlParserCtxtPtr ctxt)
{
    return ctxt->myDoc;
}

// inSubset: 1 inside the internal subset, 2 inside the external one; names
// what a refused external resource was, and keeps comments of the subset out
// of the document's content.
static_assert(std::is_same_v<decltype(xmlParserCtxt::inSubset), int>);
inline int subsetBeingRead(xmlParserCtxtPtr ctxt)
{
    return ctxt->inSubset;
}

// validate: whether this parse validates, which decides what the pruning tree
// builder must keep for the validator.
static_assert(std::is_same_v<decltype(xmlParserCtxt::validate), int>);
inline bool validates(xmlParserCtxtPtr ctxt)
{
    return ctxt->validate != 0;
}

// wellFormed, nsWellFormed, valid, errNo: the verdict of a parse. libxml2
// returns a document for some parses that failed (out of memory, namespace
// errors, validity errors), so the verdict is read from the context.
static_assert(std::is_same_v<decltype(xmlParserCtxt::wellFormed), int>);
static_assert(std::is_same_v<decltype(xmlParserCtxt::nsWellFormed), int>);
static_assert(std::is_same_v<decltype(xmlParserCtxt::valid), int>);
static_assert(std::is_same_v<decltype(xmlParserCtxt::errNo), int>);
struct ParseVerdict {
    bool wellFormed;
    bool namespacesWellFormed;
    bool valid;
    int errorNumber;
};
inline ParseVerdict verdict(xmlParserCtxtPtr ctxt)
{
    return {ctxt->wellFormed != 0, ctxt->nsWellFormed != 0, ctxt->valid != 0, ctxt->errNo};
}
// Our own content handler ran out of memory: the parse stops and fails as
// libxml2's own handlers make it fail then.
inline void failOutOfMemory(xmlParserCtxtPtr ctxt)
{
    xmlStopParser(ctxt);
    ctxt->wellFormed = 0;
    ctxt->errNo = XML_ERR_NO_MEMORY;
}

// inputNr, inputTab and the input's line and col: an error inside an entity's
// text is reported where the document refers to the entity, which is where
// the document's own input (the first) stands.
static_assert(std::is_same_v<decltype(xmlParserCtxt::inputNr), int>);
static_assert(std::is_same_v<decltype(xmlParserCtxt::inputTab), xmlParserInputPtr*>);
static_assert(std::is_same_v<decltype(xmlParserInput::line), int>);
static_assert(std::is_same_v<decltype(xmlParserInput::col), int>);
inline int openInputs(xmlParserCtxtPtr ctxt)
{
    return ctxt->inputTab ? ctxt->inputNr : 0;
}
struct InputPosition {
    int line;
    int column;
};
// Requires openInputs(ctxt) >= 1.
inline InputPosition documentInputPosition(xmlParserCtxtPtr ctxt)
{
    return {ctxt->inputTab[0]->line, ctxt->inputTab[0]->col};
}

// --- The document -------------------------------------------------------------------

// standalone: -1 when the text had no XML declaration, which is how we know
// to keep one as the first node.
static_assert(std::is_same_v<decltype(xmlDoc::standalone), int>);
inline bool hadXmlDeclaration(xmlDocPtr doc)
{
    return doc->standalone != -1;
}
inline const char* standaloneText(xmlDocPtr doc)
{
    return doc->standalone == 1 ? "yes" : doc->standalone == 0 ? "no" : "";
}

// standalone, as the declaration set it: libxml2 then checks more of an
// element with element content (no white space in it) than its model.
inline bool declaredStandalone(xmlDocPtr doc)
{
    return doc->standalone == 1;
}

// ids: the table of IDs, which a parse that frees finished elements keeps
// without their attributes, and moves into a larger table as it fills.
static_assert(std::is_same_v<decltype(xmlDoc::ids), void*>);
inline xmlHashTablePtr idTable(xmlDocPtr doc)
{
    return static_cast<xmlHashTablePtr>(doc->ids);
}
inline void replaceIdTable(xmlDocPtr doc, xmlHashTablePtr table)
{
    doc->ids = table;
}

// dict: the dictionary that holds the document's names; a table or a node
// that outlives its element must not point into it unawares.
static_assert(std::is_same_v<decltype(xmlDoc::dict), xmlDictPtr>);
inline xmlDictPtr dictionary(xmlDocPtr doc)
{
    return doc ? doc->dict : nullptr;
}
// A document whose nodes were moved over from `source` shares its dictionary.
inline void shareDictionary(xmlDocPtr doc, xmlDocPtr source)
{
    if (source->dict && !doc->dict) {
        doc->dict = source->dict;
        xmlDictReference(source->dict);
    }
}

// xmlID::attr: the attribute that holds an ID; cleared when the attribute is
// freed while its ID stays (as libxml2's own streaming reader does).
static_assert(std::is_same_v<decltype(xmlID::attr), xmlAttrPtr>);
inline xmlAttrPtr idAttribute(xmlIDPtr id)
{
    return id->attr;
}
inline void forgetIdAttribute(xmlIDPtr id)
{
    id->attr = nullptr;
}

// xmlID::value: a copy of the value the table holds the ID under, its key.
// Nothing reads it once the ID is in the table (a lookup finds the ID by its
// key, a check of an IDREF asks only whether it is there), so an ID whose
// attribute is gone frees it, as libxml2 frees it with the ID.
static_assert(std::is_same_v<decltype(xmlID::value), const xmlChar*>);
static_assert(std::is_same_v<decltype(xmlID::doc), xmlDocPtr>);
inline void forgetIdValue(xmlIDPtr id)
{
    xmlDictPtr dict = id->doc ? id->doc->dict : nullptr;
    if (id->value && (!dict || xmlDictOwns(dict, id->value) == 0))
        xmlFree(const_cast<xmlChar*>(id->value));
    id->value = nullptr;
}

// Freeing an ID attribute removes its ID unless its type says otherwise; a
// libxml2 that links the attribute to its ID (a member named id) removes it
// by that link, which the streamed parse does not undo.
template <typename Attr>
concept LinksAttributeToId = requires(Attr attr)
{
    attr.id;
};
static_assert(!LinksAttributeToId<xmlAttr>,
              "xmlAttr::id changes what freeing an ID attribute does; see pruned_tree.cpp");

// --- Declarations -------------------------------------------------------------------

// xmlElement::contModel: the compiled content model libxml2 checks an
// element's children with, built the first time it checks an element of that
// name. The validating streamed parse builds it ahead, and while libxml2
// checks an element whose children that parse has checked itself, puts a
// stand-in in its place that gives the same verdict.
static_assert(std::is_same_v<decltype(xmlElement::contModel), xmlRegexpPtr>);
inline xmlRegexpPtr contentModel(xmlElementPtr declaration)
{
    return declaration->contModel;
}
inline void setContentModel(xmlElementPtr declaration, xmlRegexpPtr model)
{
    declaration->contModel = model;
}

// --- Nodes --------------------------------------------------------------------------

// xmlAttr::atype: the attribute's declared type (ID, IDREF...), read to find
// IDs and references, and set to CDATA so that freeing an attribute whose ID
// must stay does not remove it.
static_assert(std::is_same_v<decltype(xmlAttr::atype), xmlAttributeType>);
inline xmlAttributeType attributeType(xmlAttrPtr attr)
{
    return attr->atype;
}
inline void treatAsPlainAttribute(xmlAttrPtr attr)
{
    attr->atype = XML_ATTRIBUTE_CDATA;
}

// xmlNode::line: an element's line (65535 when beyond), which an error about
// its IDREF attributes names; a stand-in element gets the line of the one it
// stands for.
static_assert(std::is_same_v<decltype(xmlNode::line), unsigned short>);
inline unsigned short storedLine(xmlNodePtr node)
{
    return node->line;
}
inline void setStoredLine(xmlNodePtr node, unsigned short line)
{
    node->line = line;
}

// xmlNode::extra: one bit of it marks an element whose children the streamed
// parse has freed; nothing of libxml2 reads it during a parse.
static_assert(std::is_same_v<decltype(xmlNode::extra), unsigned short>);
constexpr unsigned short kChildrenReleased = 0x4000;
inline void markChildrenReleased(xmlNodePtr element)
{
    element->extra |= kChildrenReleased;
}
inline bool childrenWereReleased(xmlNodePtr element)
{
    return (element->extra & kChildrenReleased) != 0;
}

// xmlNode::name of a text node: libxml2's xmlStringTextNoenc marks text that
// is written as it stands, not escaped (the indentation we add, whose CR LF
// must not become a character reference).
static_assert(std::is_same_v<decltype(xmlNode::name), const xmlChar*>);
inline void markWrittenAsIs(xmlNodePtr text)
{
    text->name = xmlStringTextNoenc;
}
inline bool isWrittenAsIs(xmlNodePtr text)
{
    return text->name == xmlStringTextNoenc;
}

}  // namespace quillon::libxml_private
