// Our serialiser over the tree: the declaration followed by CR LF, then the
// nodes exactly as stored.

#include "xmldoc/internal/xml_serializer.h"

#include "xmldoc/internal/declaration_node.h"
#include "xmldoc/internal/node_writer.h"
#include "xmldoc/internal/tree_edit.h"

namespace quillon {

namespace {

class TreeWriter {
public:
    explicit TreeWriter(OutputSink& sink) : writer_(sink) {}

    void writeDocument(const DocumentTree& tree)
    {
        xmlNodePtr decl = declarationNode(tree.doc.get());
        if (decl)
            writer_.declaration(nodeContent(decl));
        for (xmlNodePtr node = decl ? decl->next : tree.doc->children; node; node = node->next) {
            if (node->type == XML_DTD_NODE)
                writer_.documentType(reinterpret_cast<xmlDtdPtr>(node), tree.internalSubset);
            else
                writeSubtree(node);
            writer_.lineBreak();
        }
    }

private:
    // Depth first without recursion, so no depth of tree can exhaust the stack.
    void writeSubtree(xmlNodePtr top)
    {
        xmlNodePtr node = top;
        for (;;) {
            if (writeStart(node)) {
                node = node->children;
                continue;
            }
            while (node != top && !node->next) {
                node = node->parent;
                writer_.endTag(node);
            }
            if (node == top)
                return;
            node = node->next;
        }
    }

    // Writes a node, or the start tag of an element with children (then true).
    bool writeStart(xmlNodePtr node)
    {
        if (node->type != XML_ELEMENT_NODE) {
            writer_.leaf(node);
            return false;
        }
        writer_.startTag(node);
        writer_.closeStartTag(!node->children);
        return node->children != nullptr;
    }

    NodeWriter writer_;
};

}  // namespace

std::string serializeUtf8(const DocumentTree& tree, std::size_t sizeHint)
{
    std::string out;
    out.reserve(sizeHint);
    Utf8Sink sink(out);
    TreeWriter(sink).writeDocument(tree);
    return out;
}

std::string serializeEncoded(const DocumentTree& tree, OutputEncoder& encoder, std::size_t sizeHint)
{
    if (encoder.isUtf8())
        return serializeUtf8(tree, sizeHint);
    std::string out;
    out.reserve(sizeHint);
    out += encoder.start();
    EncodingSink sink(encoder, out);
    TreeWriter(sink).writeDocument(tree);
    sink.flush();
    return out;
}

}  // namespace quillon
