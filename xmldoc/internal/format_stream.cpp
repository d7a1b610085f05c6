// Format's core: the source parsed and written through the copy rules.

#include "xmldoc/internal/format_stream.h"

#include "xmldoc/internal/format_writer.h"
#include "xmldoc/internal/streamed_parse.h"
#include "xmldoc/xml_declaration.h"

namespace quillon {

FormatRun formatStream(TextSource& source, const SourceLine& sourceLine, NodeWriter& writer, bool indent,
                       std::function<void()> written)
{
    FormatWriter copy(writer, indent, std::move(written));
    // The initialisers run left to right, so failure() is read only once the parse has ended and
    // holds what any callback raised.
    FormatRun run{streamXmlUnicode(source, sourceLine, 0, copy), copy.failure()};
    // A failed parse is reported ahead of a document type; a write failure is not thrown here but
    // handed back in the run for the caller.
    if (!run.outcome.succeeded)
        throw EDOMParseError(run.outcome.record, true);
    if (run.outcome.hasDocumentType)
        throw EXMLDocError("Invalid node type");
    return run;
}

std::string declaredValue(const std::optional<std::string>& declaration, std::string_view name)
{
    return declaration ? declarationValue(*declaration, name) : std::string();
}

}  // namespace quillon
