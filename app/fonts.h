#pragma once
// Stand-ins for the fonts the window layouts name.

namespace quillon {

// Registers the substitutes; call before the first window is built.
void registerFontSubstitutes();

}  // namespace quillon
