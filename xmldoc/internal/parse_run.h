#pragma once
// One parse of a text by libxml2: its options, its context, its first error
// and its verdict. The tree parse and the streamed parse both run one.

#include "xmldoc/internal/owners.h"
#include "xmldoc/internal/parse_errors.h"
#include "xmldoc/internal/pruned_tree.h"
#include "xmldoc/internal/source_reader.h"

#include <string>
#include <string_view>

namespace quillon {

class ParseRun {
public:
    // parseOptions is a set of TParseOption.
    ParseRun(unsigned parseOptions, SourceLine sourceLine);

    // What a streamed parse sets up and finds.
    struct Streaming {
        Pruning pruning;
        NodeObserver* observer;
        bool sawElement = false;
    };

    // The document, or null with the first error recorded. What the source
    // raised is raised here, before any parse error. A streamed parse frees
    // the document's content as it goes.
    XmlDocPtr parse(SourceReader& reader, const char* encoding, int extraOptions, Streaming* streaming);

    const ParseErrorRecord& firstError() const { return errors_.first(); }
    ParseProblems takeProblems() { return errors_.takeProblems(); }
    bool validating() const;

private:
    unsigned parseOptions_;
    ParseErrors errors_;
};

// The attribute text of the declaration of a parsed document: as the text's
// head has it, or, for a text in UTF-16, UCS-4 or EBCDIC, rebuilt from what
// the parser read.
std::string parsedDeclarationText(xmlDocPtr doc, std::string_view head);

}  // namespace quillon
