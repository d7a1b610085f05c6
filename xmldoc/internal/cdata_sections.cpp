// The SAX handler that keeps each CDATA section a node of its own.

#include "xmldoc/internal/cdata_sections.h"

#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/tree_edit.h"

namespace quillon {

void keepCdataSection(void* ctx, const xmlChar* value, int length)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr parent = ctxt ? libxml_private::openElement(ctxt) : nullptr;
    if (!parent)
        return;
    xmlNodePtr section = xmlNewCDataBlock(libxml_private::documentBeingBuilt(ctxt), value, length);
    if (!section) {
        libxml_private::failOutOfMemory(ctxt);
        return;
    }
    linkLastChild(parent, section);
}

}  // namespace quillon
