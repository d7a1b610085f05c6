// A tree of the editor's lines.
#include "xmldoc/internal/tree_of_lines.h"

#include "xmldoc/internal/parse_run.h"
#include "xmldoc/internal/source_reader.h"
#include "xmldoc/xml_errors.h"

namespace quillon {

// Parses the lines into a tree that the caller owns. The head is built first because it decides
// the encoding handed to the parse, and the reader therefore keeps none of its own.
XmlDocPtr treeOfLines(const LineList& lines)
{
    const std::string head = headOfLines(lines);
    const LinesEncoding encoding = encodingOfLines(head);
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, {}};
    ParseRun run(0, lineOfLines(lines));
    XmlDocPtr doc = run.parse(reader, encoding.name, encoding.options, nullptr);
    if (!doc)
        throw EDOMParseError(run.firstError());
    return doc;
}

}  // namespace quillon
