// One parse's libxml2 context and what our callbacks find through it.

#include "xmldoc/internal/parser_context.h"

#include "xmldoc/internal/cdata_sections.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/parse_errors.h"
#include "xmldoc/internal/quiet_messages.h"
#include "xmldoc/libxml_session.h"

#include <new>
#include <stdexcept>

namespace quillon {

namespace {

// The checks of IDREF values at the end of a validated document report
// through the thread's handler, not the context's: for the read, the
// thread's handler collects into the parse's errors.
class ThreadErrorsCollected {
public:
    explicit ThreadErrorsCollected(ParseErrors& errors)
    {
        xmlSetStructuredErrorFunc(&errors, &ParseErrors::onThreadError);
    }
    ~ThreadErrorsCollected() { quietenThisThread(); }
    ThreadErrorsCollected(const ThreadErrorsCollected&) = delete;
    ThreadErrorsCollected& operator=(const ThreadErrorsCollected&) = delete;
};

}  // namespace

ParserContext::ParserContext(ParseErrors& errors) : errors_(errors)
{
    if (!LibxmlSession::isOpen())
        throw std::logic_error("No LibxmlSession: the program makes one at start-up, before any parse");
    ctxt_.reset(xmlNewParserCtxt());
    if (!ctxt_)
        throw std::bad_alloc();
    libxml_private::setHooks(ctxt_.get(), this);
    xmlSAXHandler& sax = libxml_private::saxHandler(ctxt_.get());
    sax.serror = &ParseErrors::onContextError;
    sax.cdataBlock = &keepCdataSection;
    errors_.attach(ctxt_.get());
}

ParserContext::~ParserContext()
{
    errors_.attach(nullptr);
}

ParserContext* ParserContext::of(void* ctxt)
{
    return ctxt ? static_cast<ParserContext*>(libxml_private::hooks(static_cast<xmlParserCtxtPtr>(ctxt))) : nullptr;
}

XmlDocPtr ParserContext::read(xmlInputReadCallback readCallback, void* readContext, const char* encoding, int options)
{
    ThreadErrorsCollected collected(errors_);
    return XmlDocPtr(xmlCtxtReadIO(ctxt_.get(), readCallback, nullptr, readContext, nullptr, encoding, options));
}

}  // namespace quillon
