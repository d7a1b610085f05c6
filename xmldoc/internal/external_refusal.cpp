// How libxml2 loads what a document names outside itself.

#include "xmldoc/internal/external_refusal.h"

#include "xmldoc/internal/external_resolver.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parse_errors.h"
#include "xmldoc/internal/parser_context.h"

#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>

#include <cstring>

namespace quillon {

namespace {

// A validating parse reads its DTD and the DTD's parameter entities, and a
// schema what it includes, where the rules allow (external_reads.h);
// anything else, and every general entity, is refused and the parse told.
xmlParserInputPtr loadExternalResource(const char* url, const char* publicId, xmlParserCtxtPtr ctxt)
{
    ParserContext* context = ParserContext::of(ctxt);
    ExternalResolver* resolver = ExternalResolver::current();
    const bool dtdOfValidation =
        context && ctxt && libxml_private::validates(ctxt) && libxml_private::subsetBeingRead(ctxt) != 0;
    if (resolver && (dtdOfValidation || resolver->readingSchema())) {
        if (const std::optional<std::string> file = resolver->resolve(url, publicId)) {
            if (xmlParserInputPtr input = xmlNewInputFromFile(ctxt, file->c_str()))
                return input;
        }
    }
    if (context)
        context->errors().externalResourceRefused(url, publicId, ctxt);
    return nullptr;
}

// libxml2's own input callbacks would fetch http: and ftp: addresses (a
// catalogue's nextCatalog, a name a document gives): only local files are
// opened, so nothing ever touches the network.
int isLocalFile(const char* name)
{
    if (!name)
        return 0;
    if (std::strncmp(name, "file:", 5) == 0)
        return 1;
    const char* colon = std::strchr(name, ':');
    const char* slash = std::strchr(name, '/');
    return colon == nullptr || (slash != nullptr && slash < colon);
}

}  // namespace

void installExternalResourcePolicy()
{
    xmlSetExternalEntityLoader(loadExternalResource);
    xmlCleanupInputCallbacks();
    xmlRegisterInputCallbacks(isLocalFile, xmlFileOpen, xmlFileRead, xmlFileClose);
}

}  // namespace quillon
