#pragma once
// The calling thread's handler of libxml2's structured errors, replaced for a
// scope and given back as it was: some of libxml2's calls report through it
// only.

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

namespace quillon {

class ThreadErrorHandler {
public:
    ThreadErrorHandler(void* context, xmlStructuredErrorFunc handler)
        : handler_(xmlStructuredError), context_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(context, handler);
    }
    ~ThreadErrorHandler() { xmlSetStructuredErrorFunc(context_, handler_); }
    ThreadErrorHandler(const ThreadErrorHandler&) = delete;
    ThreadErrorHandler& operator=(const ThreadErrorHandler&) = delete;

private:
    xmlStructuredErrorFunc handler_;
    void* context_;
};

}  // namespace quillon
