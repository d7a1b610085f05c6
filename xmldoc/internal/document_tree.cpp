// A parsed document and what the parse kept of the text beside it.

#include "xmldoc/internal/document_tree.h"

#include <new>

namespace quillon {

XmlDocPtr newEmptyDocument()
{
    XmlDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc)
        throw std::bad_alloc();
    return doc;
}

std::unique_ptr<DocumentTree> emptyDocumentTree()
{
    auto tree = std::make_unique<DocumentTree>();
    tree->doc = newEmptyDocument();
    return tree;
}

}  // namespace quillon
