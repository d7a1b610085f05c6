// The streaming pieces of xmldoc run over a whole text in one string.

#include "tests/support/xmldoc_oracles/whole_text.h"

#include "xmldoc/format_source.h"
#include "xmldoc/internal/format_stream.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_text_decoder.h"

namespace quillon {

std::string decodeXmlText(std::string_view bytes)
{
    PiecesSource source(bytes);
    DecodedSource decoded(source);
    return readAll(decoded);
}

std::string withoutDeclaredEncoding(std::string_view utf8Text)
{
    // The span is a pair of byte offsets while erase takes a length, hence the subtraction; equal
    // offsets cut nothing.
    const auto [from, to] = declaredEncodingSpan(utf8Text);
    std::string text(utf8Text);
    text.erase(from, to - from);
    return text;
}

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
            // A line is looked up through a fresh source, leaving the one being parsed where it
            // is. It passes through FormatSource too, so lines are counted in the same text the
            // parse reads.
            PiecesSource again(utf8Text);
            FormatSource cut(again);
            return lineOfSource(cut, line);
        },
        writer, true, [] {});
    if (run.writeFailure)
        std::rethrow_exception(run.writeFailure);
    // Version, standalone and a kept encoding carried over; the version
    // "1.0" when only the others are there.
    const std::optional<std::string>& declaration = run.outcome.declaration;
    const std::string version = declaredValue(declaration, "version");
    const std::string encoding = declaredValue(declaration, "encoding");
    const std::string standalone = declaredValue(declaration, "standalone");
    // A source that declares none of the three gets no declaration. With only standalone="yes",
    // the result declares version "1.0" and that standalone.
    if (version.empty() && encoding.empty() && standalone.empty())
        return body;
    std::string result;
    Utf8Sink head(result);
    // The declaration is known only once the run is over, when the body is already written, so it
    // goes into its own string and is put in front.
    NodeWriter(head).declaration(buildDeclarationText(version.empty() ? "1.0" : version, encoding, standalone));
    return result + body;
}

ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, std::string_view editorTextUtf8)
{
    // The lambda selects the overload taking a source factory, so this does not call itself.
    return validateXml(doc, editorLines, [editorTextUtf8] { return std::make_unique<PiecesSource>(editorTextUtf8); });
}

}  // namespace quillon
