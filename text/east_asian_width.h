#pragma once
// How many cells of the editor's column grid a character takes: two for the
// East Asian wide and fullwidth characters (ideographs, kana, Hangul
// syllables, fullwidth forms, most emoji), one for every other character.

namespace quillon {

bool isWideCharacter(char32_t c);

inline int cellWidth(char32_t c)
{
    return c >= 0x1100 && isWideCharacter(c) ? 2 : 1;
}

}  // namespace quillon
