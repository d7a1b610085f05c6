#include "editor/view/line_painter.h"

#include "editor/view/memo_colours.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace quillon {

LinePainter::LinePainter(const QFont& font, QPaintDevice* device)
{
    const QFont plain(font, device);
    for (std::size_t style = 0; style < fonts_.size(); ++style) {
        QFont styled = plain;
        styled.setBold(style & fsBold);
        styled.setItalic(style & fsItalic);
        fonts_[style] = QRawFont::fromFont(styled);
    }
    const QFontMetrics metrics(plain, device);
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
}

const QRawFont& LinePainter::fontFor(TFontStyles style) const
{
    return fonts_[style & (fsBold | fsItalic)];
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
    // Each glyph is placed on the whole-pixel grid: the font's own advance is
    // fractional, and a run drawn at that pitch would drift from the columns
    // the caret, the selection and the next piece are placed in.
    const QRawFont& raw = fontFor(style);
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    QList<QPointF> positions(glyphs.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        positions[i] = QPointF(static_cast<qreal>(i) * charWidth_, 0);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(style & fsUnderline);
    run.setStrikeOut(style & fsStrikeOut);
    painter.setPen(toQColor(text));
    painter.drawGlyphRun(QPointF(x, at.top + ascent_), run);
}

}  // namespace quillon
