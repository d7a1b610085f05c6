// The program's one set-up of libxml2.

#include "xmldoc/libxml_session.h"

#include "xmldoc/internal/external_refusal.h"
#include "xmldoc/internal/quiet_messages.h"
#include "text/memory_advice.h"

#include <libxml/parser.h>

#include <atomic>
#include <stdexcept>

namespace quillon {

namespace {
std::atomic<bool> sessionOpen{false};
}

LibxmlSession::LibxmlSession()
{
    if (sessionOpen.exchange(true))
        throw std::logic_error("A LibxmlSession exists already: the program makes one at start-up");
    xmlInitParser();
    quietenThisThread();
    quietenLaterThreads();
    installExternalResourcePolicy();
    growHeapsInLargeSteps();
}

// libxml2 stays initialised and the loader installed: xmlCleanupParser would
// pull its state from under anything still holding a tree.
LibxmlSession::~LibxmlSession()
{
    sessionOpen = false;
}

bool LibxmlSession::isOpen()
{
    return sessionOpen.load();
}

}  // namespace quillon
