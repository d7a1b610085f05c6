// Printing the editor text page by page with the editor's line painter.
#include "editor/view/memo_printer.h"

#include "editor/view/tadv_memo.h"
#include "text/work_progress.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quillon {

namespace {

int printLineHeight(const QFont& font, QPaintDevice& device)
{
    // Binding the font to the device turns its points into the device's pixels: 8 points at 600
    // dpi are about 67 pixels, far more than on a screen.
    const QFontMetrics metrics(QFont(font, &device), &device);
    return metrics.size(Qt::TextSingleLine, QStringLiteral("W_")).height() + MemoPrinter::kLineGap;
}

std::runtime_error printerError(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

}  // namespace

QFont printFont(const TAdvMemo& memo)
{
    QFont font = memo.editorFont();
    font.setPointSize(MemoPrinter::kPointSize);
    return font;
}

// The members are initialised in the order of their declaration, and that order matters: text_
// comes first because colouring_ keeps a reference to it and the parameter is empty after the
// move, and the page size comes before the layout computed from it.
MemoPrinter::MemoPrinter(PrintedText text, QPaintDevice& device)
    : text_(std::move(text)),
      colouring_(text_),
      painter_(std::make_unique<LinePainter>(text_.font, &device)),
      pageWidth_(device.width()),
      pageHeight_(device.height()),
      layout_(pageWidth_, pageHeight_, printLineHeight(text_.font, device), text_.lines.size())
{
    // Replaces the height the painter measured itself, so that backgrounds and underlines follow
    // the layout's line height, gap included.
    painter_->setLineHeight(layout_.lineHeight());
}

MemoPrinter::MemoPrinter(const TAdvMemo& memo, QPaintDevice& device) : MemoPrinter(PrintedText::of(memo), device) {}

// Going through the pages in ascending order lets the colouring carry on from line to line; an
// earlier page makes it scan again from the top of the text.
void MemoPrinter::paintPage(QPainter& painter, int page)
{
    const MemoColours& colours = text_.colours;
    painter.save();
    painter.setClipRect(0, 0, pageWidth_, pageHeight_);
    for (int line = layout_.firstLine(page); line < layout_.endLine(page); ++line) {
        const BandRect band = layout_.band(line);
        // The band first, so that the part right of the text is background too.
        painter.fillRect(band.x, band.y, band.width, band.height, toQColor(colours.background));
        LineGeometry at;
        at.left = band.x;
        at.top = band.y;
        at.firstColumn = 0;
        // The extra cell is the one the page edge cuts: 4760 pixels at 50 a cell give 95 + 1 = 96,
        // and the clip trims the last. Text beyond it is not printed, as lines are not wrapped.
        at.columnCount = pageWidth_ / painter_->charWidth() + 1;
        const std::string_view text = text_.lines[line];
        SelectionColours selected{0, 0, colours.selText, colours.selBackground};
        if (const std::optional<TextRange>& selection = text_.selection;
            selection && line >= selection->start.line && line <= selection->end.line) {
            selected.from = line == selection->start.line ? selection->start.column : 0;
            selected.to = line == selection->end.line ? selection->end.column : static_cast<int>(text.size());
        }
        painter_->paint(painter, at, text, colouring_.spans(line), selected, text_.charSet);
    }
    painter.restore();
}

void MemoPrinter::printAll(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw printerError(QStringLiteral("The printer \"%1\" cannot start the print job").arg(printer.printerName()));
    try {
        printPages(painter, printer);
    } catch (...) {
        // Ends painting on the printer before the exception goes on to the caller.
        painter.end();
        throw;
    }
    // A job can still fail while it is being closed, so both the painter's answer and the
    // printer's state count.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw printerError(
            QStringLiteral("The printer \"%1\" could not finish the print job").arg(printer.printerName()));
}

void MemoPrinter::printPages(QPainter& painter, QPrinter& printer)
{
    for (int page = 1; page <= layout_.pageCount(); ++page) {
        // The first page is already open once the painter has begun, so three pages need two
        // calls.
        if (page > 1 && !printer.newPage()) {
            printer.abort();
            throw printerError(QStringLiteral("The printer \"%1\" cannot start a new page").arg(printer.printerName()));
        }
        paintPage(painter, page);
        // Comes after the page is painted, so a cancelled job stops between pages, and the
        // exception passes through the cleanup in printAll.
        reportWorkDone(static_cast<std::uint64_t>(layout_.endLine(page) - layout_.firstLine(page)));
    }
}

void setUpPrinter(QPrinter& printer, const QString& printerName)
{
    printer.setPrinterName(printerName);
    // Qt keeps the printer it had for a name it does not know, and writes a
    // PDF file for an empty one.
    if (printerName.isEmpty() || printer.printerName() != printerName ||
        printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
        throw printerError(QStringLiteral("The printer \"%1\" is not available").arg(printerName));
    printer.setDocName(QString::fromLatin1(MemoPrinter::kJobName));
    printer.setFullPage(true);
    // This is a copy; the changes take effect only with setPageLayout below.
    QPageLayout page = printer.pageLayout();
    // Full-page mode lets the margins lie outside what the printer can reach.
    page.setMode(QPageLayout::FullPageMode);
    page.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(page);
}

// Expects a printer that setUpPrinter has prepared, since the job name, resolution and layout are
// read from it.
void setUpPageFile(QPrinter& pages, const QPrinter& printer, const QString& path)
{
    pages.setOutputFormat(QPrinter::PdfFormat);
    pages.setOutputFileName(path);
    // Equal resolution and paper give pages of the same pixel size, so the text breaks into pages
    // as it would on the printer.
    pages.setResolution(printer.resolution());
    pages.setDocName(printer.docName());
    pages.setFullPage(true);
    pages.setPageLayout(printer.pageLayout());
}

}  // namespace quillon
