// The line painter keeps every character on the fixed-pitch grid: a long run
// drawn in one call ends in the column where the next piece begins, on the
// screen and at printer resolutions alike.
#include "editor/view/line_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
            painter.paint(on, LineGeometry{0, 0, 0, 210}, line, {run}, SelectionColours{});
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

}  // namespace
}  // namespace quillon
