#include "editor/view/line_painter.h"

#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace quillon {

LinePainter::LinePainter(const QFont& font, QPaintDevice* device)
{
    for (std::size_t style = 0; style < fonts_.size(); ++style) {
        QFont styled(font, device);
        styled.setBold(style & kBold);
        styled.setItalic(style & kItalic);
        styled.setUnderline(style & kUnderline);
        styled.setStrikeOut(style & kStrikeOut);
        fonts_[style] = styled;
    }
    const QFontMetrics metrics(fonts_[0], device);
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
}

const QFont& LinePainter::fontFor(std::uint8_t style) const
{
    return fonts_[style & 0x0F];
}

void LinePainter::paint(QPainter& painter, const LineGeometry& at, std::string_view line,
                        const std::vector<StyledRun>& runs, const SelectionColours& selection) const
{
    const int visibleEnd = at.firstColumn + at.columnCount;
    for (const StyledRun& run : runs) {
        const int start = std::max(run.start, at.firstColumn);
        const int end = std::min(run.start + run.length, visibleEnd);
        if (start >= end)
            continue;
        // Split the run where the selection begins and ends.
        const int selFrom = std::clamp(selection.from, start, end);
        const int selTo = std::clamp(selection.to, start, end);
        if (selFrom < selTo) {
            paintRun(painter, at, line, start, selFrom, run.text, run.background, run.style);
            paintRun(painter, at, line, selFrom, selTo, selection.text, selection.background, run.style);
            paintRun(painter, at, line, selTo, end, run.text, run.background, run.style);
        } else {
            paintRun(painter, at, line, start, end, run.text, run.background, run.style);
        }
    }
}

void LinePainter::paintRun(QPainter& painter, const LineGeometry& at, std::string_view line,
                           int start, int end, const QColor& text, const QColor& background,
                           std::uint8_t style) const
{
    if (start >= end)
        return;
    const int x = at.left + (start - at.firstColumn) * charWidth_;
    painter.fillRect(x, at.top, (end - start) * charWidth_, lineHeight_, background);
    QString characters;
    characters.reserve(end - start);
    for (int column = start; column < end; ++column)
        characters.append(QChar(codepage::toUnicode(static_cast<unsigned char>(line[column]))));
    painter.setFont(fontFor(style));
    painter.setPen(text);
    // The font has a fixed pitch, so the run is drawn in one call.
    painter.drawText(x, at.top + ascent_, characters);
}

}  // namespace quillon
