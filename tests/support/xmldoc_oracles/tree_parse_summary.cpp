// What the parse that keeps the whole tree found.

#include "tests/support/xmldoc_oracles/tree_parse_summary.h"

#include "tests/support/xmldoc_oracles/unicode_tree_parse.h"
#include "xmldoc/internal/declaration_node.h"
#include "xmldoc/internal/parse_run.h"
#include "xmldoc/internal/tree_parse.h"

namespace quillon {

namespace {

// On failure only `succeeded` and the record are filled in, so the tree is read only after a parse
// that succeeded. `problems` stays empty here; a caller that wants it fills it in.
TreeParseSummary summaryOf(const TreeOutcome& outcome)
{
    TreeParseSummary summary;
    summary.succeeded = outcome.succeeded();
    summary.record = outcome.record;
    if (!summary.succeeded)
        return summary;
    xmlDocPtr doc = outcome.tree->doc.get();
    if (declarationNode(doc))
        summary.declaration = declarationText(doc);
    // The root element and a document type declaration are both direct children of the document,
    // so walking the siblings is enough and no descent is needed.
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        summary.hasElement = summary.hasElement || node->type == XML_ELEMENT_NODE;
        summary.hasDocumentType = summary.hasDocumentType || node->type == XML_DTD_NODE;
    }
    return summary;
}

}  // namespace

TreeParseSummary treeParseOfLines(const LineList& lines, unsigned parseOptions)
{
    TreeParseSummary summary = summaryOf(parseXmlLines(lines, parseOptions));
    // This parses the same lines a second time, with the same options, because the outcome
    // summarised above is not asked for its list of errors.
    summary.problems = treeParseProblemsOfLines(lines, parseOptions);
    return summary;
}

ParseProblems treeParseProblemsOfLines(const LineList& lines, unsigned parseOptions)
{
    ParseRun run(parseOptions, lineOfLines(lines));
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, nullptr};
    const LinesEncoding encoding = encodingOfLines(headOfLines(lines));
    // The encoding name and its options are both worked out from the head of the lines before the
    // source is read.
    run.parse(reader, encoding.name, encoding.options, nullptr);
    return run.takeProblems();
}

TreeParseSummary treeParseOfUnicode(std::string_view utf8Text, unsigned parseOptions)
{
    return summaryOf(parseUnicodeTree(utf8Text, {}, parseOptions));
}

}  // namespace quillon
