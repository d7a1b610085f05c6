#pragma once
// The errors of one parse: libxml2 reports each through the parse's context
// (or, for the checks at the end of a validated document, through the
// thread's handler); the first that fails the parse is kept as its record,
// and a validating parse lists them all.

#include "xmldoc/internal/libxml_version.h"
#include "xmldoc/parse_problems.h"
#include "xmldoc/xml_errors.h"
#include "xmldoc/xml_parser.h"

#include <libxml/parser.h>

#include <optional>
#include <string>

namespace quillon {

class ParseErrors {
public:
    ParseErrors(bool validating, SourceLine sourceLine);

    // The document's own context, for positions and what the parse has
    // built; detached (null) once the parse is over.
    void attach(xmlParserCtxtPtr ctxt) { ctxt_ = ctxt; }

    // The handler of the parse's SAX table; libxml2 hands it the context.
    static void onContextError(void* ctxt, XmlErrorArg error);
    // The thread's handler while the parse runs; it is handed this object.
    static void onThreadError(void* errors, XmlErrorArg error);
    // An external resource the loader refused; under validation its lack
    // fails the parse with a reason that says so.
    void externalResourceRefused(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) noexcept;

    // Once the parse is over: a parse that failed without an error of its
    // own takes the first error that failed nothing by itself, or a reason
    // made from what libxml2 says.
    void settle(bool failed, bool outOfMemory, bool invalid, int errorNumber);

    bool hasError() const { return hasError_; }
    const ParseErrorRecord& first() const { return first_; }
    // Under validation, every error up to the first that makes the document
    // not well-formed (or leaves it unreadable); empty otherwise.
    ParseProblems takeProblems() { return std::move(problems_); }

private:
    void onError(const xmlError& error);
    static bool breaksWellFormedness(const xmlError& error);
    void noteRefusal(const char* url, const char* publicId, xmlParserCtxtPtr ctxt);
    void documentPosition(void* errorContext, int& line, int& column) const;
    bool skipsUnlisted(bool endsList);
    void record(int code, int line, int column, std::string reason, bool endsList);
    ParseErrorRecord makeRecord(int code, int line, int column, std::string reason) const;

    bool validating_;
    SourceLine sourceLine_;
    xmlParserCtxtPtr ctxt_ = nullptr;
    bool hasError_ = false;
    ParseErrorRecord first_;
    std::optional<ParseErrorRecord> otherError_;  // the first error that fails nothing by itself
    ParseProblems problems_;
    bool listEnded_ = false;
};

}  // namespace quillon
