#pragma once
// The core of the Validate command: a validating parse of its own, then the
// editor text parsed again as Unicode, and the record of that parse.

#include "editor/model/line_list.h"
#include "xmldoc/xml_document.h"

#include <string_view>

namespace quillon {

struct ValidationOutcome {
    bool valid = false;       // the Unicode parse reported no error
    ParseErrorRecord record;  // the document's parse-error record afterwards
};

// Sets the document's XML text from the editor's lines and activates it with
// validation for this parse only: the document's ParseOptions are left as
// they were. A text that is not well-formed, or not valid against its
// document type declaration, or whose external DTD or entities would be
// needed (they are never read), raises EDOMParseError and leaves the
// document inactive. Otherwise the editor text, given as Unicode (UTF-8),
// is parsed into the document with the same options, and the outcome of
// that parse is returned; the document stays active.
ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, std::string_view editorTextUtf8);

}  // namespace quillon
