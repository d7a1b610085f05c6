#pragma once
// Owners for what libxml2 allocates: each freed by its own function when the
// owner goes, so no path through our code (exceptions included) leaks one.

#include <libxml/encoding.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace quillon {

// Frees through `free`, libxml2's function for that kind of object.
template <auto free>
struct FreedBy {
    template <typename T>
    void operator()(T* object) const
    {
        free(object);
    }
};

using XmlDocPtr = std::unique_ptr<xmlDoc, FreedBy<xmlFreeDoc>>;
// A node that belongs to no tree yet (or no longer).
using XmlNodePtr = std::unique_ptr<xmlNode, FreedBy<xmlFreeNode>>;
using XmlParserCtxtPtr = std::unique_ptr<xmlParserCtxt, FreedBy<xmlFreeParserCtxt>>;
using XmlBufferPtr = std::unique_ptr<xmlBuffer, FreedBy<xmlBufferFree>>;
using XmlEncodingHandlerPtr = std::unique_ptr<xmlCharEncodingHandler, FreedBy<xmlCharEncCloseFunc>>;

// A string libxml2 made for us to free (xmlFree is a variable, not a function).
struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharFree>;

// A hash table whose entries belong to someone else.
struct XmlHashTableFree {
    void operator()(xmlHashTable* table) const { xmlHashFree(table, nullptr); }
};
using XmlHashTablePtr = std::unique_ptr<xmlHashTable, XmlHashTableFree>;

// A document without any node, as activation with an empty XML text gives.
XmlDocPtr newEmptyDocument();

}  // namespace quillon
