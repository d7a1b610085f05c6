#pragma once
// Unicode simple case folding: each character to the one character that all
// its case forms share ("Å", "å" and the angstrom sign to "å"), so that
// comparing folded characters ignores case the same way in both directions.

#include <vector>

namespace quillon {

char32_t foldCase(char32_t c);

// Every character that folds to `folded` (itself included when it does).
std::vector<char32_t> charactersFoldingTo(char32_t folded);

}  // namespace quillon
