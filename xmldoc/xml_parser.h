#pragma once
// Checks XML text with libxml2 without keeping its document: the outcome
// and first error of a parse, and what the parse found that the document
// object needs without a tree.

#include "text/line_list.h"
#include "xmldoc/parse_problems.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_errors.h"

#include <functional>
#include <optional>
#include <string>

namespace quillon {

// Line N (counted from 1) of the text a parse read, for its error record.
using SourceLine = std::function<std::string(int line)>;

// What a parse that keeps no document found.
struct StreamOutcome {
    bool succeeded = false;
    ParseErrorRecord record;  // errorCode 0 on success
    // The attribute text of the XML declaration as the parsed tree holds it;
    // nothing when the text has no declaration.
    std::optional<std::string> declaration;
    bool hasElement = false;
    bool hasDocumentType = false;
    // With poValidateOnParse: every error the parse reported (see ParseErrors).
    ParseProblems problems;
};

// Parses the lines' bytes, each line followed by CR LF, fed to libxml2 as they
// are read (the text is never joined), and frees each part of the tree as
// soon as the parse and the validation are done with it, so the document
// never stands whole in memory. The outcome and the first error are those of
// the parse that keeps the tree (the document object's, when it is read).
// The encoding comes from a byte order mark or the declaration. parseOptions
// is a set of TParseOption: without poPreserveWhiteSpace white-space-only
// text is dropped; with poValidateOnParse the document must be valid against
// its document type declaration (a document without one is valid). External
// resources are never read; under validation, a document that names one
// fails with a reason that says so.
StreamOutcome checkXmlLines(const LineList& lines, unsigned parseOptions);

// A Unicode (UTF-8) text read from a source, streamed as checkXmlLines
// streams lines; its declared encoding is ignored, and the record's source
// text is UTF-8. `sourceLine` gives line N of the text for an error record;
// an exception the source raises (a text that cannot be decoded) is raised
// again once the parse is over, before any parse error, as the text's whole
// bytes are read first.
StreamOutcome checkXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions);

}  // namespace quillon
