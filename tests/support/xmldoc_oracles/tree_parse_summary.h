#pragma once
// What the parse that keeps the whole tree found, told without its tree: the
// reference the streamed parse is checked against.

#include "text/line_list.h"
#include "xmldoc/parse_problems.h"
#include "xmldoc/xml_errors.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

struct TreeParseSummary {
    bool succeeded = false;
    ParseErrorRecord record;
    // The attribute text of the declaration node the tree holds; nothing
    // when it holds none.
    std::optional<std::string> declaration;
    bool hasElement = false;
    bool hasDocumentType = false;
    // With poValidateOnParse: every error of the parse, listed as Validate
    // lists them (from a second parse of the lines that keeps the tree).
    ParseProblems problems;
};

// The document object's parse of the lines' bytes into a tree.
TreeParseSummary treeParseOfLines(const LineList& lines, unsigned parseOptions);

// Every error a parse of the lines that keeps the whole tree lists.
ParseProblems treeParseProblemsOfLines(const LineList& lines, unsigned parseOptions);

// The same for a text that is already Unicode (its declared encoding ignored).
TreeParseSummary treeParseOfUnicode(std::string_view utf8Text, unsigned parseOptions);

}  // namespace quillon
