#pragma once
// How libxml2 loads what a document names outside itself: the one place that
// decides it. Today every external resource is refused (a DTD, an entity, a
// parameter entity); the parse that asked is told, so that a validating
// parse can say why it cannot validate.

namespace quillon {

// Installs the program's external entity loader; the LibxmlSession does this
// once at start-up.
void installExternalResourcePolicy();

}  // namespace quillon
