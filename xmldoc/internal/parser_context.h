#pragma once
// One parse's libxml2 context, owned for the parse, and what our callbacks
// find through it: its errors and, in a streamed parse, the tree builder.
// Every parse in the program goes through one, so whatever libxml2 hands a
// callback as its context leads back here, on whichever thread it runs.

#include "xmldoc/internal/owners.h"

#include <libxml/parser.h>

namespace quillon {

class ParseErrors;
class PrunedTreeBuilder;

class ParserContext {
public:
    // Raises std::logic_error when no LibxmlSession exists (libxml2's
    // defaults would read external files and print to stderr).
    explicit ParserContext(ParseErrors& errors);
    ~ParserContext();
    ParserContext(const ParserContext&) = delete;
    ParserContext& operator=(const ParserContext&) = delete;

    xmlParserCtxtPtr get() const { return ctxt_.get(); }
    ParseErrors& errors() const { return errors_; }

    // The builder that has taken over the content callbacks, if any.
    PrunedTreeBuilder* treeBuilder() const { return builder_; }
    void setTreeBuilder(PrunedTreeBuilder* builder) { builder_ = builder; }

    // Ours for a context that libxml2 hands a callback: this parse's own, or
    // one it made for an entity's content, which carries ours along. Null
    // for none.
    static ParserContext* of(void* ctxt);

    // Reads the document from the callback; the thread's error handler
    // collects into this parse's errors meanwhile. Null when libxml2 made no
    // document.
    XmlDocPtr read(xmlInputReadCallback readCallback, void* readContext, const char* encoding, int options);

private:
    XmlParserCtxtPtr ctxt_;
    ParseErrors& errors_;
    PrunedTreeBuilder* builder_ = nullptr;
};

}  // namespace quillon
