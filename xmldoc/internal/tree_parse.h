#pragma once
// Parses XML text into a whole tree shaped for our document model.

#include "text/line_list.h"
#include "xmldoc/internal/document_tree.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_errors.h"
#include "xmldoc/xml_parser.h"

#include <memory>

namespace quillon {

struct TreeOutcome {
    std::unique_ptr<DocumentTree> tree;  // null when the parse failed
    ParseErrorRecord record;             // errorCode 0 on success
    bool succeeded() const { return tree != nullptr; }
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
// declaration (a document without one is valid); each CDATA section is a
// node of its own; the internal subset's text is kept beside the tree.
// External resources are never read; under validation, a document that
// names one fails with a reason that says so.
TreeOutcome parseXmlLines(const LineList& lines, unsigned parseOptions);

// The same for a text that is already Unicode (UTF-8): its declared encoding
// is ignored, and the record's source text is UTF-8. `again` reads the same
// text anew from its start.
TreeOutcome parseXmlUnicode(TextSource& utf8, const SourceLine& sourceLine, const SourceFactory& again,
                            unsigned parseOptions);

}  // namespace quillon
