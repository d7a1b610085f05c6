// The external entity loader that refuses every external resource.

#include "xmldoc/external_refusal.h"

namespace quillon {

namespace {
// Kept for each thread, so parses running side by side each tell their own listener.
thread_local RefusalListener* currentListener = nullptr;
}

ScopedRefusalListener::ScopedRefusalListener(RefusalListener& listener)
    : previous_(currentListener)
{
    currentListener = &listener;
}

ScopedRefusalListener::~ScopedRefusalListener()
{
    // Putting the previous listener back lets scopes nest, provided they end in reverse order.
    currentListener = previous_;
}

xmlParserInputPtr refuseExternalResource(const char* url, const char* publicId, xmlParserCtxtPtr ctxt)
{
    if (currentListener)
        currentListener->externalResourceRefused(url, publicId, ctxt);
    // Null gives libxml2 no input to read.
    return nullptr;
}

}  // namespace quillon
