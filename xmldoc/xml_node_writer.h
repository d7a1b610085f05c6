#pragma once
// Writes the nodes of a libxml2 tree as our serialiser writes them: markup as
// stored, text escaped (a carriage return or tab as a character reference),
// every line break as CR LF, into the output's encoding. The serialiser walks
// a tree with it; Format writes each node as its parse completes it.

#include "xmldoc/output_encoder.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace quillon {

// What a piece of output is, which decides how an unencodable character in it
// is handled.
enum class OutputPart { markup, text, cdata };

class OutputSink {
public:
    virtual void write(std::string_view utf8, OutputPart part) = 0;

protected:
    ~OutputSink() = default;
};

// UTF-8 as it is, appended to a string.
class Utf8Sink final : public OutputSink {
public:
    explicit Utf8Sink(std::string& out) : out_(out) {}
    void write(std::string_view utf8, OutputPart) override { out_.append(utf8); }

private:
    std::string& out_;
};

// Bytes in the encoder's encoding, appended to a string. Characters it cannot
// hold become character references in text and split a CDATA section;
// anywhere else they raise EXMLDocError. Text is collected in a buffer so the
// encoder sees large pieces: flush() writes out what is left.
class EncodingSink final : public OutputSink {
public:
    EncodingSink(OutputEncoder& encoder, std::string& out) : encoder_(encoder), out_(out) {}
    void write(std::string_view utf8, OutputPart part) override;
    void flush();

private:
    void writeSplitCdata(std::string_view utf8);
    std::string unencodableMessage(std::string_view utf8);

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
    void write(std::string_view utf8, OutputPart part) override;

private:
    OutputSink& next_;
    bool lastWasCr_ = false;
};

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
    // Any node but an element: text, CDATA, comment, processing instruction,
    // entity reference, document type declaration.
    void leaf(xmlNodePtr node);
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
    void writeDoctype(xmlDtdPtr dtd);
    static std::string internalSubset(xmlDtdPtr dtd);

    CrLfSink lineEnds_;
    OutputSink& sink_;
};

}  // namespace quillon
