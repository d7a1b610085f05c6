// Our serialiser over the tree: the declaration followed by CR LF, then the
// nodes exactly as stored.

#include "xmldoc/xml_serializer.h"

#include "xmldoc/libxml_session.h"
#include "xmldoc/tree_edit.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_node_writer.h"

namespace quillon {

namespace {

class TreeWriter {
public:
    explicit TreeWriter(OutputSink& sink) : writer_(sink) {}

    void writeDocument(xmlDocPtr doc)
    {
        xmlNodePtr decl = declarationNode(doc);
        if (decl)
            writer_.declaration(nodeContent(decl));
        for (xmlNodePtr node = decl ? decl->next : doc->children; node; node = node->next) {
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

std::string serializeUtf8(xmlDocPtr doc, std::size_t sizeHint)
{
    LibxmlSession session;
    std::string out;
    out.reserve(sizeHint);
    Utf8Sink sink(out);
    TreeWriter(sink).writeDocument(doc);
    return out;
}

std::string serializeEncoded(xmlDocPtr doc, OutputEncoder& encoder, std::size_t sizeHint)
{
    if (encoder.isUtf8())
        return serializeUtf8(doc, sizeHint);
    LibxmlSession session;
    std::string out;
    out.reserve(sizeHint);
    out += encoder.start();
    EncodingSink sink(encoder, out);
    TreeWriter(sink).writeDocument(doc);
    sink.flush();
    return out;
}

}  // namespace quillon
