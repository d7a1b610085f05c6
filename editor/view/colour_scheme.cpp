/*
 * Holds two fixed colour tables and copies one of them into a memo. A table is built on its first
 * request and lives until the program ends, so a reference to it stays valid. The style set is
 * kept as a function pointer and fetched only when a scheme is applied.
 */
#include "editor/view/colour_scheme.h"

#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"

namespace quillon {

const ColourScheme& twilightScheme()
{
    static const ColourScheme scheme{
        "ColourschemeTwilight1",
        "ColourschemeClassic1",
        0x9B703F,
        0x000000,
        0x000000,
        0x2E3436,
        0x2E3436,
        0x2E3436,
        0xFFFFFF,
        &AdvXMLMemoStyler2,
        0x3E3E3E,
    };
    return scheme;
}

// Choosing Classic does not give back the start-up look exactly: the margin
// line and the selection background stay dark.
const ColourScheme& classicScheme()
{
    static const ColourScheme scheme{
        "ColourschemeClassic1",
        "ColourschemeTwilight1",
        0x800000,
        0xFFFFFF,
        0xFFFFFF,
        0x2E3436,
        0xD0DCE8,
        0xFFFFFF,
        0x000000,
        &AdvXMLMemoStyler1,
        0x3E3E3E,
    };
    return scheme;
}

void applyColourScheme(TAdvMemo& memo, const ColourScheme& scheme)
{
    // Starts from the memo's present colours, so the gutter border, which a scheme does not carry,
    // keeps its value.
    MemoColours colours = memo.colours();
    colours.font = scheme.font;
    colours.background = scheme.background;
    colours.selText = scheme.selText;
    colours.rightMargin = scheme.rightMargin;
    colours.gutterFrom = scheme.gutterFrom;
    colours.gutterTo = scheme.gutterTo;
    colours.lineNumbers = scheme.lineNumbers;
    memo.setColours(colours);
    memo.setSyntaxStyles(&scheme.styles());
    // The first setColours call still passed the old selection background; the second completes
    // the set.
    colours.selBackground = scheme.selBackground;
    memo.setColours(colours);
}

}  // namespace quillon
