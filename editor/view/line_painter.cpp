#include "editor/view/line_painter.h"

#include "editor/view/memo_colours.h"
#include "text/characters.h"
#include "text/line_cells.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr char32_t kByteOrderMark = U'\uFEFF';

QString utf16Of(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

}  // namespace

LinePainter::LinePainter(const QFont& font, QPaintDevice* device)
    : fallback_(QRawFont::fromFont(QFont(font, device)).pixelSize())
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
    const QFontMetricsF exact(plain, device);
    decorationThickness_ = std::max(1, static_cast<int>(std::lround(exact.lineWidth())));
    underlineBelow_ = std::max(1, static_cast<int>(std::lround(exact.underlinePos())));
    strikeOutAbove_ = std::max(1, static_cast<int>(std::lround(exact.strikeOutPos())));
}

const QRawFont& LinePainter::fontFor(TFontStyles style) const
{
    return fonts_[style & (fsBold | fsItalic)];
}

std::vector<LinePainter::Placed> LinePainter::placeCharacters(std::string_view line, int first, int count, CharSet set,
                                                              CellSpot known)
{
    std::vector<Placed> placed;
    const int end = first + count;
    if (end <= first)
        return placed;
    // From the character under the first visible cell, which may begin left
    // of it, to the last one that begins before the view's end.
    const CellSpot from = characterAtCellFrom(set, line, known, first);
    int cell = from.cell;
    for (std::size_t byte = from.byte; byte < line.size() && cell < end;) {
        const int length = charLengthAt(set, line, byte);
        const char32_t c = charAt(set, line, byte);
        const int width = cellsOfCharacter(c, cell);
        placed.push_back({static_cast<int>(byte), length, cell, width, c});
        cell += width;
        byte += static_cast<std::size_t>(length);
    }
    return placed;
}

void LinePainter::paint(QPainter& painter, const LineGeometry& at, std::string_view line,
                        const std::vector<StyledSpan>& spans, const SelectionColours& selection, CharSet set) const
{
    const std::vector<Placed> placed = placeCharacters(line, at.firstColumn, at.columnCount, set, at.known);
    if (placed.empty())
        return;
    const int visibleEnd = placed.back().byte + placed.back().length;
    for (const StyledSpan& span : spans) {
        const int start = std::max(span.start, placed.front().byte);
        const int end = std::min(span.start + span.length, visibleEnd);
        if (start >= end)
            continue;
        const TCharStyle& look = span.style;
        // Split the span where the selection begins and ends; selected
        // characters keep their font style.
        const int selFrom = std::clamp(selection.from, start, end);
        const int selTo = std::clamp(selection.to, start, end);
        if (selFrom < selTo) {
            paintPart(painter, at, placed, start, selFrom, look.TextColor, look.BkColor, look.Style);
            paintPart(painter, at, placed, selFrom, selTo, selection.text, selection.background, look.Style);
            paintPart(painter, at, placed, selTo, end, look.TextColor, look.BkColor, look.Style);
        } else {
            paintPart(painter, at, placed, start, end, look.TextColor, look.BkColor, look.Style);
        }
    }
}

// Paints the characters whose first byte lies in [start, end).
void LinePainter::paintPart(QPainter& painter, const LineGeometry& at, const std::vector<Placed>& placed, int start,
                            int end, Rgb text, Rgb background, TFontStyles style) const
{
    const auto first =
        std::lower_bound(placed.begin(), placed.end(), start, [](const Placed& p, int byte) { return p.byte < byte; });
    const auto last =
        std::lower_bound(first, placed.end(), end, [](const Placed& p, int byte) { return p.byte < byte; });
    if (first == last)
        return;
    const int x = at.left + (first->cell - at.firstColumn) * charWidth_;
    const int cells = std::prev(last)->cell + std::prev(last)->width - first->cell;
    painter.fillRect(x, at.top, cells * charWidth_, lineHeight_, toQColor(background));
    painter.setPen(toQColor(text));

    // Each glyph is placed on the whole-pixel grid: the font's own advance is
    // fractional, and a run drawn at that pitch would drift from the columns
    // the caret, the selection and the next piece are placed in.
    const QRawFont& raw = fontFor(style);
    QString characters;
    characters.reserve(last - first);
    for (auto p = first; p != last; ++p) {
        if (QChar::requiresSurrogates(p->character)) {
            characters += QChar(QChar::highSurrogate(p->character));
            characters += QChar(QChar::lowSurrogate(p->character));
        } else {
            characters += QChar(static_cast<char16_t>(p->character));
        }
    }
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    QList<quint32> ownGlyphs;
    QList<QPointF> positions;
    std::vector<const Placed*> strangers;  // drawn one by one, in their own cells
    // One glyph a character; should a font engine give one a UTF-16 unit,
    // the second unit of a pair is stepped over.
    const bool glyphPerUnit = glyphs.size() != static_cast<qsizetype>(last - first);
    qsizetype glyph = 0;
    for (auto p = first; p != last; ++p) {
        const quint32 index = glyph < glyphs.size() ? glyphs[glyph] : 0;
        glyph += glyphPerUnit && p->character >= 0x10000 ? 2 : 1;
        if (p->character == U'\t')
            continue;  // blank cells, as spaces would be
        if (index == 0 || p->width > 1 || p->character == kByteOrderMark) {
            strangers.push_back(&*p);
            continue;
        }
        ownGlyphs.push_back(index);
        positions.push_back(QPointF(static_cast<qreal>(p->cell - first->cell) * charWidth_, 0));
    }
    if (!ownGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(ownGlyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(x, at.top + ascent_), run);
    }
    for (const Placed* p : strangers) {
        const QRect cellsRect(at.left + (p->cell - at.firstColumn) * charWidth_, at.top, p->width * charWidth_,
                              lineHeight_);
        if (p->character == kByteOrderMark) {
            // The byte order mark has no glyph; a faint bar lets the user see
            // it and delete it.
            QColor faint = toQColor(text);
            faint.setAlpha(70);
            painter.fillRect(cellsRect.adjusted(1, 2, -1, -2), faint);
            continue;
        }
        const QRawFont* font = raw.supportsCharacter(p->character) ? &raw : fallback_.fontFor(p->character);
        if (!font)
            continue;  // no installed font has it: the cells stay blank
        const QList<quint32> index = font->glyphIndexesForString(utf16Of(p->character));
        if (index.isEmpty() || index.front() == 0)
            continue;
        const QList<QPointF> advance = font->advancesForGlyphIndexes(index);
        const qreal offset = std::max<qreal>(0, (cellsRect.width() - advance.front().x()) / 2);
        QGlyphRun run;
        run.setRawFont(*font);
        run.setGlyphIndexes({index.front()});
        run.setPositions({QPointF(0, 0)});
        painter.save();
        painter.setClipRect(cellsRect, Qt::IntersectClip);
        painter.drawGlyphRun(QPointF(cellsRect.left() + offset, at.top + ascent_), run);
        painter.restore();
    }
    paintDecorations(painter, x, at.top, cells * charWidth_, text, style);
}

// Underline and strike-out are drawn here, across the part's cells, and not
// by the glyph runs: Qt places a run's decorations in device coordinates and
// then moves them by the painter's origin once more, so in a window, where
// the editor is painted at its offset inside the window, the line landed
// that offset further down.
void LinePainter::paintDecorations(QPainter& painter, int x, int top, int width, Rgb text, TFontStyles style) const
{
    const int baseline = top + ascent_;
    const int bandBottom = top + lineHeight_;
    if (style & fsUnderline) {
        const int y = std::min(baseline + underlineBelow_, bandBottom - decorationThickness_);
        painter.fillRect(x, y, width, decorationThickness_, toQColor(text));
    }
    if (style & fsStrikeOut)
        painter.fillRect(x, baseline - strikeOutAbove_, width, decorationThickness_, toQColor(text));
}

}  // namespace quillon
