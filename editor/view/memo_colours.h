#pragma once
// The editor's colour properties: the ones a colour scheme sets, with the
// values the editor starts with.

#include "editor/syntax/style_types.h"

#include <QColor>

namespace quillon {

struct MemoColours {
    Rgb font = 0x800000;           // plain text (clMaroon)
    Rgb background = 0xFFFFFF;     // BkColor
    Rgb selText = 0xFFFFFF;        // SelColor
    Rgb selBackground = 0x000080;  // SelBkColor (clNavy)
    Rgb rightMargin = 0xDFE7EF;    // RightMarginColor
    Rgb gutterFrom = 0xD0DCE8;     // Gutter.GutterColor
    Rgb gutterTo = 0xFFFFFF;       // Gutter.GutterColorTo
    Rgb lineNumbers = 0x000000;    // Gutter.LineNumberTextColor
    Rgb gutterBorder = 0x808080;   // Gutter.BorderColor, the same in every scheme

    bool operator==(const MemoColours&) const = default;
};

inline QColor toQColor(Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

}  // namespace quillon
