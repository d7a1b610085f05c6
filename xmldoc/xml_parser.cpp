// Checks XML text with libxml2 without keeping its document.

#include "xmldoc/xml_parser.h"

#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parse_run.h"
#include "xmldoc/internal/streamed_parse.h"
#include "xmldoc/xml_types.h"
#include "text/work_progress.h"

#include <memory>

namespace quillon {

namespace {

// A parse that only checks builds no node; one that tells an observer frees
// every node once complete; with validation an element's children go when
// it ends.
Pruning pruningFor(const ParseRun& run, const NodeObserver* observer)
{
    if (run.validating())
        return Pruning::whenParentEnds;
    return observer ? Pruning::whenComplete : Pruning::nothingBuilt;
}

StreamOutcome streamed(ParseRun& run, SourceReader& reader, const char* encoding, int extraOptions,
                       std::string_view head, NodeObserver* observer)
{
    StreamOutcome outcome;
    ParseRun::Streaming streaming{pruningFor(run, observer), observer};
    XmlDocPtr doc = run.parse(reader, encoding, extraOptions, &streaming);
    outcome.hasElement = streaming.sawElement;
    outcome.problems = run.takeProblems();
    if (!doc) {
        outcome.record = run.firstError();
        return outcome;
    }
    outcome.succeeded = true;
    if (libxml_private::hadXmlDeclaration(doc.get()))
        outcome.declaration = parsedDeclarationText(doc.get(), reader.headOr(head));
    for (xmlNodePtr node = doc->children; node; node = node->next)
        outcome.hasDocumentType = outcome.hasDocumentType || node->type == XML_DTD_NODE;
    // What a validating parse kept (a large document's millions of IDs),
    // and what one stopped as it ended kept, is freed once the long work is
    // over, so the work and a stop end at once.
    if (WorkProgress* progress = currentWorkProgress(); progress && (run.validating() || progress->stopRequested())) {
        try {
            progress->freeAfterTheWork(std::shared_ptr<xmlDoc>(std::move(doc)));
        } catch (const std::bad_alloc&) {
            // Freed here and now, as ever.
        }
    }
    return outcome;
}

StreamOutcome streamedUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions,
                              NodeObserver* observer)
{
    ParseRun run(parseOptions, sourceLine);
    std::string start;
    SourceReader reader{&source, &start, nullptr};
    return streamed(run, reader, "UTF-8", XML_PARSE_IGNORE_ENC, {}, observer);
}

}  // namespace

StreamOutcome checkXmlLines(const LineList& lines, unsigned parseOptions)
{
    ParseRun run(parseOptions, lineOfLines(lines));
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, nullptr};
    const std::string head = headOfLines(lines);
    const LinesEncoding encoding = encodingOfLines(head);
    return streamed(run, reader, encoding.name, encoding.options, head, nullptr);
}

StreamOutcome checkXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions)
{
    return streamedUnicode(source, sourceLine, parseOptions, nullptr);
}

StreamOutcome streamXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions,
                               NodeObserver& observer)
{
    return streamedUnicode(source, sourceLine, parseOptions, &observer);
}

}  // namespace quillon
