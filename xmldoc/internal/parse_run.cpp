// One parse of a text by libxml2.

#include "xmldoc/internal/parse_run.h"

#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parser_context.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_types.h"

#include <optional>

namespace quillon {

ParseRun::ParseRun(unsigned parseOptions, SourceLine sourceLine)
    : parseOptions_(parseOptions), errors_(parseOptions & poValidateOnParse, std::move(sourceLine))
{
}

bool ParseRun::validating() const
{
    return parseOptions_ & poValidateOnParse;
}

XmlDocPtr ParseRun::parse(SourceReader& reader, const char* encoding, int extraOptions, Streaming* streaming)
{
    int options = XML_PARSE_NONET | extraOptions;
    if (validating())
        options |= XML_PARSE_DTDVALID;
    // A streamed parse keeps no names: without a dictionary of its own,
    // the one libxml2 keeps every short text and attribute value in
    // (each ID among them) grows with the document, and its lookups
    // slow down as it fills.
    if (streaming)
        options |= XML_PARSE_NODICT;
    // XML_PARSE_NOBLANKS is not used: its heuristics also drop blanks
    // before a line break inside text that is not white space only.
    // removeWhiteSpaceText removes exactly the white-space-only nodes.
    XmlDocPtr doc;
    bool failed = true;
    {
        ParserContext context(errors_);
        std::optional<PrunedTreeBuilder> builder;
        if (streaming)
            builder.emplace(context, streaming->pruning, streaming->observer);
        doc = context.read(&SourceReader::read, &reader, encoding, options);
        const libxml_private::ParseVerdict verdict = libxml_private::verdict(context.get());
        // libxml2 keeps its validity verdict, IDREF checks included, in
        // the context, which a document without a DTD also clears.
        const bool invalid = validating() && doc && doc->intSubset && !verdict.valid;
        const bool outOfMemory = verdict.errorNumber == XML_ERR_NO_MEMORY;
        failed = !doc || !verdict.wellFormed || !verdict.namespacesWellFormed || errors_.hasError() || invalid ||
                 outOfMemory;
        errors_.settle(failed, outOfMemory, invalid, verdict.errorNumber);
        if (streaming)
            streaming->sawElement = builder->sawElement();
    }
    if (failed)
        reader.readToEnd();
    if (reader.failure)
        std::rethrow_exception(reader.failure);
    if (failed)
        doc.reset();
    return doc;
}

std::string parsedDeclarationText(xmlDocPtr doc, std::string_view head)
{
    if (auto text = leadingDeclarationText(head))
        return *text;
    const auto str = [](const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; };
    return buildDeclarationText(str(doc->version), str(doc->encoding), libxml_private::standaloneText(doc));
}

}  // namespace quillon
