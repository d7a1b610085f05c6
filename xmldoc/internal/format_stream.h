#pragma once
// Format's core: the source parsed as the formatter parses it, each node
// written through the copy rules as the parse completes it.

#include "xmldoc/internal/node_writer.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_parser.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

struct FormatRun {
    StreamOutcome outcome;
    std::exception_ptr writeFailure;  // what writing raised; nothing was written after it
};

// The source (Unicode text) is parsed without parse options. What the source
// raises is raised first; then EDOMParseError when it does not parse and
// EXMLDocError "Invalid node type" for a document type declaration, which
// the copy refuses. `written` is called after each node.
FormatRun formatStream(TextSource& source, const SourceLine& sourceLine, NodeWriter& writer, bool indent,
                       std::function<void()> written);

// A value of the source's declaration; empty when it has none.
std::string declaredValue(const std::optional<std::string>& declaration, std::string_view name);

}  // namespace quillon
