#pragma once
// Writes the nodes of a libxml2 tree as our serialiser writes them: markup as
// stored, text escaped (a carriage return or tab as a character reference),
// every line break as CR LF, into the output's encoding. The serialiser walks
// a tree with it; Format writes each node as its parse completes it.

#include "xmldoc/internal/output_sinks.h"

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

class NodeWriter {
public:
    explicit NodeWriter(OutputSink& sink) : lineEnds_(sink), sink_(lineEnds_) {}

    // "<?xml ", the attribute text, "?>" and CR LF.
    void declaration(std::string_view attributeText);
    // "<", the name, the namespace declarations and the attributes; the tag
    // is left open for closeStartTag.
    void startTag(xmlNodePtr element);
    // "/>" for an element without children, else ">".
    void closeStartTag(bool empty);
    void endTag(xmlNodePtr element);
    // Text, CDATA, comment, processing instruction or entity reference.
    void leaf(xmlNodePtr node);
    // "<!DOCTYPE", the name and the external identifier, then the internal
    // subset: its text when known, else the declarations libxml2 kept.
    void documentType(xmlDtdPtr dtd, const std::optional<std::string>& internalSubset);
    // The break between top-level nodes.
    void lineBreak();
    // White space we add, written as it stands.
    void indentation(std::string_view blanks);

private:
    void markup(std::string_view text) { sink_.write(text, OutputPart::markup); }
    void writeQualifiedName(xmlNsPtr ns, const xmlChar* name);
    void writeEscaped(std::string_view text, bool attribute);
    void writeCdata(std::string_view content);
    void writeQuoted(std::string_view value);
    static std::string keptDeclarations(xmlDtdPtr dtd);

    CrLfSink lineEnds_;
    OutputSink& sink_;
};

}  // namespace quillon
