#pragma once
// The SAX handler for CDATA sections: each section the parser reads becomes
// a node of its own, so a document written back keeps its sections as the
// text had them.

#include <libxml/tree.h>

namespace quillon {

// libxml2's own handler appends a section to a CDATA node just before it,
// which joins "<![CDATA[a]]><![CDATA[b]]>" into one section. The parse reads
// a whole section before it calls the handler, once per section.
void keepCdataSection(void* ctxt, const xmlChar* value, int length);

}  // namespace quillon
