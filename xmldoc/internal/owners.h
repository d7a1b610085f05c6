#pragma once
// Owners for what libxml2 allocates: each freed by its own function when the
// owner goes, so no path through our code (exceptions included) leaks one.

#include <libxml/encoding.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace quillon {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// A node that belongs to no tree yet (or no longer).
struct XmlNodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using XmlNodePtr = std::unique_ptr<xmlNode, XmlNodeFree>;

struct XmlParserCtxtFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using XmlParserCtxtPtr = std::unique_ptr<xmlParserCtxt, XmlParserCtxtFree>;

struct XmlBufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
using XmlBufferPtr = std::unique_ptr<xmlBuffer, XmlBufferFree>;

// A string libxml2 made for us to free.
struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharFree>;

// A hash table whose entries belong to someone else.
struct XmlHashTableFree {
    void operator()(xmlHashTable* table) const { xmlHashFree(table, nullptr); }
};
using XmlHashTablePtr = std::unique_ptr<xmlHashTable, XmlHashTableFree>;

struct XmlEncodingHandlerClose {
    void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
};
using XmlEncodingHandlerPtr = std::unique_ptr<xmlCharEncodingHandler, XmlEncodingHandlerClose>;

// A document without any node, as activation with an empty XML text gives.
XmlDocPtr newEmptyDocument();

}  // namespace quillon
