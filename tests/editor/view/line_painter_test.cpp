// The line painter keeps every character on the fixed-pitch grid: a long run
// drawn in one call ends in the column where the next piece begins, on the
// screen and at printer resolutions alike, and each character of a UTF-8 line
// stays inside its cells.
#include "editor/view/line_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quillon {
namespace {

// The rightmost column of pixels that are not the background, or -1.
int rightmostInk(const QImage& image, QRgb background)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

TEST(LinePainter, ALongRunEndsInItsLastGridColumn)
{
    for (const int dotsPerInch : {96, 150, 600}) {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(8);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const LinePainter painter(font, &image);
        const std::string line(200, 'W');
        for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic)}) {
            QImage page(painter.charWidth() * 210, painter.lineHeight(), QImage::Format_RGB32);
            page.setDotsPerMeterX(dotsPerMeter);
            page.setDotsPerMeterY(dotsPerMeter);
            page.fill(Qt::white);
            QPainter on(&page);
            const StyledSpan run{0, 200, TCharStyle{0x000000, 0xFFFFFF, style}};
            painter.paint(on, LineGeometry{0, 0, 0, 210, {}}, line, {run}, SelectionColours{}, CharSet::Windows1252);
            on.end();
            // The last 'W' fills most of the 200th cell: its ink ends past the
            // middle of that cell and before the 201st.
            const int ink = rightmostInk(page, QColor(Qt::white).rgb());
            EXPECT_GT(ink, painter.charWidth() * 199 + painter.charWidth() / 2)
                << dotsPerInch << " dpi, style " << int(style);
            EXPECT_LT(ink, painter.charWidth() * 200 + painter.charWidth() / 2)
                << dotsPerInch << " dpi, style " << int(style);
        }
    }
}

// The columns of pixels between x0 and x1 (not included) that hold ink.
int inkColumns(const QImage& image, int x0, int x1, QRgb background)
{
    int columns = 0;
    for (int x = x0; x < x1; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

struct CellCase {
    const char* name;
    std::string line;  // UTF-8; the character under test sits between "a" and "b"
    int cells;         // the cells it takes
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinePainterCells : public testing::TestWithParam<CellCase> {};

// A wide character takes two cells, any other one; a character the editor
// font lacks is drawn from a fallback font inside its cells, and the byte
// order mark shows as a faint mark in its one cell.
TEST_P(LinePainterCells, EachCharacterStaysInsideItsCells)
{
    // On the screen and at a printer's resolution alike.
    for (const int dotsPerInch : {96, 600}) {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(8);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        const int dotsPerMeter = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        const LinePainter painter(font, &device);
        const int cell = painter.charWidth();
        const std::string& line = GetParam().line;
        QImage page(cell * 8, painter.lineHeight(), QImage::Format_RGB32);
        page.setDotsPerMeterX(dotsPerMeter);
        page.setDotsPerMeterY(dotsPerMeter);
        page.fill(Qt::white);
        QPainter on(&page);
        const StyledSpan run{0, static_cast<int>(line.size()), TCharStyle{0x000000, 0xFFFFFF, 0}};
        painter.paint(on, LineGeometry{0, 0, 0, 8, {}}, line, {run}, SelectionColours{}, CharSet::Utf8);
        on.end();
        const QRgb white = QColor(Qt::white).rgb();
        const int cells = GetParam().cells;
        EXPECT_GT(inkColumns(page, 0, cell, white), 0) << dotsPerInch << " dpi: a";
        EXPECT_GT(inkColumns(page, cell, cell * (1 + cells), white), 0)
            << dotsPerInch << " dpi: nothing drawn for the character";
        EXPECT_GT(inkColumns(page, cell * (1 + cells), cell * (2 + cells), white), 0)
            << dotsPerInch << " dpi: b is not in the next cell";
        EXPECT_EQ(inkColumns(page, cell * (2 + cells), page.width(), white), 0) << dotsPerInch << " dpi: ink past b";
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, LinePainterCells,
                         testing::Values(CellCase{"Copyright",
                                                  "a\xC2\xA9"
                                                  "b",
                                                  1},
                                         CellCase{"Chinese",
                                                  "a\xE4\xB8\xAD"
                                                  "b",
                                                  2},
                                         CellCase{"Emoji",
                                                  "a\xF0\x9F\x98\x80"
                                                  "b",
                                                  2},
                                         CellCase{"ByteOrderMark",
                                                  "a\xEF\xBB\xBF"
                                                  "b",
                                                  1},
                                         CellCase{"StrayLatin1Byte",
                                                  "a\xE9"
                                                  "b",
                                                  1}),
                         [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
