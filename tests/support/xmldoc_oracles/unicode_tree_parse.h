#pragma once
// A Unicode text given in one or two pieces parsed into a whole tree, as the
// program parsed it before its parses streamed: the reference the oracles
// build on. Internal: it hands out libxml2's tree.

#include "xmldoc/internal/tree_parse.h"

#include <string_view>

namespace quillon {

// The text is `head` followed by `rest`, so a changed beginning needs no
// copy of the whole text; its declared encoding is ignored.
TreeOutcome parseUnicodeTree(std::string_view head, std::string_view rest, unsigned parseOptions);

}  // namespace quillon
