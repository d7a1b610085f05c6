#pragma once
// The program's pictures, compiled in as resources under ":/pictures".

namespace quillon {

// Registers the pictures; call before the first window is built.
void registerPictures();

}  // namespace quillon
