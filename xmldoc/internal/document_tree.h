#pragma once
// A parsed document: libxml2's tree and what the parse kept of the text
// beside it, for the serialiser.

#include "xmldoc/internal/owners.h"

#include <memory>
#include <optional>
#include <string>

namespace quillon {

struct DocumentTree {
    XmlDocPtr doc;
    // The internal subset of the document type declaration as the text had
    // it, between "[" and "]" (UTF-8); none when there is no such text, and
    // the serialiser then writes the declarations libxml2 kept.
    std::optional<std::string> internalSubset;
};

// A tree without any node, as activation with an empty XML text gives.
std::unique_ptr<DocumentTree> emptyDocumentTree();

}  // namespace quillon
