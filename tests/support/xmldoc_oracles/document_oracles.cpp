// The document object's tree, reached for tests and fuzz targets.

#include "tests/support/xmldoc_oracles/document_oracles.h"

#include "tests/support/xmldoc_oracles/unicode_tree_parse.h"
#include "xmldoc/internal/document_tree.h"
#include "xmldoc/internal/tree_edit.h"
#include "xmldoc/internal/xml_serializer.h"

namespace quillon {

bool TXMLDocumentOracles::loadFromUnicode(TXMLDocument& doc, std::string_view utf8Text)
{
    doc.requireActive();
    // The old content goes first: the new tree reuses its memory, and the
    // two never need room at the same time.
    doc.tree_ = emptyDocumentTree();
    ++doc.generation_;
    TreeOutcome outcome = parseUnicodeTree(utf8Text, {}, doc.lastParseOptions_);
    doc.parseError_ = outcome.record;
    const bool succeeded = outcome.succeeded();
    doc.adopt(succeeded ? std::move(outcome.tree) : emptyDocumentTree());
    // The XML text was not what was parsed.
    doc.textMark_ = TXMLDocument::kNoMatch;
    return succeeded;
}

std::string TXMLDocumentOracles::serializedUnicode(TXMLDocument& doc)
{
    if (!doc.active_ || !doc.activeTree().doc->children)
        return {};
    return serializeUtf8(*doc.tree_);
}

void TXMLDocumentOracles::activateWith(TXMLDocument& doc, std::unique_ptr<DocumentTree> tree)
{
    doc.deactivate();
    if (!(doc.parseOptions_ & poPreserveWhiteSpace))
        removeWhiteSpaceText(tree->doc.get());
    doc.adopt(std::move(tree));
    doc.parseError_ = {};
    doc.lastParseOptions_ = doc.parseOptions_;
    doc.textMark_ = TXMLDocument::kNoMatch;
}

}  // namespace quillon
