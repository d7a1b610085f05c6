// Format (Tidy), streamed from the parse of the source into the new text.

#include "xmldoc/xml_formatter.h"

#include "xmldoc/format_source.h"
#include "xmldoc/format_writer.h"
#include "xmldoc/line_blocks.h"
#include "xmldoc/output_encoder.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_node_writer.h"
#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_text_decoder.h"

#include <functional>
#include <memory>

namespace quillon {

namespace {

// Output is moved on in pieces of about this size.
constexpr std::size_t kDrainSize = 64 * 1024;

struct FormatRun {
    StreamOutcome outcome;
    std::exception_ptr writeFailure;
};

// Parses the source as the formatter does and writes each node through the
// copy rules. What the source raised is raised first; then a parse error and
// a document type declaration (which the copy refuses).
FormatRun formatStream(TextSource& source, const SourceLine& sourceLine, NodeWriter& writer, bool indent,
                       std::function<void()> written)
{
    FormatWriter copy(writer, indent, std::move(written));
    FormatRun run{streamXmlUnicode(source, sourceLine, 0, copy), copy.failure()};
    if (!run.outcome.succeeded)
        throw EDOMParseError(run.outcome.record, true);
    if (run.outcome.hasDocumentType)
        throw EXMLDocError("Invalid node type");
    return run;
}

std::string value(const std::optional<std::string>& declaration, std::string_view name)
{
    return declaration ? declarationValue(*declaration, name) : std::string();
}

}  // namespace

std::string formatXml(std::string_view utf8Text)
{
    if (utf8Text.empty())
        return {};
    PiecesSource text(utf8Text);
    FormatSource source(text);
    std::string body;
    Utf8Sink sink(body);
    NodeWriter writer(sink);
    const FormatRun run = formatStream(
        source,
        [utf8Text](int line) {
            PiecesSource again(utf8Text);
            FormatSource cut(again);
            return lineOfSource(cut, line);
        },
        writer, true, [] {});
    if (run.writeFailure)
        std::rethrow_exception(run.writeFailure);
    // Version, standalone and a kept encoding carried over; the version
    // "1.0" when only the others are there.
    const std::optional<std::string>& source_ = run.outcome.declaration;
    const std::string version = value(source_, "version");
    const std::string encoding = value(source_, "encoding");
    const std::string standalone = value(source_, "standalone");
    if (version.empty() && encoding.empty() && standalone.empty())
        return body;
    std::string result;
    Utf8Sink head(result);
    NodeWriter(head).declaration(buildDeclarationText(version.empty() ? "1.0" : version, encoding, standalone));
    return result + body;
}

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
    const std::string version = value(source_, "version");
    FormattedLines formatted;
    formatted.declaration = buildDeclarationText(version.empty() ? "1.0" : version, declaredEncoding,
                                                 value(source_, "standalone"));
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
