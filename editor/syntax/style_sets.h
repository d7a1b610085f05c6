#pragma once
// The two XML style sets of the colour schemes: Classic and Twilight.

#include "editor/syntax/style_types.h"

namespace quillon {

// Converts a colour number as the window layouts store it (0x00BBGGRR).
constexpr Rgb rgbFromLayoutColour(std::uint32_t bbggrr)
{
    return ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
}

// Classic: dark markup on a white page; attached at start-up.
const TAdvXMLMemoStyler& AdvXMLMemoStyler1();
// Twilight: the same rules in colours for a black page.
const TAdvXMLMemoStyler& AdvXMLMemoStyler2();

}  // namespace quillon
