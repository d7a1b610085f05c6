// Keeps libxml2 quiet and offline while our code calls it.

#include "xmldoc/libxml_session.h"

#include "xmldoc/external_refusal.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace quillon {

namespace {

void dropGenericMessage(void*, const char*, ...) {}
void dropStructuredMessage(void*, xmlErrorPtr) {}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternalResource);
    });
}

}  // namespace

LibxmlSession::LibxmlSession()
{
    initialiseOnce();
    oldGenericContext_ = xmlGenericErrorContext;
    oldGeneric_ = xmlGenericError;
    oldStructuredContext_ = xmlStructuredErrorContext;
    oldStructured_ = xmlStructuredError;
    xmlSetGenericErrorFunc(nullptr, dropGenericMessage);
    xmlSetStructuredErrorFunc(nullptr, dropStructuredMessage);
}

LibxmlSession::~LibxmlSession()
{
    xmlSetGenericErrorFunc(oldGenericContext_, oldGeneric_);
    xmlSetStructuredErrorFunc(oldStructuredContext_, oldStructured_);
}

XmlDocPtr newEmptyDocument()
{
    XmlDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc)
        throw std::bad_alloc();
    return doc;
}

}  // namespace quillon
