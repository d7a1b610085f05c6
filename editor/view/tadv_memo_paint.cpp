// Painting of TAdvMemo: the gutter, the visible lines, the right-margin line
// and the caret. Only the visible lines are drawn.
#include "editor/view/tadv_memo.h"

#include "text/characters.h"
#include "text/line_cells.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace quillon {

namespace {

// Repaints the whole viewport on each paint event in a fixed order: background, text, margin line,
// caret, gutter. Text takes one of two routes, a row per line or a row per wrapped piece, and both
// return the line numbers they met with their tops. The gutter is painted from that list, so
// numbers and error marks stay level with the text without the rows being worked out again.
constexpr int kGutterBands = 48;

// Band n takes the start colour plus n/48 of the difference, rounded.
QColor bandColour(Rgb fromRgb, Rgb toRgb, int band)
{
    const QColor from = toQColor(fromRgb);
    const QColor to = toQColor(toRgb);
    auto mix = [band](int a, int b) {
        // The difference may be negative, and lround then rounds halves away from zero. From 100
        // to 200, band 24 gives 150; from 0 to 255, the last band, 47, gives 250, so the end
        // colour itself is not reached.
        return a + static_cast<int>(std::lround((b - a) * static_cast<double>(band) / kGutterBands));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Where a line number starts: 24, 16, 8 or 0 pixels for 1, 2, 3 or more digits.
int lineNumberLeft(int number)
{
    if (number < 10)
        return 24;
    if (number < 100)
        return 16;
    if (number < 1000)
        return 8;
    // 12345 starts at 0 just as 1234 does and runs further right.
    return 0;
}

}  // namespace

void TAdvMemo::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int height = viewport()->height();
    painter.fillRect(viewport()->rect(), toQColor(colours_.background));

    // Keeps text, margin line and caret out of the gutter. Scrolled 10 columns past kRightMargin,
    // marginX lies ten character widths left of kTextLeft, and only this clip hides it.
    painter.setClipRect(kTextLeft, 0, viewport()->width() - kTextLeft, height);
    const std::vector<GutterNumber> numbers = wordWrap_ ? paintWrappedRows(painter) : paintLines(painter);

    // The right-margin line, two pixels wide, on the boundary between
    // columns 80 and 81; it moves with horizontal scrolling.
    const int marginX = kTextLeft + (kRightMargin - firstVisibleColumn()) * charWidth();
    painter.fillRect(marginX - 1, 0, 2, height, toQColor(colours_.rightMargin));

    // Comes after the text because the caret is an opaque fill: in overwrite mode it covers the
    // character.
    if (hasFocus())
        paintCaret(painter);
    // The gutter starts at x = 0, outside the clip.
    painter.setClipping(false);
    paintGutter(painter, numbers);
}

SelectionColours TAdvMemo::selectionOn(int line) const
{
    // An empty range, 0 to 0, stands for no selection on this line.
    SelectionColours selected{0, 0, colours_.selText, colours_.selBackground};
    const TextRange selection = model_.selection();
    if (selectionShown() && model_.hasSelection() && line >= selection.start.line && line <= selection.end.line) {
        selected.from = line == selection.start.line ? selection.start.column : 0;
        selected.to = line == selection.end.line ? selection.end.column : model_.lineLength(line);
    }
    return selected;
}

std::vector<TAdvMemo::GutterNumber> TAdvMemo::paintLines(QPainter& painter)
{
    const int firstLine = firstVisibleLine();
    // Exclusive end. The extra line covers one cut by the bottom edge: 100 pixels at 16 a line
    // gives 6 + 1 rows.
    const int lastLine = std::min(model_.lineCount(), firstLine + viewport()->height() / lineHeight() + 1);
    const int firstColumn = firstVisibleColumn();
    const CharSet set = model_.charSet();
    std::vector<GutterNumber> numbers;
    for (int line = firstLine; line < lastLine; ++line) {
        LineGeometry at;
        at.left = kTextLeft;
        at.top = (line - firstLine) * lineHeight();
        // Counted in cells, whereas the columns of a TextPos are byte offsets into the line; known
        // ties the two together.
        at.firstColumn = firstColumn;
        at.columnCount = visibleColumnCount() + 1;
        at.known = model_.characterAtCell(line, firstColumn);
        const int visibleEnd = model_.positionOfCell(line, firstColumn + at.columnCount).column;
        // spansForLine takes the end byte before the start byte.
        painter_->paint(painter, at, model_.line(line), spansForLine(line, visibleEnd, static_cast<int>(at.known.byte)),
                        selectionOn(line), set);
        numbers.push_back({line + 1, at.top});
    }
    return numbers;
}

// Each row shows a piece of its line; the line's number stands beside its
// first row only.
std::vector<TAdvMemo::GutterNumber> TAdvMemo::paintWrappedRows(QPainter& painter)
{
    const int height = viewport()->height();
    const int rowCount = model_.lineCount() == 0 ? 0 : wrap_.rowCount();
    std::vector<GutterNumber> numbers;
    std::vector<StyledSpan> spans;
    // Matches no line, so the first row always fetches its spans; later rows of the same line
    // reuse them.
    int spansLine = -1;
    const CharSet set = model_.charSet();
    for (int index = firstVisibleRow(), top = 0; index < rowCount && top < height; ++index, top += lineHeight()) {
        const WrapLayout::Row row = wrap_.row(index);
        if (row.line != spansLine) {
            // Coloured as far as the rows the view can still show; a cell
            // holds at most four bytes.
            const int rowsLeft = (height - top) / lineHeight() + 1;
            // With 100 pixels left, 16 a row and a wrap width of 40, this reaches 7 * 41 * 4 =
            // 1148 bytes past row.start.
            spans = spansForLine(row.line, row.start + rowsLeft * (wrap_.width() + 1) * 4, row.start);
            spansLine = row.line;
        }
        const std::string_view text = model_.line(row.line);
        LineGeometry at;
        at.left = kTextLeft;
        at.top = top;
        at.firstColumn = model_.cellOf({row.line, row.start});
        at.known = {static_cast<std::size_t>(row.start), at.firstColumn};
        // A row that is not the last stops at the cell where the next one starts, or that row's
        // text would show here too. Cells 40 to 78 give 38.
        at.columnCount = row.last ? visibleColumnCount() + 1 : model_.cellOf({row.line, row.end}) - at.firstColumn;
        painter_->paint(painter, at, text, spans, selectionOn(row.line), set);
        // When the view opens in the middle of a wrapped line, that line gets no number, and so no
        // error mark either.
        if (row.start == 0)
            numbers.push_back({row.line + 1, top});
    }
    return numbers;
}

void TAdvMemo::paintGutter(QPainter& painter, const std::vector<GutterNumber>& numbers)
{
    const int height = viewport()->height();
    for (int x = 0; x < kGutterWidth - 1; ++x) {
        // x stays below kGutterWidth - 1, so the band stays below kGutterBands.
        const int band = x * kGutterBands / (kGutterWidth - 1);
        painter.fillRect(x, 0, 1, height, bandColour(colours_.gutterFrom, colours_.gutterTo, band));
    }
    painter.fillRect(kGutterWidth - 1, 0, 1, height, toQColor(colours_.gutterBorder));
    painter.fillRect(kGutterWidth, 0, 1, height, Qt::white);

    painter.setFont(font_);
    painter.setPen(toQColor(colours_.lineNumbers));
    // drawText takes the baseline, hence the ascent added to the row's top.
    for (const GutterNumber& line : numbers)
        painter.drawText(lineNumberLeft(line.number), line.top + painter_->ascent(), QString::number(line.number));

    if (errorMarks_.lines().empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kErrorMarkColour));
    // A line height of 16 gives a dot of 8, set 4 pixels down; a height of 10 gives 6, set 2 down.
    const int size = std::min(lineHeight() - 4, 8);
    for (const GutterNumber& line : numbers) {
        // Marks count lines from 0, the gutter's numbers from 1.
        if (errorMarks_.contains(line.number - 1))
            painter.drawEllipse(2, line.top + (lineHeight() - size) / 2, size, size);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TAdvMemo::paintCaret(QPainter& painter)
{
    const QPoint at = pointOf(model_.caret());
    // Only the vertical position is tested; a caret scrolled off to the left is hidden by the
    // clip.
    if (at.y() < 0 || at.y() > viewport()->height())
        return;
    // The caret is drawn in the inverse of the background, so it shows in
    // every colour scheme.
    const QColor background = toQColor(colours_.background);
    const QColor ink(255 - background.red(), 255 - background.green(), 255 - background.blue());
    int width = 2;
    if (model_.overwrite()) {
        // As wide as the character it would overwrite.
        const TextPos caret = model_.caret();
        int cells = 1;
        // At the end of a line, or with no line at all, there is no character to measure and the
        // block stays one cell wide.
        if (caret.line < model_.lineCount() && caret.column < model_.lineLength(caret.line)) {
            const auto next =
                nextCharBoundary(model_.charSet(), model_.line(caret.line), static_cast<std::size_t>(caret.column));
            cells = cellOf({caret.line, static_cast<int>(next)}) - cellOf(caret);
        }
        width = cells * charWidth();
    }
    painter.fillRect(at.x(), at.y(), width, lineHeight(), ink);
}

}  // namespace quillon
