#pragma once
// The two colour schemes of the editor: a fixed list of colours plus a style
// set each. Applying one sets them in a fixed order and recolours the text;
// the text, caret, selection and undo history are untouched.

#include "editor/syntax/style_types.h"

namespace quillon {

class TAdvMemo;

struct ColourScheme {
    const char* checkedItem;    // the menu item that gets the check mark
    const char* uncheckedItem;  // the one that loses it
    Rgb font;
    Rgb background;
    Rgb selText;
    Rgb rightMargin;
    Rgb gutterFrom;
    Rgb gutterTo;
    Rgb lineNumbers;
    const TAdvXMLMemoStyler& (*styles)();
    Rgb selBackground;
};

const ColourScheme& twilightScheme();
const ColourScheme& classicScheme();

// Sets the scheme's colours and attaches its style set, in that order.
void applyColourScheme(TAdvMemo& memo, const ColourScheme& scheme);

}  // namespace quillon
