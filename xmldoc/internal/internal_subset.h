#pragma once
// The internal subset of a document type declaration as the text has it, so
// the serialiser writes the user's declarations back byte for byte instead
// of the ones libxml2 kept (which lose duplicates, order, layout and
// parameter entity references).

#include "xmldoc/text_source.h"

#include <optional>
#include <string>

namespace quillon {

// The characters between "[" and "]" of the document type declaration of a
// well-formed UTF-8 text, read from its start up to the "]". None when the
// declaration has no internal subset, when the text cannot be read, or when
// it does not go as a well-formed prolog goes.
std::optional<std::string> internalSubsetText(const SourceFactory& utf8Text);

}  // namespace quillon
