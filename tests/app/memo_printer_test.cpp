// The printed page as the printer draws it, rendered into an image: bands in
// the scheme's background across the page, pages split at n lines, the
// colouring state carried from the page before, the selection when it shows.
#include "app/tform1.h"
#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"
#include "text/work_progress.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <string>
#include <thread>

namespace quillon {
namespace {

constexpr int kDotsPerInch = 150;
const QColor kPaper(255, 0, 255);  // untouched by the printer
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

class MemoPrinterTest : public DriveTest {
protected:
    TAdvMemo& memo() { return *session.form().AdvMemo1(); }

    void setText(const std::string& text) { memo().model().loadText(text); }

    QImage blankPage() const
    {
        QImage image(620, 440, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(kDotsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(kPaper);
        return image;
    }

    // Draws one page; the layout of the job is kept for the checks.
    QImage printPage(int page)
    {
        QImage image = blankPage();
        MemoPrinter job(memo(), image);
        lineHeight = job.layout().lineHeight();
        charWidth = job.charWidth();
        linesPerPage = job.layout().linesPerPage();
        pageCount = job.layout().pageCount();
        QPainter painter(&image);
        job.paintPage(painter, page);
        return image;
    }

    int linesThatFit()
    {
        QImage image = blankPage();
        return MemoPrinter(memo(), image).layout().linesPerPage();
    }

    static std::string lines(int count, const std::string& first = "x", const std::string& last = "x")
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? first : i == count - 1 ? last : "x") + "\r\n";
        return text;
    }

    // A point in the bottom row of a band, below the glyphs: only the
    // background of whatever is drawn at that column.
    QColor bandFoot(const QImage& page, int row, int x) const
    {
        return page.pixelColor(x, row * lineHeight + lineHeight - 1);
    }

    int lineHeight = 0;
    int charWidth = 0;
    int linesPerPage = 0;
    int pageCount = 0;
};

TEST_F(MemoPrinterTest, BandsFillThePageWidthInTheSchemeBackgroundAndNoMore)
{
    for (const char* scheme : {"ColourschemeClassic1", "ColourschemeTwilight1"}) {
        run(QStringLiteral("click ") + QLatin1String(scheme));
        const QColor background = std::string(scheme).find("Twilight") != std::string::npos ? kBlack : kWhite;
        setText(" <a>\r\n</a>\r\n");
        const QImage page = printPage(1);
        ASSERT_GT(lineHeight, 1);
        EXPECT_EQ(bandFoot(page, 0, 0), background) << scheme << ": no gutter at the left edge";
        EXPECT_EQ(bandFoot(page, 0, page.width() - 1), background) << scheme << ": band to the right edge";
        EXPECT_EQ(page.pixelColor(page.width() - 1, 1), background) << scheme;
        EXPECT_EQ(bandFoot(page, 1, page.width() - 1), background) << scheme;
        EXPECT_EQ(page.pixelColor(page.width() - 1, 2 * lineHeight), kPaper) << scheme << ": below the last line";
    }
}

TEST_F(MemoPrinterTest, ExactlyNLinesFillOnePageAndOneMoreStartsASecond)
{
    const int n = linesThatFit();
    ASSERT_GT(n, 2);
    setText(lines(n));
    printPage(1);
    EXPECT_EQ(pageCount, 1);

    setText(lines(n + 1));
    const QImage first = printPage(1);
    EXPECT_EQ(pageCount, 2);
    EXPECT_EQ(bandFoot(first, n - 1, first.width() - 1), kWhite);
    const QImage second = printPage(2);
    EXPECT_EQ(bandFoot(second, 0, second.width() - 1), kWhite);
    EXPECT_EQ(bandFoot(second, 1, second.width() - 1), kPaper);  // only line n + 1 is on page 2

    setText("\r\n");
    ASSERT_EQ(memo().model().lineCount(), 1);
    const QImage oneEmptyLine = printPage(1);
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(bandFoot(oneEmptyLine, 0, oneEmptyLine.width() - 1), kWhite);

    setText("");  // an empty file: no lines, one blank page
    const QImage noLines = printPage(1);
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(bandFoot(noLines, 0, noLines.width() - 1), kPaper);
}

// In Twilight a number outside a comment sits in a white box; inside a
// comment it has the comment's black background.
TEST_F(MemoPrinterTest, PageTwoContinuesTheCommentOpenedOnPageOne)
{
    run("click ColourschemeTwilight1");
    const int n = linesThatFit();
    setText(lines(n, "<!--") + "123 -->\r\n");
    const QImage inComment = printPage(2);
    EXPECT_EQ(bandFoot(inComment, 0, charWidth / 2), kBlack);

    setText(lines(n) + "123 -->\r\n");
    const QImage outside = printPage(2);
    EXPECT_EQ(bandFoot(outside, 0, charWidth / 2), kWhite);
}

TEST_F(MemoPrinterTest, TheSelectionIsPrintedOnlyWhileTheEditorShowsIt)
{
    setText("abcdef\r\n");
    memo().model().setSelection({0, 1}, {0, 3});
    memo().clearFocus();
    ASSERT_FALSE(memo().selectionShown());
    const QColor navy(0, 0, 0x80);
    EXPECT_EQ(bandFoot(printPage(1), 0, charWidth + charWidth / 2), kWhite);

    memo().setFindDialogOpen(true);
    const QImage shown = printPage(1);
    EXPECT_EQ(bandFoot(shown, 0, charWidth + charWidth / 2), navy);
    EXPECT_EQ(bandFoot(shown, 0, 2 * charWidth + charWidth / 2), navy);
    EXPECT_EQ(bandFoot(shown, 0, 3 * charWidth + charWidth / 2), kWhite);
    memo().setFindDialogOpen(false);
}

// The columns of pixels between x0 and x1 (not included) that hold ink, in
// the glyph rows of a band above its foot.
int inkColumns(const QImage& page, int row, int lineHeight, int x0, int x1, const QColor& background)
{
    int columns = 0;
    for (int x = x0; x < x1; ++x) {
        for (int y = row * lineHeight; y < (row + 1) * lineHeight - 1; ++y) {
            if (page.pixelColor(x, y) != background) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// A tab is printed as the blank cells up to the next stop, so the text after
// it stands where the editor shows it; a selected tab prints selected whole.
TEST_F(MemoPrinterTest, TabsReachToTheirStopsOnThePage)
{
    setText("\tx\r\nab\tcd\r\n");
    const QImage page = printPage(1);
    EXPECT_EQ(inkColumns(page, 0, lineHeight, 0, 4 * charWidth, kWhite), 0) << "the tab's cells are blank";
    EXPECT_GT(inkColumns(page, 0, lineHeight, 4 * charWidth, 5 * charWidth, kWhite), 0) << "x in cell 4";
    EXPECT_EQ(inkColumns(page, 1, lineHeight, 2 * charWidth, 4 * charWidth, kWhite), 0);
    EXPECT_GT(inkColumns(page, 1, lineHeight, 4 * charWidth, 5 * charWidth, kWhite), 0) << "c in cell 4";

    memo().model().setSelection({1, 2}, {1, 3});
    memo().setFindDialogOpen(true);
    const QImage selected = printPage(1);
    const QColor navy(0, 0, 0x80);
    for (int cell = 2; cell < 4; ++cell)
        EXPECT_EQ(bandFoot(selected, 1, cell * charWidth + charWidth / 2), navy) << cell;
    EXPECT_EQ(bandFoot(selected, 1, 4 * charWidth + charWidth / 2), kWhite);
    memo().setFindDialogOpen(false);
}

TEST_F(MemoPrinterTest, TheFontIsEightPointsAtTheDeviceResolution)
{
    setText("W\r\n");
    printPage(1);
    // 8 points at 150 dots per inch are 16.7 pixels; the line adds its gap.
    EXPECT_GE(lineHeight, 16 + MemoPrinter::kLineGap);
    EXPECT_LE(lineHeight, 24 + MemoPrinter::kLineGap);
    EXPECT_EQ(linesPerPage, 440 / lineHeight);
}

// The job paints from what it took of the editor when it started, so it can
// run on a thread of its own: its pages are those the editor's own colouring
// gives, on any page, and whatever the editor does meanwhile.
TEST_F(MemoPrinterTest, AJobOnAnotherThreadPrintsWhatTheEditorShowedAsItStarted)
{
    const int n = linesThatFit();
    const std::string text = lines(n, "<!-- a comment", "<b x=\"http://example.com/\">12</b>") +
                             "<a y='1'>\t<![CDATA[ <c> ]]></a> -->\r\n<d>34 http://example.org/</d>\r\n";
    for (const char* scheme : {"ColourschemeClassic1", "ColourschemeTwilight1"}) {
        SCOPED_TRACE(scheme);
        run(QStringLiteral("click ") + QLatin1String(scheme));
        setText(text);
        const QImage onTheWindowsThread[] = {printPage(1), printPage(2)};

        QImage onAThreadOfItsOwn[] = {blankPage(), blankPage()};
        PrintedText taken = PrintedText::of(memo());
        setText("<changed/>\r\n");  // the editor goes on; the job keeps its text
        std::thread([&] {
            MemoPrinter job(std::move(taken), onAThreadOfItsOwn[0]);
            for (int page : {2, 1}) {  // a page above the last one starts the colouring again
                QPainter painter(&onAThreadOfItsOwn[page - 1]);
                job.paintPage(painter, page);
            }
        }).join();
        EXPECT_TRUE(onAThreadOfItsOwn[0] == onTheWindowsThread[0]);
        EXPECT_TRUE(onAThreadOfItsOwn[1] == onTheWindowsThread[1]);
    }
}

TEST_F(MemoPrinterTest, AStopEndsTheJobAfterThePageUnderWay)
{
    setText(lines(1000));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath(QStringLiteral("job.pdf")));
    MemoPrinter job(memo(), printer);
    ASSERT_GT(job.layout().pageCount(), 1);

    WorkProgress progress(static_cast<std::uint64_t>(memo().model().lineCount()));
    const WorkProgressScope scope(progress);
    progress.requestStop();
    EXPECT_THROW(job.printAll(printer), WorkCancelled);
    EXPECT_EQ(progress.share(), 0.0) << "no page was counted as done";
}

}  // namespace
}  // namespace quillon
