#include "editor/view/line_painter.h"

#include "editor/view/memo_colours.h"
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
        styled.setBold(style & fsBold);
        styled.setItalic(style & fsItalic);
        styled.setUnderline(style & fsUnderline);
        styled.setStrikeOut(style & fsStrikeOut);
        fonts_[style] = styled;
    }
    const QFontMetrics metrics(fonts_[0], device);
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
}

const QFont& LinePainter::fontFor(TFontStyles style) const
{
    return fonts_[style & 0x0F];
}

void LinePainter::paint(QPainter& painter, const LineGeometry& at, std::string_view line,
                        const std::vector<StyledSpan>& spans, const SelectionColours& selection) const
{
    const int visibleEnd = at.firstColumn + at.columnCount;
    for (const StyledSpan& span : spans) {
        const int start = std::max(span.start, at.firstColumn);
        const int end = std::min(span.start + span.length, visibleEnd);
        if (start >= end)
            continue;
        const TCharStyle& look = span.style;
        // Split the span where the selection begins and ends; selected
        // characters keep their font style.
        const int selFrom = std::clamp(selection.from, start, end);
        const int selTo = std::clamp(selection.to, start, end);
        if (selFrom < selTo) {
            paintPart(painter, at, line, start, selFrom, look.TextColor, look.BkColor, look.Style);
            paintPart(painter, at, line, selFrom, selTo, selection.text, selection.background, look.Style);
            paintPart(painter, at, line, selTo, end, look.TextColor, look.BkColor, look.Style);
        } else {
            paintPart(painter, at, line, start, end, look.TextColor, look.BkColor, look.Style);
        }
    }
}

void LinePainter::paintPart(QPainter& painter, const LineGeometry& at, std::string_view line,
                            int start, int end, Rgb text, Rgb background, TFontStyles style) const
{
    if (start >= end)
        return;
    const int x = at.left + (start - at.firstColumn) * charWidth_;
    painter.fillRect(x, at.top, (end - start) * charWidth_, lineHeight_, toQColor(background));
    QString characters;
    characters.reserve(end - start);
    for (int column = start; column < end; ++column)
        characters.append(QChar(codepage::toUnicode(static_cast<unsigned char>(line[column]))));
    painter.setFont(fontFor(style));
    painter.setPen(toQColor(text));
    // The font has a fixed pitch, so the run is drawn in one call.
    painter.drawText(x, at.top + ascent_, characters);
}

}  // namespace quillon
