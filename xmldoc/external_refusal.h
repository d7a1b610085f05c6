#pragma once
// The external entity loader that refuses every external resource.

#include <libxml/parser.h>

namespace quillon {

// Told about each refused resource while it is installed on this thread.
class RefusalListener {
public:
    virtual void externalResourceRefused(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) = 0;

protected:
    ~RefusalListener() = default;
};

// Installs a listener for the lifetime of the object (one parse).
class ScopedRefusalListener {
public:
    explicit ScopedRefusalListener(RefusalListener& listener);
    ~ScopedRefusalListener();
    ScopedRefusalListener(const ScopedRefusalListener&) = delete;
    ScopedRefusalListener& operator=(const ScopedRefusalListener&) = delete;

private:
    RefusalListener* previous_;
};

// libxml2's external entity loader for the whole program: nothing outside the
// document is ever opened, whatever the document names (a DTD, an entity, a
// parameter entity).
xmlParserInputPtr refuseExternalResource(const char* url, const char* publicId, xmlParserCtxtPtr ctxt);

}  // namespace quillon
