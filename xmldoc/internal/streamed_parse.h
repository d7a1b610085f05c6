#pragma once
// The parse that frees its tree as it goes, telling an observer of each node
// as it is complete (Format writes them out as they come).

#include "xmldoc/internal/pruned_tree.h"
#include "xmldoc/xml_parser.h"

namespace quillon {

// checkXmlUnicode's parse, telling the observer of every node of the
// document as it is complete, in document order.
StreamOutcome streamXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions,
                               NodeObserver& observer);

}  // namespace quillon
