// Writes the nodes of a libxml2 tree as our serialiser writes them.

#include "xmldoc/internal/node_writer.h"

#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/owners.h"
#include "xmldoc/internal/tree_edit.h"

#include <libxml/entities.h>
#include <libxml/valid.h>

#include <new>

namespace quillon {

namespace {

// Turns single libxml2 nodes into XML text and sends it on in pieces, each tagged as markup, text
// or CDATA so that the sink can decide what to do with a character its encoding lacks. The caller
// walks the tree: for an element it calls startTag, then closeStartTag, then, unless the tag was
// closed as empty, writes the content and calls endTag. Everything goes through sink_, the
// CrLfSink wrapped round the caller's sink, so a bare LF in node content or dumped declarations
// leaves as CR LF.
std::string_view str(const xmlChar* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

void NodeWriter::declaration(std::string_view attributeText)
{
    markup("<?xml ");
    markup(attributeText);
    markup("?>\r\n");
}

void NodeWriter::closeStartTag(bool empty)
{
    markup(empty ? "/>" : ">");
}

void NodeWriter::lineBreak()
{
    markup("\r\n");
}

void NodeWriter::indentation(std::string_view blanks)
{
    sink_.write(blanks, OutputPart::text);
}

void NodeWriter::leaf(xmlNodePtr node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
        // Text marked as written as is bypasses escaping, so its tabs stay raw; a tab in any other
        // text node becomes a reference.
        if (libxml_private::isWrittenAsIs(node))
            indentation(nodeContent(node));  // indentation we added
        else
            writeEscaped(nodeContent(node), false);
        break;
    case XML_CDATA_SECTION_NODE:
        writeCdata(nodeContent(node));
        break;
    case XML_COMMENT_NODE:
        markup("<!--");
        markup(nodeContent(node));
        markup("-->");
        break;
    case XML_PI_NODE:
        markup("<?");
        markup(str(node->name));
        if (!nodeContent(node).empty()) {
            markup(" ");
            markup(nodeContent(node));
        }
        markup("?>");
        break;
    case XML_ENTITY_REF_NODE:
        markup("&");
        markup(str(node->name));
        markup(";");
        break;
    default:
        break;
    }
}

void NodeWriter::writeQualifiedName(xmlNsPtr ns, const xmlChar* name)
{
    // A namespace without a prefix is the default one: the name goes out bare, with no colon.
    if (ns && ns->prefix) {
        markup(str(ns->prefix));
        markup(":");
    }
    markup(str(name));
}

void NodeWriter::startTag(xmlNodePtr element)
{
    markup("<");
    writeQualifiedName(element->ns, element->name);
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
        // A null prefix marks the default namespace: the name is then plain xmlns, and the empty
        // prefix written next adds nothing.
        markup(ns->prefix ? " xmlns:" : " xmlns");
        markup(str(ns->prefix));
        markup("=\"");
        writeEscaped(str(ns->href), true);
        markup("\"");
    }
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        markup(" ");
        writeQualifiedName(attr->ns, attr->name);
        markup("=\"");
        // The value is a list of child nodes: entity references are written back by name, the rest
        // is escaped. An attribute without children gets an empty value.
        for (xmlNodePtr part = attr->children; part; part = part->next) {
            if (part->type == XML_ENTITY_REF_NODE) {
                markup("&");
                markup(str(part->name));
                markup(";");
            } else {
                writeEscaped(nodeContent(part), true);
            }
        }
        markup("\"");
    }
}

void NodeWriter::endTag(xmlNodePtr element)
{
    markup("</");
    writeQualifiedName(element->ns, element->name);
    markup(">");
}

// Escapes what must be escaped, CR and tab included; in attribute values
// also the quote and the line feed that parsing would otherwise normalise.
void NodeWriter::writeEscaped(std::string_view text, bool attribute)
{
    // Stretches that need no escaping go out whole; runStart is the first byte not yet written.
    // For a<b the match at 1 writes a, then the reference, and sets runStart to 2; the last write
    // sends b. Going byte by byte cannot cut a character, as the bytes of a multibyte UTF-8
    // sequence are all 0x80 or above.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '"':
            replacement = attribute ? "&quot;" : nullptr;
            break;
        // A raw CR would read back as a line feed, and a raw tab would
        // become spaces in the editor.
        case '\r':
            replacement = "&#13;";
            break;
        case '\n':
            replacement = attribute ? "&#10;" : nullptr;
            break;
        case '\t':
            replacement = "&#9;";
            break;
        default:
            break;
        }
        if (!replacement)
            continue;
        sink_.write(text.substr(runStart, i - runStart), OutputPart::text);
        sink_.write(replacement, OutputPart::text);
        runStart = i + 1;
    }
    sink_.write(text.substr(runStart), OutputPart::text);
}

void NodeWriter::writeCdata(std::string_view content)
{
    markup("<![CDATA[");
    // "]]>" cannot stand inside a section: it is split across two.
    for (std::size_t at = content.find("]]>"); at != std::string_view::npos; at = content.find("]]>")) {
        // The cut falls after the two brackets, so a]]>b becomes one section with a]] and one with
        // >b. What remains starts with the >, so each round shortens the content and the same
        // brackets are not found again.
        sink_.write(content.substr(0, at + 2), OutputPart::cdata);
        markup("]]><![CDATA[");
        content.remove_prefix(at + 2);
    }
    sink_.write(content, OutputPart::cdata);
    markup("]]>");
}

void NodeWriter::writeQuoted(std::string_view value)
{
    // Nothing is escaped, since references are not recognised in these identifiers; a value
    // holding a double quote goes into single quotes instead.
    const char* quote = value.find('"') == std::string_view::npos ? "\"" : "'";
    markup(quote);
    markup(value);
    markup(quote);
}

void NodeWriter::documentType(xmlDtdPtr dtd, const std::optional<std::string>& internalSubset)
{
    markup("<!DOCTYPE ");
    markup(str(dtd->name));
    if (dtd->ExternalID) {
        markup(" PUBLIC ");
        writeQuoted(str(dtd->ExternalID));
        if (dtd->SystemID) {
            markup(" ");
            writeQuoted(str(dtd->SystemID));
        }
    } else if (dtd->SystemID) {
        markup(" SYSTEM ");
        writeQuoted(str(dtd->SystemID));
    }
    // A known but empty subset still gets its brackets. The kept declarations serve only when the
    // text is unknown, and without any of those no brackets are written.
    if (internalSubset) {
        markup(" [");
        markup(*internalSubset);
        markup("]");
    } else if (dtd->children || dtd->notations) {
        markup(" [\n");
        markup(keptDeclarations(dtd));
        markup("]");
    }
    markup(">");
}

// The declarations as libxml2 keeps them (entity values unexpanded), for a
// subset whose text is not known.
std::string NodeWriter::keptDeclarations(xmlDtdPtr dtd)
{
    XmlBufferPtr owned(xmlBufferCreate());
    if (!owned)
        throw std::bad_alloc();
    xmlBufferPtr buffer = owned.get();
    // Notations live in a hash table of their own, not among the DTD's children, so the loop below
    // would miss them. They come first, wherever they stood in the source.
    if (dtd->notations)
        xmlDumpNotationTable(buffer, static_cast<xmlNotationTablePtr>(dtd->notations));
    for (xmlNodePtr node = dtd->children; node; node = node->next) {
        switch (node->type) {
        case XML_ELEMENT_DECL:
            xmlDumpElementDecl(buffer, reinterpret_cast<xmlElementPtr>(node));
            break;
        case XML_ATTRIBUTE_DECL:
            xmlDumpAttributeDecl(buffer, reinterpret_cast<xmlAttributePtr>(node));
            break;
        case XML_ENTITY_DECL:
            xmlDumpEntityDecl(buffer, reinterpret_cast<xmlEntityPtr>(node));
            break;
        case XML_COMMENT_NODE:
            xmlBufferCCat(buffer, "<!--");
            xmlBufferCat(buffer, node->content);
            xmlBufferCCat(buffer, "-->\n");
            break;
        case XML_PI_NODE:
            xmlBufferCCat(buffer, "<?");
            xmlBufferCat(buffer, node->name);
            if (node->content && *node->content) {
                xmlBufferCCat(buffer, " ");
                xmlBufferCat(buffer, node->content);
            }
            xmlBufferCCat(buffer, "?>\n");
            break;
        default:
            break;
        }
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
}

}  // namespace quillon
