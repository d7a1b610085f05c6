// Parses XML text into a libxml2 document shaped for our document model.

#include "xmldoc/xml_parser.h"

#include "xmldoc/external_refusal.h"
#include "xmldoc/pruned_tree.h"
#include "xmldoc/tree_edit.h"
#include "text/char_set.h"
#include "text/file_encoding.h"
#include "text/utf8_text.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_types.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>

namespace quillon {

namespace {

constexpr std::size_t kDeclarationWindow = 4096;

// Hands a text source to libxml2's reader callback: what the source raises
// waits until the parse is over (nothing may cross libxml2's C frames), and
// the first bytes are kept for the declaration when no head was given.
struct SourceReader {
    TextSource* source;
    std::string* head;  // null: the head is known already
    std::exception_ptr failure;

    static int read(void* context, char* buffer, int length)
    {
        auto* self = static_cast<SourceReader*>(context);
        try {
            const std::size_t n = self->source->read(buffer, static_cast<std::size_t>(length));
            if (self->head && self->head->size() < kDeclarationWindow)
                self->head->append(buffer, std::min(n, kDeclarationWindow - self->head->size()));
            return static_cast<int>(n);
        } catch (...) {
            self->failure = std::current_exception();
            return -1;
        }
    }

    // A parse that stopped early has not read the whole text; what the rest
    // of it raises comes first all the same.
    void readToEnd()
    {
        if (failure || !source->canFail())
            return;
        try {
            char buffer[16 * 1024];
            while (source->read(buffer, sizeof buffer) != 0) {
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

std::string trimmedMessage(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

class ParseRun;
thread_local ParseRun* currentRun = nullptr;

// One parse: collects the first error and the external resources refused.
class ParseRun : public RefusalListener {
public:
    ParseRun(unsigned parseOptions, SourceLine sourceLine)
        : parseOptions_(parseOptions), sourceLine_(std::move(sourceLine))
    {
    }

    // A parse that keeps the whole tree.
    ParseOutcome run(SourceReader& reader, const char* encoding, int extraOptions, std::string_view head)
    {
        LibxmlSession session;
        ParseOutcome outcome;
        XmlDocPtr doc = parse(reader, encoding, extraOptions, nullptr);
        if (!doc) {
            outcome.record = first_;
            return outcome;
        }
        if (!(parseOptions_ & poPreserveWhiteSpace))
            removeWhiteSpaceText(doc.get());
        if (doc->standalone != -1)
            insertDeclaration(doc.get(), declarationFor(doc.get(), headOf(reader, head)));
        outcome.doc = std::move(doc);
        return outcome;
    }

    // A parse that frees the tree as it goes. Without validation every node
    // goes once complete; with it, an element's children go when it ends.
    StreamOutcome stream(SourceReader& reader, const char* encoding, int extraOptions, std::string_view head,
                         NodeObserver* observer)
    {
        LibxmlSession session;
        StreamOutcome outcome;
        Streaming streaming{validating() ? Pruning::whenParentEnds : Pruning::whenComplete, observer};
        XmlDocPtr doc = parse(reader, encoding, extraOptions, &streaming);
        outcome.hasElement = streaming.sawElement;
        if (!doc) {
            outcome.record = first_;
            return outcome;
        }
        outcome.succeeded = true;
        if (doc->standalone != -1)
            outcome.declaration = declarationFor(doc.get(), headOf(reader, head));
        for (xmlNodePtr node = doc->children; node; node = node->next)
            outcome.hasDocumentType = outcome.hasDocumentType || node->type == XML_DTD_NODE;
        return outcome;
    }

private:
    struct Streaming {
        Pruning pruning;
        NodeObserver* observer;
        bool sawElement = false;
    };

    // The parse itself: the document, or null with the first error recorded.
    // What the source raised is raised again here, before any parse error.
    XmlDocPtr parse(SourceReader& reader, const char* encoding, int extraOptions, Streaming* streaming)
    {
        xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
        if (!ctxt)
            throw std::bad_alloc();
        ctxt_ = ctxt;
        ctxt->sax->serror = &ParseRun::onStructuredError;
        // The checks of IDREF values at the end of the document report
        // through the global handler, not the context's.
        xmlSetStructuredErrorFunc(nullptr, &ParseRun::onStructuredError);
        ParseRun* outer = currentRun;
        currentRun = this;
        ScopedRefusalListener refusals(*this);

        int options = XML_PARSE_NONET | extraOptions;
        if (validating())
            options |= XML_PARSE_DTDVALID;
        // A streamed parse keeps no names: without a dictionary of its own,
        // the one libxml2 keeps every short text and attribute value in
        // (each ID among them) grows with the document, and its lookups
        // slow down as it fills.
        if (streaming)
            options |= XML_PARSE_NODICT;
        // XML_PARSE_NOBLANKS is not used: its heuristics also drop blanks
        // before a line break inside text that is not white space only.
        // removeWhiteSpaceText removes exactly the white-space-only nodes.
        XmlDocPtr doc;
        bool failed = true;
        {
            std::optional<PrunedTreeBuilder> builder;
            if (streaming)
                builder.emplace(ctxt, streaming->pruning, streaming->observer);
            doc.reset(xmlCtxtReadIO(ctxt, &SourceReader::read, nullptr, &reader, nullptr, encoding, options));
            // libxml2 keeps its validity verdict, IDREF checks included, in
            // ctxt->valid, which a document without a DTD also clears.
            const bool invalid = validating() && doc && doc->intSubset && !ctxt->valid;
            // libxml2 stops a parse that ran out of memory without always
            // clearing wellFormed: what it built is then incomplete.
            const bool outOfMemory = ctxt->errNo == XML_ERR_NO_MEMORY;
            failed = !doc || !ctxt->wellFormed || !ctxt->nsWellFormed || hasError_ || invalid || outOfMemory;
            if (failed && !hasError_ && otherError_) {
                first_ = *otherError_;
                hasError_ = true;
            }
            if (outOfMemory && !hasError_)
                record(XML_ERR_NO_MEMORY, 1, 1, "There is not enough memory to read the document");
            if (failed && !hasError_)
                record(ctxt->errNo ? ctxt->errNo : XML_ERR_INTERNAL_ERROR, 1, 1,
                       invalid ? "The document is not valid" : "The document could not be parsed");
            if (streaming)
                streaming->sawElement = builder->sawElement();
        }
        currentRun = outer;
        xmlFreeParserCtxt(ctxt);
        ctxt_ = nullptr;
        if (failed)
            reader.readToEnd();
        if (reader.failure)
            std::rethrow_exception(reader.failure);
        if (failed)
            doc.reset();
        return doc;
    }

    bool validating() const { return parseOptions_ & poValidateOnParse; }

    static std::string_view headOf(const SourceReader& reader, std::string_view head)
    {
        return reader.head ? std::string_view(*reader.head) : head;
    }

    static void onStructuredError(void*, xmlErrorPtr error)
    {
        // No exception may cross libxml2's C frames; losing a message is the
        // only possible cost.
        try {
            if (currentRun && error)
                currentRun->onError(*error);
        } catch (...) {
        }
    }

    void onError(const xmlError& error)
    {
        if (error.level < XML_ERR_ERROR)
            return;
        // For us a document without a document type declaration is valid.
        if (error.code == XML_DTD_NO_DTD && !(ctxt_->myDoc && ctxt_->myDoc->intSubset))
            return;
        // Without validation an entity that may be declared in an external
        // DTD we do not read stays an unexpanded reference.
        if (error.code == XML_WAR_UNDECLARED_ENTITY && !validating())
            return;
        int line = error.line;
        int column = error.int2;
        documentPosition(error.ctxt, line, column);
        if (validating() || breaksWellFormedness(error))
            record(error.code, line, column, trimmedMessage(error.message));
        else if (!otherError_)
            otherError_ = makeRecord(error.code, line, column, trimmedMessage(error.message));
    }

    // Without validation only what makes a document not well-formed, and
    // namespace errors, fail the parse. libxml2 also reports validity
    // problems of the document type declaration while reading it (an ID
    // defined twice, an element declared twice, a default value that does
    // not fit, a system literal that is no URI) as plain errors; those are
    // kept only in case the parse fails without a reason of its own.
    static bool breaksWellFormedness(const xmlError& error)
    {
        return error.level == XML_ERR_FATAL || error.domain == XML_FROM_NAMESPACE;
    }

    void externalResourceRefused(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) override
    {
        try {
            noteRefusal(url, publicId, ctxt);
        } catch (...) {
        }
    }

    void noteRefusal(const char* url, const char* publicId, xmlParserCtxtPtr ctxt)
    {
        if (!validating())
            return;
        const char* kind = "entity";
        if (ctxt && ctxt->inSubset == 2)
            kind = "DTD";
        else if (ctxt && ctxt->inSubset == 1)
            kind = "parameter entity";
        const std::string name = url ? url : (publicId ? publicId : "");
        int line = 0;
        int column = 0;
        documentPosition(nullptr, line, column);
        record(XML_IO_LOAD_ERROR, line, column,
               std::string("The external ") + kind + " \"" + name
                   + "\" was not read (external files are never loaded), so the document cannot be validated");
    }

    // Positions inside an entity's text are reported where the document
    // refers to the entity.
    void documentPosition(void* errorContext, int& line, int& column) const
    {
        if (!ctxt_ || !ctxt_->inputTab || ctxt_->inputNr < 1)
            return;
        if (errorContext == ctxt_ && ctxt_->inputNr == 1 && line > 0)
            return;
        xmlParserInputPtr input = ctxt_->inputTab[0];
        line = input->line;
        column = input->col;
    }

    void record(int code, int line, int column, std::string reason)
    {
        if (hasError_)
            return;
        hasError_ = true;
        first_ = makeRecord(code, line, column, std::move(reason));
    }

    ParseErrorRecord makeRecord(int code, int line, int column, std::string reason) const
    {
        ParseErrorRecord made;
        made.errorCode = code;
        made.line = line;
        made.linePos = column;
        made.reason = std::move(reason);
        made.srcText = sourceLine_(line);
        return made;
    }

    static std::string declarationFor(xmlDocPtr doc, std::string_view head)
    {
        if (auto text = leadingDeclarationText(head))
            return *text;
        // A text in UTF-16, UCS-4 or EBCDIC: rebuild from what the parser read.
        const char* standalone = doc->standalone == 1 ? "yes" : doc->standalone == 0 ? "no" : "";
        const auto str = [](const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; };
        return buildDeclarationText(str(doc->version), str(doc->encoding), standalone);
    }

    unsigned parseOptions_;
    SourceLine sourceLine_;
    xmlParserCtxtPtr ctxt_ = nullptr;
    bool hasError_ = false;
    ParseErrorRecord first_;
    std::optional<ParseErrorRecord> otherError_;  // the first error that fails nothing by itself
};

std::string headOfLines(const LineList& lines)
{
    std::string head;
    for (int i = 0; i < lines.size() && head.size() < kDeclarationWindow; ++i)
        head.append(lines[i]).append("\r\n");
    return head;
}

// Lines never hold the bytes of UTF-16 or UTF-32: lines declaring such an
// encoding hold the characters of a file read in it, in UTF-8 (the editor's
// model), and are read as UTF-8 whatever the declaration names.
struct LinesEncoding {
    const char* name = nullptr;  // nothing: as the bytes and the declaration say
    int options = 0;
};

LinesEncoding encodingOfLines(std::string_view head)
{
    if (wideEncodingNamed(declaredEncoding(head)))
        return {"UTF-8", XML_PARSE_IGNORE_ENC};
    return {};
}

SourceLine lineOfLines(const LineList& lines)
{
    return [&lines](int line) {
        return line >= 1 && line <= lines.size() ? std::string(lines[line - 1]) : std::string();
    };
}

}  // namespace

ParseOutcome parseXmlLines(const LineList& lines, unsigned parseOptions)
{
    ParseRun run(parseOptions, lineOfLines(lines));
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, nullptr};
    const std::string head = headOfLines(lines);
    const LinesEncoding encoding = encodingOfLines(head);
    return run.run(reader, encoding.name, encoding.options, head);
}

StreamOutcome checkXmlLines(const LineList& lines, unsigned parseOptions)
{
    ParseRun run(parseOptions, lineOfLines(lines));
    LinesSource source(lines);
    SourceReader reader{&source, nullptr, nullptr};
    const std::string head = headOfLines(lines);
    const LinesEncoding encoding = encodingOfLines(head);
    return run.stream(reader, encoding.name, encoding.options, head, nullptr);
}

ParseOutcome parseXmlUnicode(std::string_view utf8, unsigned parseOptions)
{
    return parseXmlUnicode(utf8, {}, parseOptions);
}

ParseOutcome parseXmlUnicode(std::string_view head, std::string_view rest, unsigned parseOptions)
{
    ParseRun run(parseOptions, [head, rest](int line) {
        PiecesSource text(head, rest);
        return lineOfSource(text, line);
    });
    PiecesSource source(head, rest);
    std::string start;
    SourceReader reader{&source, &start, nullptr};
    return run.run(reader, "UTF-8", XML_PARSE_IGNORE_ENC, {});
}

StreamOutcome checkXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions)
{
    ParseRun run(parseOptions, sourceLine);
    std::string start;
    SourceReader reader{&source, &start, nullptr};
    return run.stream(reader, "UTF-8", XML_PARSE_IGNORE_ENC, {}, nullptr);
}

StreamOutcome streamXmlUnicode(TextSource& source, const SourceLine& sourceLine, unsigned parseOptions,
                               NodeObserver& observer)
{
    ParseRun run(parseOptions, sourceLine);
    std::string start;
    SourceReader reader{&source, &start, nullptr};
    return run.stream(reader, "UTF-8", XML_PARSE_IGNORE_ENC, {}, &observer);
}

}  // namespace quillon
