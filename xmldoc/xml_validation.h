#pragma once
// The core of the Validate command: a validating parse of its own, then the
// editor text parsed again as Unicode, and the record of that parse. Both
// parses stream: neither keeps the document's tree.

#include "text/line_list.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_document.h"

namespace quillon {

struct ValidationOutcome {
    bool valid = false;       // the Unicode parse reported no error
    ParseErrorRecord record;  // the document's parse-error record afterwards
};

// The editor text as Unicode (UTF-8), read piece by piece; each call starts
// a fresh reading from the beginning. A text that cannot be read as Unicode
// makes the reading raise.
using UnicodeText = SourceFactory;

// Sets the document's XML text from the editor's lines and activates it with
// validation for this parse only: the document's ParseOptions are left as
// they were. A text that is not well-formed, or not valid against its
// document type declaration, or whose external DTD or entities would be
// needed (they are never read), raises EDOMParseError and leaves the
// document inactive. Otherwise the editor text, given as Unicode, is parsed
// again with the same options, and the outcome of that parse is returned;
// the document stays active (empty when that parse failed).
ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, const UnicodeText& editorText);

}  // namespace quillon
