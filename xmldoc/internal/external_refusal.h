#pragma once
// How libxml2 loads what a document names outside itself: the one place that
// decides it. A validating parse reads its DTD and the DTD's parameter
// entities where external_reads.h allows; every other external resource is
// refused, and the parse that asked is told, so that a validating parse can
// say why it cannot validate. libxml2 opens local files only.

namespace quillon {

// Installs the program's external entity loader; the LibxmlSession does this
// once at start-up.
void installExternalResourcePolicy();

}  // namespace quillon
