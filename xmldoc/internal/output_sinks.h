#pragma once
// Where serialised text goes: UTF-8 as it is, or bytes of an output encoding
// (characters it cannot hold handled by what the piece of output is), with
// every line break made CR LF on the way.

#include "xmldoc/internal/output_encoder.h"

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

}  // namespace quillon
