#pragma once
// The editor's colour properties: the ones a colour scheme sets, with the
// values the editor starts with.

#include <QColor>

namespace quillon {

struct MemoColours {
    QColor font{0x80, 0x00, 0x00};           // plain text (clMaroon)
    QColor background{0xFF, 0xFF, 0xFF};     // BkColor
    QColor selText{0xFF, 0xFF, 0xFF};        // SelColor
    QColor selBackground{0x00, 0x00, 0x80};  // SelBkColor (clNavy)
    QColor rightMargin{0xDF, 0xE7, 0xEF};    // RightMarginColor
    QColor gutterFrom{0xD0, 0xDC, 0xE8};     // Gutter.GutterColor
    QColor gutterTo{0xFF, 0xFF, 0xFF};       // Gutter.GutterColorTo
    QColor lineNumbers{0x00, 0x00, 0x00};    // Gutter.LineNumberTextColor
    QColor gutterBorder{0x80, 0x80, 0x80};   // Gutter.BorderColor, the same in every scheme
};

}  // namespace quillon
