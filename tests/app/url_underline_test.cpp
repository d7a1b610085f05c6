// Where the underline of a web address lands: under the address's own
// characters in the window as the desktop shows it, scrolled or wrapped, and
// on a printed page.
#include "app/tform1.h"
#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <string>

namespace quillon {
namespace {

const QRgb kUrlBlue = qRgb(0, 0, 0xFF);

// The rows of the image, between y0 and y1, that are blue over at least
// three quarters of [x0, x1): a line drawn across, not the ink of glyphs.
std::vector<int> blueLineRows(const QImage& image, int x0, int x1, int y0, int y1)
{
    std::vector<int> rows;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y) {
        int blue = 0;
        for (int x = x0; x < x1; ++x)
            blue += image.pixel(x, y) == kUrlBlue;
        if (blue * 4 >= (x1 - x0) * 3)
            rows.push_back(y);
    }
    return rows;
}

std::string describe(const std::vector<int>& rows)
{
    std::string text;
    for (int row : rows)
        text += std::to_string(row) + " ";
    return text.empty() ? "none" : text;
}

// Forty numbered lines with an address in an attribute on `line`.
std::string documentWithAddressOn(int line)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += i == line ? "  <doc xmlns:doc=\"http://www.freedesktop.org/dbus/1.0/doc.dtd\">x</doc>\r\n"
                          : "<a n=\"" + std::to_string(i) + "\"/>\r\n";
    return text;
}

constexpr int kAddressColumn = 18;  // after `  <doc xmlns:doc="`
constexpr int kAddressLength = 43;

struct ScreenCase {
    const char* name;
    int line;      // where the address stands
    int scrollTo;  // the first line shown
    bool wordWrap;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class UrlUnderlineOnScreen : public DriveTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(UrlUnderlineOnScreen, UrlUnderlineStraysBelowItsLine)
{
    const ScreenCase& c = GetParam();
    TAdvMemo& memo = *session.form().AdvMemo1();
    memo.model().loadText(documentWithAddressOn(c.line));
    if (c.wordWrap)
        run("click WordWrap1");
    memo.verticalScrollBar()->setValue(c.scrollTo);

    // The whole window, as the desktop composes it: the editor is painted
    // at its place inside the window, not at the window's corner.
    const QImage window = session.form().grab().toImage();
    const QPoint start = memo.viewport()->mapTo(&session.form(), memo.pointOf({c.line, kAddressColumn}));
    const QPoint end = memo.viewport()->mapTo(&session.form(), memo.pointOf({c.line, kAddressColumn + kAddressLength}));
    ASSERT_EQ(start.y(), end.y()) << "the address fits one row";
    const QPoint viewportTop = memo.viewport()->mapTo(&session.form(), QPoint(0, 0));
    const std::vector<int> rows =
        blueLineRows(window, start.x() + 1, end.x() - 1, viewportTop.y(), viewportTop.y() + memo.viewport()->height());
    ASSERT_FALSE(rows.empty()) << "no underline anywhere in the view";
    for (int row : rows) {
        EXPECT_GE(row, start.y()) << "rows " << describe(rows);
        EXPECT_LT(row, start.y() + memo.lineHeight()) << "the address's band is " << start.y() << " to "
                                                      << start.y() + memo.lineHeight() << "; rows " << describe(rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, UrlUnderlineOnScreen,
                         testing::Values(ScreenCase{"line6AtTheTop", 5, 0, false},
                                         ScreenCase{"scrolledDown", 12, 8, false}, ScreenCase{"wordWrap", 5, 2, true}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

class UrlUnderlineOnPaper : public DriveTest {};

TEST_F(UrlUnderlineOnPaper, StaysUnderItsLineWhateverThePainterOrigin)
{
    TAdvMemo& memo = *session.form().AdvMemo1();
    memo.model().loadText(documentWithAddressOn(5) + "<!-- see https://example.org/a -->\r\n");
    QImage page(900, 1400, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(150 / 0.0254 + 0.5);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    page.fill(Qt::white);
    MemoPrinter job(memo, page);
    const int height = job.layout().lineHeight();
    const int width = job.charWidth();
    {
        // Drawn through a painter whose origin is not the device's corner,
        // as a page is when the printer moves it.
        QPainter painter(&page);
        painter.translate(0, 3 * height);
        job.paintPage(painter, 1);
    }
    struct Address {
        int line;
        int column;
        int length;
    };
    for (const Address address : {Address{5, kAddressColumn, kAddressLength}, Address{40, 9, 21}}) {
        const int top = (address.line + 3) * height;
        const std::vector<int> rows = blueLineRows(page, address.column * width + 1,
                                                   (address.column + address.length) * width - 1, 0, page.height());
        ASSERT_FALSE(rows.empty()) << "line " << address.line;
        std::vector<int> inBand;
        for (int row : rows)
            if (row >= top && row < top + height)
                inBand.push_back(row);
        EXPECT_FALSE(inBand.empty()) << "line " << address.line << ": band " << top << "; rows " << describe(rows);
    }
    const std::vector<int> all =
        blueLineRows(page, kAddressColumn * width + 1, (kAddressColumn + 3) * width, 0, page.height());
    for (int row : all) {
        const bool underAnAddress =
            (row >= 8 * height && row < 9 * height) || (row >= 43 * height && row < 44 * height);
        EXPECT_TRUE(underAnAddress) << "a blue line at " << row << " under no address";
    }
}

}  // namespace
}  // namespace quillon
