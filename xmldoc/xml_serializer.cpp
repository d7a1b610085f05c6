// Our serialiser over the tree: the declaration followed by CR LF, then the
// nodes exactly as stored.

#include "xmldoc/xml_serializer.h"

#include "xmldoc/libxml_session.h"
#include "xmldoc/tree_edit.h"
#include "text/utf8_text.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_errors.h"

#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/entities.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace quillon {

namespace {

// What a piece of output is, which decides how an unencodable character in it
// is handled.
enum class Part { markup, text, cdata };

// Takes the document as UTF-8 pieces in output order; one text or tag may arrive in several
// pieces. The destructor is protected and not virtual, so a sink cannot be deleted through this
// type: its owner holds it by its own type.
class OutputSink {
public:
    virtual void write(std::string_view utf8, Part part) = 0;

protected:
    ~OutputSink() = default;
};

class Utf8Sink final : public OutputSink {
public:
    explicit Utf8Sink(std::string& out) : out_(out) {}
    void write(std::string_view utf8, Part) override { out_.append(utf8); }

private:
    std::string& out_;
};

// Collects text in a buffer so the encoder sees large pieces; markup with
// characters outside ASCII is checked on its own.
class EncodingSink final : public OutputSink {
public:
    EncodingSink(OutputEncoder& encoder, std::string& out) : encoder_(encoder), out_(out) {}

    // Text and pure ASCII of any part can share one buffer, as both go through
    // encodeWithReferences later. A markup or CDATA piece with other characters must not get
    // references silently, so it is encoded on its own, and a failure is handled by its part.
    void write(std::string_view utf8, Part part) override
    {
        if (part == Part::text || isAscii(utf8)) {
            pending_.append(utf8);
            if (pending_.size() >= kFlushSize)
                flush();
            return;
        }
        // The piece below goes straight to out_, so what is buffered has to be written first or
        // the output would change order.
        flush();
        // The CDATA fallback writes the whole piece again from its start, so this relies on a
        // failed encodeExactly leaving nothing behind in out_.
        if (encoder_.encodeExactly(utf8, out_))
            return;
        if (part == Part::cdata)
            writeSplitCdata(utf8);
        else
            throw EXMLDocError(unencodableMessage(utf8));
    }

    // Has to be called once after the last write: the destructor does not do it, and whatever is
    // still pending would be lost.
    void flush()
    {
        encoder_.encodeWithReferences(pending_, out_);
        pending_.clear();
    }

private:
    // Checked after appending, so the buffer can pass 65536 bytes by the length of one piece.
    static constexpr std::size_t kFlushSize = 64 * 1024;

    // A character that cannot be written ends the CDATA section and stands
    // as a reference between two sections.
    void writeSplitCdata(std::string_view utf8)
    {
        // References are not recognised inside CDATA, hence the split. With "aЖb" and an encoding
        // without Ж, "a" is written, then the section's end, the reference to 1046 and a new
        // section's start, then "b". The caller has already opened the first section and closes
        // the last.
        std::size_t runStart = 0;
        std::size_t pos = 0;
        std::string probe;
        while (pos < utf8.size()) {
            const std::size_t at = pos;
            const char32_t cp = nextCodePoint(utf8, pos);
            probe.clear();
            // The probe only answers whether this one character can be encoded; its bytes are
            // thrown away. Characters that can be written stay in the run, which goes out in one
            // piece.
            if (cp < 0x80 || encoder_.encodeExactly(utf8.substr(at, pos - at), probe))
                continue;
            // The run is empty when two such characters stand side by side, which leaves an empty
            // section between their references.
            encoder_.encodeWithReferences(utf8.substr(runStart, at - runStart), out_);
            encoder_.encodeWithReferences("]]>&#" + std::to_string(static_cast<unsigned long>(cp)) + ";<![CDATA[", out_);
            runStart = pos;
        }
        encoder_.encodeWithReferences(utf8.substr(runStart), out_);
    }

    // Called after encodeExactly refused the whole piece: tries the characters one at a time to
    // name the first that fails. If each passes alone, the general message at the end is used.
    std::string unencodableMessage(std::string_view utf8)
    {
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
        return "The document cannot be written in encoding \"" + encoder_.name() + "\"";
    }

    OutputEncoder& encoder_;
    std::string& out_;
    std::string pending_;
};

// Line breaks go out as CR LF, as the declaration line and the editor have
// them: parsing turned each CR LF of the source into LF, and writing LF alone
// would leave a file with mixed line ends.
class CrLfSink final : public OutputSink {
public:
    explicit CrLfSink(OutputSink& next) : next_(next) {}

    // Only an LF without a CR before it gets one, so "\r\n" passes unchanged. For "a\nb" the next
    // sink receives "a", "\r" and "\nb": start is set to the LF itself, which then opens the
    // following piece.
    void write(std::string_view utf8, Part part) override
    {
        std::size_t start = 0;
        for (std::size_t lf = utf8.find('\n'); lf != std::string_view::npos; lf = utf8.find('\n', lf + 1)) {
            // For an LF that opens a piece, the byte before it was in an earlier piece, so
            // lastWasCr_ answers instead.
            const bool afterCr = lf > 0 ? utf8[lf - 1] == '\r' : lastWasCr_;
            if (afterCr)
                continue;
            next_.write(utf8.substr(start, lf - start), part);
            next_.write("\r", part);
            start = lf;
        }
        next_.write(utf8.substr(start), part);
        // An empty piece, such as the missing prefix of a default namespace, must leave the flag
        // as the last real byte set it.
        if (!utf8.empty())
            lastWasCr_ = utf8.back() == '\r';
    }

private:
    OutputSink& next_;
    bool lastWasCr_ = false;
};

// Null becomes an empty view, so optional libxml2 strings can be written without a check. The view
// does not own the characters: the tree must keep them while it is used.
std::string_view str(const xmlChar* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Walks the tree and sends each piece through its own CrLfSink to the sink it was given. That
// filter remembers the last byte, so one writer serves one output.
class TreeWriter {
public:
    explicit TreeWriter(OutputSink& sink) : lineEnds_(sink), sink_(lineEnds_) {}

    void writeDocument(xmlDocPtr doc)
    {
        xmlNodePtr decl = declarationNode(doc);
        if (decl) {
            markup("<?xml ");
            markup(nodeContent(decl));
            markup("?>\r\n");
        }
        // Starting after the declaration node keeps it from going out a second time; a node placed
        // ahead of it would not be written. Each top-level node is followed by a line break, the
        // last one too.
        for (xmlNodePtr node = decl ? decl->next : doc->children; node; node = node->next) {
            writeSubtree(node);
            markup("\r\n");
        }
    }

private:
    void markup(std::string_view text) { sink_.write(text, Part::markup); }

    // Depth first without recursion, so no depth of tree can exhaust the stack.
    void writeSubtree(xmlNodePtr top)
    {
        // For an element a with children b and c: a's start tag, down to b, across to c, then up
        // to a with its end tag, where the walk stops. The climb relies on correct parent links.
        // Comparing with top first keeps the walk from running on into top's siblings.
        xmlNodePtr node = top;
        for (;;) {
            if (writeStart(node)) {
                node = node->children;
                continue;
            }
            while (node != top && !node->next) {
                node = node->parent;
                writeEndTag(node);
            }
            if (node == top)
                return;
            node = node->next;
        }
    }

    // Writes a node, or the start tag of an element with children (then true).
    bool writeStart(xmlNodePtr node)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE:
            writeStartTag(node);
            if (node->children) {
                markup(">");
                return true;
            }
            markup("/>");
            return false;
        case XML_TEXT_NODE:
            // The name is compared by address, since libxml2 marks such text with a shared static
            // string. This text is not escaped, so it must hold nothing that needs escaping.
            if (node->name == xmlStringTextNoenc)
                sink_.write(nodeContent(node), Part::text);  // indentation we added
            else
                writeEscaped(nodeContent(node), false);
            return false;
        case XML_CDATA_SECTION_NODE:
            writeCdata(nodeContent(node));
            return false;
        case XML_COMMENT_NODE:
            markup("<!--");
            markup(nodeContent(node));
            markup("-->");
            return false;
        case XML_PI_NODE:
            markup("<?");
            markup(str(node->name));
            if (!nodeContent(node).empty()) {
                markup(" ");
                markup(nodeContent(node));
            }
            markup("?>");
            return false;
        case XML_ENTITY_REF_NODE:
            markup("&");
            markup(str(node->name));
            markup(";");
            // False although libxml2 points the children of a reference at the entity's
            // declaration: going down there would leave this subtree.
            return false;
        case XML_DTD_NODE:
            writeDoctype(reinterpret_cast<xmlDtdPtr>(node));
            // The declarations below the node are written by writeDoctype, so the walk must not
            // enter them.
            return false;
        default:
            return false;
        }
    }

    void writeQualifiedName(xmlNsPtr ns, const xmlChar* name)
    {
        if (ns && ns->prefix) {
            markup(str(ns->prefix));
            markup(":");
        }
        markup(str(name));
    }

    void writeStartTag(xmlNodePtr element)
    {
        markup("<");
        writeQualifiedName(element->ns, element->name);
        // Only declarations stored on this element are written; none is made up for a prefix in
        // use, so the tree must already declare it here or on an ancestor.
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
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
            // The value is a list of text and entity reference nodes. References go out by name,
            // not expanded; an attribute without children gets an empty value.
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

    void writeEndTag(xmlNodePtr element)
    {
        markup("</");
        writeQualifiedName(element->ns, element->name);
        markup(">");
    }

    // Escapes what must be escaped, CR and tab included; in attribute values
    // also the quote and the line feed that parsing would otherwise normalise.
    void writeEscaped(std::string_view text, bool attribute)
    {
        // Text between replacements goes out in whole runs: "a&b" becomes "a", the reference and
        // "b". Scanning bytes is enough, as no byte of a longer UTF-8 character equals an ASCII
        // one.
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
            sink_.write(text.substr(runStart, i - runStart), Part::text);
            sink_.write(replacement, Part::text);
            runStart = i + 1;
        }
        sink_.write(text.substr(runStart), Part::text);
    }

    void writeCdata(std::string_view content)
    {
        markup("<![CDATA[");
        // "]]>" cannot stand inside a section: it is split across two.
        for (std::size_t at = content.find("]]>"); at != std::string_view::npos; at = content.find("]]>")) {
            // Cuts after the two brackets: "a]]>b" gives "a]]" in one section and ">b" in the
            // next, so neither holds the terminator.
            sink_.write(content.substr(0, at + 2), Part::cdata);
            markup("]]><![CDATA[");
            content.remove_prefix(at + 2);
        }
        sink_.write(content, Part::cdata);
        markup("]]>");
    }

    // These literals know no escapes, so the quote is chosen by the content: single quotes only
    // when the value holds a double one.
    void writeQuoted(std::string_view value)
    {
        const char* quote = value.find('"') == std::string_view::npos ? "\"" : "'";
        markup(quote);
        markup(value);
        markup(quote);
    }

    void writeDoctype(xmlDtdPtr dtd)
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
        // libxml2 keeps notations in a table of their own, not among the children, so a subset
        // holding only notations needs the second test.
        if (dtd->children || dtd->notations) {
            markup(" [\n");
            markup(internalSubset(dtd));
            markup("]");
        }
        markup(">");
    }

    // The declarations as libxml2 keeps them (entity values unexpanded).
    static std::string internalSubset(xmlDtdPtr dtd)
    {
        xmlBufferPtr buffer = xmlBufferCreate();
        if (!buffer)
            throw std::bad_alloc();
        // The table does not record where the notations stood among the other declarations, so
        // they all come first.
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
        std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
        return text;
    }

    // sink_ refers to this member, not to the constructor's argument, so every write passes the
    // line-break filter. A copied writer would still write through the original's filter.
    CrLfSink lineEnds_;
    OutputSink& sink_;
};

}  // namespace

// sizeHint only reserves memory; a wrong value does not change the result.
std::string serializeUtf8(xmlDocPtr doc, std::size_t sizeHint)
{
    LibxmlSession session;
    std::string out;
    out.reserve(sizeHint);
    Utf8Sink sink(out);
    TreeWriter(sink).writeDocument(doc);
    return out;
}

// For UTF-8 the encoder is not used at all, its start() included. Otherwise start() must come
// before the first piece, and flush() after the last.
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
