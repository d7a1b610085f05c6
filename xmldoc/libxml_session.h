#pragma once
// Keeps libxml2 quiet and offline while our code calls it.

#include <libxml/tree.h>

#include <memory>

namespace quillon {

// While one exists, libxml2's messages go nowhere (never to stderr); our
// parser collects the ones it needs through its own context. The first one
// also installs, for the whole program, an external entity loader that
// refuses every external resource, so nothing is ever read from disk or the
// network on behalf of a document.
class LibxmlSession {
public:
    LibxmlSession();
    ~LibxmlSession();
    LibxmlSession(const LibxmlSession&) = delete;
    LibxmlSession& operator=(const LibxmlSession&) = delete;

private:
    void* oldGenericContext_;
    xmlGenericErrorFunc oldGeneric_;
    void* oldStructuredContext_;
    xmlStructuredErrorFunc oldStructured_;
};

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// A document without any node, as activation with an empty XML text gives.
XmlDocPtr newEmptyDocument();

}  // namespace quillon
