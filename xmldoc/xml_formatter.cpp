// Format (Tidy), streamed from the parse of the source into the new text.

#include "xmldoc/xml_formatter.h"

#include "xmldoc/format_source.h"
#include "xmldoc/internal/format_stream.h"
#include "xmldoc/internal/output_encoder.h"
#include "xmldoc/line_blocks.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_text_decoder.h"

#include <memory>

namespace quillon {

namespace {

// Output is moved on in pieces of about this size.
constexpr std::size_t kDrainSize = 64 * 1024;

}  // namespace

FormattedLines formatLines(const LineList& lines, const std::string& encoding, bool indent)
{
    // The encoding as the declaration gives it back (a quote in the name
    // ends it). An unknown one is raised after what the parse finds.
    const std::string writtenIn = declarationValue(buildDeclarationText("1.0", encoding, ""), "encoding");
    std::unique_ptr<OutputEncoder> encoder;
    std::exception_ptr encodingFailure;
    try {
        encoder = std::make_unique<OutputEncoder>(writtenIn);
    } catch (const EXMLDocError&) {
        encodingFailure = std::current_exception();
    }
    const bool encoded = encoder && !encoder->isUtf8() && encoder->writesAsciiAsIs();
    const std::string declaredEncoding = encoder && !encoder->writesAsciiAsIs() ? std::string("UTF-8") : encoding;

    LineBlocks blocks;
    std::string out;
    std::string start = encoded ? encoder->start() : std::string();
    Utf8Sink utf8Sink(out);
    std::unique_ptr<EncodingSink> encodingSink;
    if (encoded)
        encodingSink = std::make_unique<EncodingSink>(*encoder, out);
    OutputSink& sink = encoded ? static_cast<OutputSink&>(*encodingSink) : utf8Sink;
    NodeWriter writer(sink);
    const auto drain = [&blocks, &out] {
        if (out.size() >= kDrainSize) {
            blocks.append(out);
            out.clear();
        }
    };

    FormatRun run;
    if (!lines.empty()) {
        LinesSource bytes(lines);
        DecodedSource unicode(bytes);
        FormatSource source(unicode);
        run = formatStream(
            source,
            [&lines](int line) {
                LinesSource again(lines);
                DecodedSource decoded(again);
                FormatSource cut(decoded);
                return lineOfSource(cut, line);
            },
            writer, indent, drain);
    }
    if (encodingFailure)
        std::rethrow_exception(encodingFailure);
    if (run.writeFailure)
        std::rethrow_exception(run.writeFailure);
    if (encodingSink)
        encodingSink->flush();
    blocks.append(out);

    // The declaration, first in the text, is written last, once the
    // source's is known; in the encoding of the rest, from its start.
    const std::optional<std::string>& source_ = run.outcome.declaration;
    const std::string version = declaredValue(source_, "version");
    FormattedLines formatted;
    formatted.declaration =
        buildDeclarationText(version.empty() ? "1.0" : version, declaredEncoding, declaredValue(source_, "standalone"));
    formatted.hasElement = run.outcome.hasElement;
    std::string declarationLine = std::move(start);
    if (encoded) {
        OutputEncoder fresh(writtenIn);
        EncodingSink declarationSink(fresh, declarationLine);
        NodeWriter(declarationSink).declaration(formatted.declaration);
        declarationSink.flush();
    } else {
        Utf8Sink declarationSink(declarationLine);
        NodeWriter(declarationSink).declaration(formatted.declaration);
    }
    blocks.prepend(std::move(declarationLine));
    formatted.lines = blocks.takeLines();
    return formatted;
}

}  // namespace quillon
