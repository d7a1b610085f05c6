// Writes the nodes of a libxml2 tree as our serialiser writes them.

#include "xmldoc/xml_node_writer.h"

#include "xmldoc/tree_edit.h"
#include "text/utf8_text.h"
#include "xmldoc/xml_errors.h"

#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <cstdio>
#include <new>

namespace quillon {

namespace {

// Pending text is encoded once it reaches this many bytes; one long write can take it past that.
constexpr std::size_t kFlushSize = 64 * 1024;

std::string_view str(const xmlChar* s)
{
    // The view borrows the tree's memory, so it lasts only as long as the node's string does.
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

// --- Sinks ----------------------------------------------------------------------

void EncodingSink::write(std::string_view utf8, OutputPart part)
{
    // Text can fall back to character references, so it is gathered and encoded in bulk. ASCII
    // needs no fallback, whatever part it belongs to, and joins the same buffer.
    if (part == OutputPart::text || isAscii(utf8)) {
        pending_.append(utf8);
        if (pending_.size() >= kFlushSize)
            flush();
        return;
    }
    // What is pending comes earlier in the document, so it has to reach out_ before this piece is
    // encoded directly.
    flush();
    if (encoder_.encodeExactly(utf8, out_))
        return;
    // A reference is not recognised inside CDATA, but the section can be closed around it. Names,
    // comments and the like have no such way out, so the write fails. The split writes the whole
    // piece again, which relies on the failed encodeExactly having left out_ alone.
    if (part == OutputPart::cdata)
        writeSplitCdata(utf8);
    else
        throw EXMLDocError(unencodableMessage(utf8));
}

void EncodingSink::flush()
{
    // The last pending text reaches out_ only through a flush, so the user of the sink calls it
    // after the final write, as formatLines does.
    encoder_.encodeWithReferences(pending_, out_);
    pending_.clear();
}

// A character that cannot be written ends the CDATA section and stands
// as a reference between two sections.
void EncodingSink::writeSplitCdata(std::string_view utf8)
{
    // For ISO-8859-1, "a€b" comes out as "a]]>&#8364;<![CDATA[b"; the caller has already opened
    // the section and closes it afterwards.
    std::size_t runStart = 0;
    std::size_t pos = 0;
    std::string probe;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(utf8, pos);
        probe.clear();
        // The probe only takes the trial output. A character that can be written just extends the
        // current run.
        if (cp < 0x80 || encoder_.encodeExactly(utf8.substr(at, pos - at), probe))
            continue;
        encoder_.encodeWithReferences(utf8.substr(runStart, at - runStart), out_);
        encoder_.encodeWithReferences("]]>&#" + std::to_string(static_cast<unsigned long>(cp)) + ";<![CDATA[", out_);
        runStart = pos;
    }
    encoder_.encodeWithReferences(utf8.substr(runStart), out_);
}

std::string EncodingSink::unencodableMessage(std::string_view utf8)
{
    // Called after the whole piece failed, this tries the characters one by one to name the first
    // culprit, such as U+20AC for the euro sign.
    std::size_t pos = 0;
    std::string probe;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(utf8, pos);
        probe.clear();
        if (cp >= 0x80 && !encoder_.encodeExactly(utf8.substr(at, pos - at), probe)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
            return std::string("The character ") + code + " cannot be written in encoding \""
                + encoder_.name() + "\" outside text and attribute values";
        }
    }
    // Reached when each character can be written alone although the piece as a whole could not.
    return "The document cannot be written in encoding \"" + encoder_.name() + "\"";
}

void CrLfSink::write(std::string_view utf8, OutputPart part)
{
    std::size_t start = 0;
    for (std::size_t lf = utf8.find('\n'); lf != std::string_view::npos; lf = utf8.find('\n', lf + 1)) {
        // An LF at the start of a piece may belong to a CR that ended the piece before, which
        // lastWasCr_ remembers; without it "\r" followed by "\n" would gain a second CR.
        const bool afterCr = lf > 0 ? utf8[lf - 1] == '\r' : lastWasCr_;
        if (afterCr)
            continue;
        next_.write(utf8.substr(start, lf - start), part);
        next_.write("\r", part);
        // The run restarts at the LF itself, so it goes out with what follows: "a\nb" is written
        // as "a", "\r", "\nb".
        start = lf;
    }
    next_.write(utf8.substr(start), part);
    // An empty piece leaves the memory of the last character as it was.
    if (!utf8.empty())
        lastWasCr_ = utf8.back() == '\r';
}

// --- Nodes ----------------------------------------------------------------------

void NodeWriter::declaration(std::string_view attributeText)
{
    markup("<?xml ");
    // The attribute text goes out unescaped, so it must already be complete and quoted, as
    // buildDeclarationText's result is here.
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
    // Blanks bypass writeEscaped, which would turn an indenting tab into "&#9;".
    sink_.write(blanks, OutputPart::text);
}

void NodeWriter::leaf(xmlNodePtr node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
        // libxml2 marks such nodes by pointing name at this shared constant, so comparing
        // addresses is enough.
        if (node->name == xmlStringTextNoenc)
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
        // Without data no blank follows the target, giving "<?name?>".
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
    case XML_DTD_NODE:
        writeDoctype(reinterpret_cast<xmlDtdPtr>(node));
        break;
    // Elements are not handled here: they are written with startTag, closeStartTag and endTag
    // around their children.
    default:
        break;
    }
}

void NodeWriter::writeQualifiedName(xmlNsPtr ns, const xmlChar* name)
{
    if (ns && ns->prefix) {
        markup(str(ns->prefix));
        markup(":");
    }
    markup(str(name));
}

void NodeWriter::startTag(xmlNodePtr element)
{
    // The tag is left open after the last attribute; closeStartTag has to follow with ">" or "/>",
    // and endTag belongs only to the first.
    markup("<");
    writeQualifiedName(element->ns, element->name);
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
        // A default namespace has a null prefix, for which str gives nothing, so the result is
        // xmlns="..." rather than xmlns:p="...".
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
        for (xmlNodePtr part = attr->children; part; part = part->next) {
            // A reference kept in the value is written by name; escaping it as text would turn its
            // "&" into "&amp;".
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
    // Unchanged stretches go out whole: "a<b" is written as "a", "&lt;", "b". Going byte by byte
    // is sound because the bytes of a multi-byte UTF-8 character are never ASCII.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
        case '&': replacement = "&amp;"; break;
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '"': replacement = attribute ? "&quot;" : nullptr; break;
        // A raw CR would read back as a line feed, and a raw tab would
        // become spaces in the editor.
        case '\r': replacement = "&#13;"; break;
        case '\n': replacement = attribute ? "&#10;" : nullptr; break;
        case '\t': replacement = "&#9;"; break;
        default: break;
        }
        if (!replacement)
            continue;
        sink_.write(text.substr(runStart, i - runStart), OutputPart::text);
        // The replacement goes straight to the sink, so its own "&" is not escaped again.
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
        // The cut falls between "]]" and ">": "x]]>y" becomes "<![CDATA[x]]]]><![CDATA[>y]]>", and
        // a parser joins the two contents back to the same text.
        sink_.write(content.substr(0, at + 2), OutputPart::cdata);
        markup("]]><![CDATA[");
        content.remove_prefix(at + 2);
    }
    sink_.write(content, OutputPart::cdata);
    markup("]]>");
}

void NodeWriter::writeQuoted(std::string_view value)
{
    // A literal read by an XML parser cannot hold both kinds of quote, so one of them is always
    // free.
    const char* quote = value.find('"') == std::string_view::npos ? "\"" : "'";
    markup(quote);
    markup(value);
    markup(quote);
}

void NodeWriter::writeDoctype(xmlDtdPtr dtd)
{
    markup("<!DOCTYPE ");
    markup(str(dtd->name));
    // The system identifier follows a public one without the SYSTEM keyword, which is written only
    // when it stands alone.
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
    // libxml2 keeps notations in a table of their own and not among the children, so a subset with
    // nothing but notations needs the second test.
    if (dtd->children || dtd->notations) {
        markup(" [\n");
        markup(internalSubset(dtd));
        markup("]");
    }
    markup(">");
}

// The declarations as libxml2 keeps them (entity values unexpanded).
std::string NodeWriter::internalSubset(xmlDtdPtr dtd)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw std::bad_alloc();
    // The notations come first, as a group, since their table does not record where they stood
    // among the other declarations.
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
            // Comments and processing instructions have no declaration dump call like those above,
            // so they are put together by hand.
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
    // The text is copied out before the buffer that holds it is freed.
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

}  // namespace quillon
