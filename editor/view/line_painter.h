#pragma once
// Draws one line of the editor text from its styled spans on a fixed-pitch
// grid: each span's background, then its characters in the span's colour and
// font style; selected characters in the selection colours. A character takes
// one cell of the grid, an East Asian wide one two, a tab the blank cells up
// to the next tab stop; a character the editor font lacks comes from a
// fallback font, inside its cells. The screen and the printer use the same
// painter.

#include "editor/syntax/styled_spans.h"
#include "editor/view/fallback_fonts.h"
#include "text/char_set.h"
#include "text/line_cells.h"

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
    int left = 0;         // x of the first visible cell
    int top = 0;          // y of the line's band
    int firstColumn = 0;  // first visible cell
    int columnCount = 0;  // how many cells fit
    // A character start at or before the first visible cell: placing the
    // characters counts cells from there, not from the line's start.
    CellSpot known;
};

struct SelectionColours {
    int from = 0;  // selected bytes [from, to) of the line; empty when from >= to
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

    // Spans and the selection are in bytes of the line; the geometry in cells.
    void paint(QPainter& painter, const LineGeometry& at, std::string_view line, const std::vector<StyledSpan>& spans,
               const SelectionColours& selection, CharSet set) const;

    // One character as painted: where its bytes and its cells are.
    struct Placed {
        int byte = 0;
        int length = 1;
        int cell = 0;
        int width = 1;
        char32_t character = 0;
    };
    // The characters that show in cells [first, first + count).
    static std::vector<Placed> placeCharacters(std::string_view line, int first, int count, CharSet set,
                                               CellSpot known = {});

private:
    const QRawFont& fontFor(TFontStyles style) const;
    void paintPart(QPainter& painter, const LineGeometry& at, const std::vector<Placed>& placed, int start, int end,
                   Rgb text, Rgb background, TFontStyles style) const;
    void paintDecorations(QPainter& painter, int x, int top, int width, Rgb text, TFontStyles style) const;

    std::array<QRawFont, 4> fonts_;  // by bold and italic
    mutable FallbackFonts fallback_;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    int ascent_ = 0;
    int decorationThickness_ = 1;  // underline and strike-out, in pixels
    int underlineBelow_ = 1;       // from the baseline down
    int strikeOutAbove_ = 1;       // from the baseline up
};

}  // namespace quillon
