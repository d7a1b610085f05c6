// How libxml2 loads what a document names outside itself.

#include "xmldoc/internal/external_refusal.h"

#include "xmldoc/internal/parse_errors.h"
#include "xmldoc/internal/parser_context.h"

#include <libxml/parserInternals.h>

namespace quillon {

namespace {

// Nothing outside the document is ever opened, whatever it names.
xmlParserInputPtr refuseExternalResource(const char* url, const char* publicId, xmlParserCtxtPtr ctxt)
{
    if (ParserContext* context = ParserContext::of(ctxt))
        context->errors().externalResourceRefused(url, publicId, ctxt);
    return nullptr;
}

}  // namespace

void installExternalResourcePolicy()
{
    xmlSetExternalEntityLoader(refuseExternalResource);
}

}  // namespace quillon
