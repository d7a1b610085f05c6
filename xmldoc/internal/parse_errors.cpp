// The errors of one parse and the record of the first.

#include "xmldoc/internal/parse_errors.h"

#include "text/work_progress.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parser_context.h"

#include <libxml/xmlerror.h>

namespace quillon {

namespace {

std::string trimmedMessage(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// libxml2's words for its nesting limit name a parser option the user cannot
// set; say what the document does instead.
std::string readableReason(std::string message)
{
    constexpr std::string_view kDepth = "Excessive depth in document: ";
    if (!message.starts_with(kDepth))
        return message;
    const std::size_t end = message.find(' ', kDepth.size());
    const std::string limit = message.substr(kDepth.size(), end - kDepth.size());
    return "The document nests its elements more than " + limit + " levels deep, deeper than Quillon reads";
}

}  // namespace

ParseErrors::ParseErrors(bool validating, SourceLine sourceLine)
    : validating_(validating), sourceLine_(std::move(sourceLine))
{
}

// No exception may cross libxml2's C frames; losing a message is the only
// possible cost.
void ParseErrors::onContextError(void* ctxt, XmlErrorArg error)
{
    try {
        ParserContext* context = ParserContext::of(ctxt);
        if (context && error)
            context->errors().onError(*error);
    } catch (...) {
    }
}

void ParseErrors::onThreadError(void* errors, XmlErrorArg error)
{
    try {
        if (errors && error)
            static_cast<ParseErrors*>(errors)->onError(*error);
    } catch (...) {
    }
}

void ParseErrors::onError(const xmlError& error)
{
    if (error.level < XML_ERR_ERROR)
        return;
    // For us a document without a document type declaration is valid.
    if (error.code == XML_DTD_NO_DTD) {
        xmlDocPtr doc = ctxt_ ? libxml_private::documentBeingBuilt(ctxt_) : nullptr;
        if (!(doc && doc->intSubset))
            return;
    }
    // Without validation an entity that may be declared in an external
    // DTD we do not read stays an unexpanded reference.
    if (error.code == XML_WAR_UNDECLARED_ENTITY && !validating_)
        return;
    const bool fatal = error.level == XML_ERR_FATAL;
    if (skipsUnlisted(fatal))
        return;
    int line = error.line;
    int column = error.int2;
    documentPosition(error.ctxt, line, column);
    std::string reason = readableReason(trimmedMessage(error.message));
    if (validating_ || breaksWellFormedness(error))
        record(error.code, line, column, std::move(reason), fatal);
    else if (!otherError_)
        otherError_ = makeRecord(error.code, line, column, std::move(reason));
}

// Once the first error is recorded, an error past the list's end needs no
// words: one past its limit is only counted, and none is kept after an error
// that ends it (libxml2 reads no more content after a fatal error, so what it
// says then is no problem of the document).
bool ParseErrors::skipsUnlisted(bool endsList)
{
    if (!validating_ || !hasError_)
        return false;
    if (listEnded_)
        return true;
    if (!problems_.full())
        return false;
    problems_.countOneMore();
    listEnded_ = endsList;
    return true;
}

// Without validation only what makes a document not well-formed, and
// namespace errors, fail the parse. libxml2 also reports validity problems
// of the document type declaration while reading it (an ID defined twice, an
// element declared twice, a default value that does not fit, a system
// literal that is no URI) as plain errors; those are kept only in case the
// parse fails without a reason of its own.
bool ParseErrors::breaksWellFormedness(const xmlError& error)
{
    return error.level == XML_ERR_FATAL || error.domain == XML_FROM_NAMESPACE;
}

void ParseErrors::externalResourceRefused(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) noexcept
{
    try {
        noteRefusal(url, publicId, ctxt);
    } catch (...) {
    }
}

void ParseErrors::noteRefusal(const char* url, const char* publicId, xmlParserCtxtPtr ctxt)
{
    if (!validating_)
        return;
    const char* kind = "entity";
    const int subset = ctxt ? libxml_private::subsetBeingRead(ctxt) : 0;
    if (subset == 2)
        kind = "DTD";
    else if (subset == 1)
        kind = "parameter entity";
    const std::string name = url ? url : (publicId ? publicId : "");
    int line = 0;
    int column = 0;
    documentPosition(nullptr, line, column);
    // Without the declarations it holds, every later validity error would
    // be a false one: the list ends here.
    record(XML_IO_LOAD_ERROR, line, column,
           std::string("The external ") + kind + " \"" + name +
               "\" was not read (external files are never loaded), so the document cannot be validated",
           true);
}

// Positions inside an entity's text are reported where the document refers
// to the entity.
void ParseErrors::documentPosition(void* errorContext, int& line, int& column) const
{
    if (!ctxt_ || libxml_private::openInputs(ctxt_) < 1)
        return;
    if (errorContext == ctxt_ && libxml_private::openInputs(ctxt_) == 1 && line > 0)
        return;
    const libxml_private::InputPosition position = libxml_private::documentInputPosition(ctxt_);
    line = position.line;
    column = position.column;
}

void ParseErrors::settle(bool failed, bool outOfMemory, bool invalid, int errorNumber)
{
    if (failed && !hasError_ && otherError_) {
        first_ = *otherError_;
        hasError_ = true;
    }
    // libxml2 stops a parse that ran out of memory without always clearing
    // wellFormed: what it built is then incomplete.
    if (outOfMemory && !hasError_)
        record(XML_ERR_NO_MEMORY, 1, 1, "There is not enough memory to read the document", true);
    if (failed && !hasError_)
        record(errorNumber ? errorNumber : XML_ERR_INTERNAL_ERROR, 1, 1,
               invalid ? "The document is not valid" : "The document could not be parsed", true);
}

void ParseErrors::record(int code, int line, int column, std::string reason, bool endsList)
{
    if (validating_ && !listEnded_) {
        problems_.add({line, column, reason});
        listEnded_ = endsList;
    }
    if (hasError_)
        return;
    hasError_ = true;
    first_ = makeRecord(code, line, column, std::move(reason));
}

ParseErrorRecord ParseErrors::makeRecord(int code, int line, int column, std::string reason) const
{
    ParseErrorRecord made;
    made.errorCode = code;
    made.line = line;
    made.linePos = column;
    made.reason = std::move(reason);
    // A parse the user stopped ends in the stop, not in this record: the
    // source line, which may lie far into the text, is not looked for.
    const WorkProgress* progress = currentWorkProgress();
    if (!progress || !progress->stopRequested())
        made.srcText = sourceLine_(line);
    return made;
}

}  // namespace quillon
