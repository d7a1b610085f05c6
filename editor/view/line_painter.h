#pragma once
// Draws one line of the editor text from its styled spans on a fixed-pitch
// grid: each span's background, then its characters in the span's colour and
// font style; selected characters in the selection colours. The screen and
// the printer use the same painter.

#include "editor/syntax/styled_spans.h"

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QPaintDevice>

#include <array>
#include <string_view>
#include <vector>

class QPainter;

namespace quillon {

struct LineGeometry {
    int left = 0;         // x of the first visible column
    int top = 0;          // y of the line's band
    int firstColumn = 0;  // first visible column
    int columnCount = 0;  // how many columns fit
};

struct SelectionColours {
    int from = 0;  // selected columns [from, to); empty when from >= to
    int to = 0;
    Rgb text = 0;
    Rgb background = 0;
};

class LinePainter {
public:
    LinePainter(const QFont& font, QPaintDevice* device);

    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int ascent() const { return ascent_; }
    void setLineHeight(int height) { lineHeight_ = height; }

    void paint(QPainter& painter, const LineGeometry& at, std::string_view line,
               const std::vector<StyledSpan>& spans, const SelectionColours& selection) const;

private:
    const QRawFont& fontFor(TFontStyles style) const;
    void paintPart(QPainter& painter, const LineGeometry& at, std::string_view line, int start,
                   int end, Rgb text, Rgb background, TFontStyles style) const;

    std::array<QRawFont, 4> fonts_;  // by bold and italic; the run draws lines itself
    int charWidth_ = 1;
    int lineHeight_ = 1;
    int ascent_ = 0;
};

}  // namespace quillon
