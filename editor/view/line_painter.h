#pragma once
// Draws one line of the editor text from its styled runs on a fixed-pitch
// grid: each run's background, then its characters in the run's colour and
// font style; selected characters in the selection colours. The screen and
// the printer use the same painter.

#include "editor/view/styled_run.h"

#include <QColor>
#include <QFont>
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
    QColor text;
    QColor background;
};

class LinePainter {
public:
    LinePainter(const QFont& font, QPaintDevice* device);

    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int ascent() const { return ascent_; }
    void setLineHeight(int height) { lineHeight_ = height; }

    void paint(QPainter& painter, const LineGeometry& at, std::string_view line,
               const std::vector<StyledRun>& runs, const SelectionColours& selection) const;

private:
    const QFont& fontFor(std::uint8_t style) const;
    void paintRun(QPainter& painter, const LineGeometry& at, std::string_view line, int start,
                  int end, const QColor& text, const QColor& background, std::uint8_t style) const;

    std::array<QFont, 16> fonts_;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    int ascent_ = 0;
};

}  // namespace quillon
