// Parses XML text into a whole tree shaped for our document model.

#include "xmldoc/internal/tree_parse.h"

#include "xmldoc/internal/declaration_node.h"
#include "xmldoc/internal/internal_subset.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parse_run.h"
#include "xmldoc/internal/tree_edit.h"
#include "xmldoc/xml_text_decoder.h"
#include "xmldoc/xml_types.h"

namespace quillon {

namespace {

// The lines as the parser reads them when it detects their encoding itself.
class DecodedLines final : public TextSource {
public:
    explicit DecodedLines(const LineList& lines) : bytes_(lines), decoded_(bytes_) {}
    std::size_t read(char* buffer, std::size_t length) override { return decoded_.read(buffer, length); }
    bool canFail() const override { return true; }

private:
    LinesSource bytes_;
    DecodedSource decoded_;
};

// The tree of a parse that succeeded, as our document model has it.
TreeOutcome shapedTree(XmlDocPtr doc, unsigned parseOptions, std::string_view head, const SourceFactory& utf8Again)
{
    if (!(parseOptions & poPreserveWhiteSpace))
        removeWhiteSpaceText(doc.get());
    if (libxml_private::hadXmlDeclaration(doc.get()))
        insertDeclaration(doc.get(), parsedDeclarationText(doc.get(), head));
    TreeOutcome outcome;
    outcome.tree = std::make_unique<DocumentTree>();
    outcome.tree->doc = std::move(doc);
    // Only a text with a document type declaration is read again, and only
    // as far as its internal subset.
    if (outcome.tree->doc->intSubset)
        outcome.tree->internalSubset = internalSubsetText(utf8Again);
    return outcome;
}

}  // namespace

TreeOutcome parseXmlLines(const LineList& lines, unsigned parseOptions)
{
    ParseRun run(parseOptions, lineOfLines(lines));
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, nullptr};
    const std::string head = headOfLines(lines);
    // libxml2 detects the encoding of the bytes; the subset is read again
    // decoded the same way.
    const LinesEncoding encoding = encodingOfLines(head);
    XmlDocPtr doc = run.parse(reader, encoding.name, encoding.options, nullptr);
    if (!doc)
        return {nullptr, run.firstError()};
    return shapedTree(std::move(doc), parseOptions, head, [&lines] { return std::make_unique<DecodedLines>(lines); });
}

TreeOutcome parseXmlUnicode(TextSource& utf8, const SourceLine& sourceLine, const SourceFactory& again,
                            unsigned parseOptions)
{
    ParseRun run(parseOptions, sourceLine);
    std::string start;
    SourceReader reader{&utf8, &start, nullptr};
    XmlDocPtr doc = run.parse(reader, "UTF-8", XML_PARSE_IGNORE_ENC, nullptr);
    if (!doc)
        return {nullptr, run.firstError()};
    return shapedTree(std::move(doc), parseOptions, start, again);
}

}  // namespace quillon
