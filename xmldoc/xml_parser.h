#pragma once
// Parses XML text into a libxml2 document shaped for our document model.

#include "text/line_list.h"
#include "xmldoc/libxml_session.h"
#include "xmldoc/xml_errors.h"

#include <string_view>

namespace quillon {

struct ParseOutcome {
    XmlDocPtr doc;            // null when the parse failed
    ParseErrorRecord record;  // errorCode 0 on success
    bool succeeded() const { return doc != nullptr; }
};

// Parses the lines' bytes, each line followed by CR LF, fed to libxml2 as they
// are read (the text is never joined). The encoding comes from a byte order
// mark or the declaration. parseOptions is a set of TParseOption.
//
// In the resulting tree the XML declaration, when the text has one, is the
// first top-level node (a processing instruction named xml); without
// poPreserveWhiteSpace every white-space-only text node is gone; with
// poValidateOnParse the document is valid against its document type
// declaration (a document without one is valid). External resources are
// never read; under validation, a document that names one fails with a
// reason that says so.
ParseOutcome parseXmlLines(const LineList& lines, unsigned parseOptions);

// The same for a text that is already Unicode (UTF-8): its declared encoding
// is ignored, and the record's source text is UTF-8.
ParseOutcome parseXmlUnicode(std::string_view utf8, unsigned parseOptions);

// The same for a text given as two pieces (the second read after the first),
// so a changed beginning needs no copy of the whole text.
ParseOutcome parseXmlUnicode(std::string_view head, std::string_view rest, unsigned parseOptions);

}  // namespace quillon
