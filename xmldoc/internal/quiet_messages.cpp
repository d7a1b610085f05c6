// libxml2's messages that no parse collects go nowhere.

#include "xmldoc/internal/quiet_messages.h"

#include "xmldoc/internal/libxml_version.h"

#include <libxml/globals.h>

namespace quillon {

namespace {

// Two handlers with empty bodies are installed as libxml2's generic and structured error handlers,
// either on the calling thread or, through the xmlThrDef functions, as the defaults that later
// threads start with.
void dropGenericMessage(void*, const char*, ...) {}
void dropStructuredMessage(void*, XmlErrorArg) {}

}  // namespace

void quietenThisThread()
{
    xmlSetGenericErrorFunc(nullptr, dropGenericMessage);
    xmlSetStructuredErrorFunc(nullptr, dropStructuredMessage);
}

void quietenLaterThreads()
{
    xmlThrDefSetGenericErrorFunc(nullptr, dropGenericMessage);
    xmlThrDefSetStructuredErrorFunc(nullptr, dropStructuredMessage);
}

}  // namespace quillon
