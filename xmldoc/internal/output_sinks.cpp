// Where serialised text goes.

#include "xmldoc/internal/output_sinks.h"

#include "text/utf8_text.h"
#include "xmldoc/xml_errors.h"

#include <cstdio>

namespace quillon {

namespace {

// Passes serialised text on to its destination: one sink completes line breaks and hands the
// pieces to the next sink, the other turns pieces into encoded bytes. The encoding sink buffers
// text and ASCII pieces and encodes them once 64 KB have gathered, so flush() must follow the last
// write or the tail never reaches the output.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

void EncodingSink::write(std::string_view utf8, OutputPart part)
{
    if (part == OutputPart::text || isAscii(utf8)) {
        pending_.append(utf8);
        if (pending_.size() >= kFlushSize)
            flush();
        return;
    }
    // Buffered pieces came earlier, so they must reach out_ before this one is encoded directly.
    flush();
    if (encoder_.encodeExactly(utf8, out_))
        return;
    if (part == OutputPart::cdata)
        writeSplitCdata(utf8);
    else
        throw EXMLDocError(unencodableMessage(utf8));
}

void EncodingSink::flush()
{
    encoder_.encodeWithReferences(pending_, out_);
    pending_.clear();
}

// A character that cannot be written ends the CDATA section and stands
// as a reference between two sections.
void EncodingSink::writeSplitCdata(std::string_view utf8)
{
    // With a€b in ISO 8859-1 the euro sign fails: a is written, the section closes, reference 8364
    // follows, a new section opens, and runStart moves to 4, where b stands.
    std::size_t runStart = 0;
    std::size_t pos = 0;
    std::string probe;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(utf8, pos);
        probe.clear();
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
    std::size_t pos = 0;
    std::string probe;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(utf8, pos);
        probe.clear();
        if (cp >= 0x80 && !encoder_.encodeExactly(utf8.substr(at, pos - at), probe)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
            return std::string("The character ") + code + " cannot be written in encoding \"" + encoder_.name() +
                   "\" outside text and attribute values";
        }
    }
    return "The document cannot be written in encoding \"" + encoder_.name() + "\"";
}

void CrLfSink::write(std::string_view utf8, OutputPart part)
{
    std::size_t start = 0;
    for (std::size_t lf = utf8.find('\n'); lf != std::string_view::npos; lf = utf8.find('\n', lf + 1)) {
        // At position 0 the CR may have ended the previous write, which lastWasCr_ remembers.
        const bool afterCr = lf > 0 ? utf8[lf - 1] == '\r' : lastWasCr_;
        if (afterCr)
            continue;
        next_.write(utf8.substr(start, lf - start), part);
        next_.write("\r", part);
        // The LF itself opens the next run: a, LF, b goes out as a, then CR, then LF with b.
        start = lf;
    }
    next_.write(utf8.substr(start), part);
    if (!utf8.empty())
        lastWasCr_ = utf8.back() == '\r';
}

}  // namespace quillon
