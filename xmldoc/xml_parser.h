#pragma once
// Parses XML text into a libxml2 document shaped for our document model, or
// streams it through the parser without keeping the document.

#include "text/line_list.h"
#include "xmldoc/libxml_session.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_errors.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

class NodeObserver;

struct ParseOutcome {
    XmlDocPtr doc;            // null when the parse failed
    ParseErrorRecord record;  // errorCode 0 on success
    bool succeeded() const { return doc != nullptr; }
};

// Parses the lines' bytes, each line followed by CR LF, fed to libxml2 as they
// are read (the text is never joined). The encoding comes from a byte order
// mark or the declaration; lines declaring UTF-16 or UTF-32 are read as the
// UTF-8 they are. parseOptions is a set of TParseOption.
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

// What a parse that keeps no document found.
struct StreamOutcome {
    bool succeeded = false;
    ParseErrorRecord record;  // errorCode 0 on success
    // The attribute text of the XML declaration as the parsed tree holds it;
    // nothing when the text has no declaration.
    std::optional<std::string> declaration;
    bool hasElement = false;
    bool hasDocumentType = false;
};

// Parses the lines as parseXmlLines does, with the same outcome and the same
// first error, but frees each part of the tree as soon as the parse and the
// validation are done with it, so the document never stands whole in memory.
StreamOutcome checkXmlLines(const LineList& lines, unsigned parseOptions);

// A Unicode (UTF-8) text read from a source, streamed as checkXmlLines
// streams lines; parseXmlUnicode's outcome. `sourceLine` gives line N of the
// text for an error record; an exception the source raises (a text that
// cannot be decoded) is raised again once the parse is over, before any
// parse error, as the text's whole bytes are read first.
using SourceLine = std::function<std::string(int line)>;
StreamOutcome checkXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions);

// The same, telling the observer of every node of the document as it is
// complete, in document order (Format writes them out as they come).
StreamOutcome streamXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions,
                               NodeObserver& observer);

}  // namespace quillon
