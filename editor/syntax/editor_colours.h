#pragma once
// The colours the editor itself contributes to syntax colouring.

#include "editor/syntax/style_types.h"

namespace quillon {

struct EditorColours {
    Rgb fontColor = 0;          // plain text
    TFontStyles fontStyle = 0;  // plain text
    Rgb background = 0;         // behind plain text
    TCharStyle urlStyle;        // web addresses

    bool operator==(const EditorColours&) const = default;
};

}  // namespace quillon
