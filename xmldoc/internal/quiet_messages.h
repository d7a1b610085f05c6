#pragma once
// libxml2's messages that no parse collects go nowhere: never to stderr.

namespace quillon {

// For the calling thread (libxml2 keeps its error handlers per thread).
void quietenThisThread();
// For the threads started from now on.
void quietenLaterThreads();

}  // namespace quillon
