#pragma once
// The core of the Validate command: a validating parse of its own, then the
// editor text parsed again as Unicode, and the record of that parse.

#include "text/line_list.h"
#include "xmldoc/xml_document.h"

#include <functional>
#include <string>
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

// The same, with the Unicode text made only when the second parse needs it:
// after a first parse that succeeded, and unless the lines are ASCII in an
// encoding that reads them as ASCII (the Unicode text is then the lines).
ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines,
                              const std::function<std::string()>& editorTextUtf8);

}  // namespace quillon
