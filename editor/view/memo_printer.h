#pragma once
// Prints the editor text as the editor shows it: its font at 8 points in the
// printer's resolution, its colouring and colours, one line per band, no
// gutter, numbers or margin line, on the default printer without a dialog.

#include "editor/model/print_layout.h"
#include "editor/view/line_painter.h"
#include "editor/view/printed_text.h"

#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace quillon {

class TAdvMemo;

class MemoPrinter {
public:
    static constexpr const char* kJobName = "AdvMemo print job";
    static constexpr int kPointSize = 8;
    // Added below the height of "W_" so that lines do not touch.
    static constexpr int kLineGap = 3;

    // Lays the text out on pages of the device. The device may belong to
    // another thread than the editor's.
    MemoPrinter(PrintedText text, QPaintDevice& device);
    // The same for the editor's current text.
    MemoPrinter(const TAdvMemo& memo, QPaintDevice& device);
    MemoPrinter(const MemoPrinter&) = delete;
    MemoPrinter& operator=(const MemoPrinter&) = delete;

    const PrintLayout& layout() const { return layout_; }
    int charWidth() const { return painter_->charWidth(); }

    // Draws one page (counted from 1) with its top-left corner at (0, 0).
    void paintPage(QPainter& painter, int page);
    // Draws every page on the printer, a new page between them, counting
    // the lines done for the current work, which raises WorkCancelled once
    // its stop was asked. Throws std::runtime_error when the printer cannot
    // take the job.
    void printAll(QPrinter& printer);

private:
    void printPages(QPainter& painter, QPrinter& printer);

    PrintedText text_;
    PrintedColouring colouring_;
    std::unique_ptr<LinePainter> painter_;
    int pageWidth_;
    int pageHeight_;
    PrintLayout layout_;
};

// The editor font as it is printed.
QFont printFont(const TAdvMemo& memo);

// Points a printer at the named printer for the editor's job: job name,
// full page, margins 0. Throws std::runtime_error when no such printer exists.
void setUpPrinter(QPrinter& printer, const QString& printerName);

// Points `pages` at a PDF file that takes the printer's pages as they are:
// paper, resolution, full page, the job's name. A job is drawn there first,
// so that one stopped half way reaches no printer.
void setUpPageFile(QPrinter& pages, const QPrinter& printer, const QString& path);

}  // namespace quillon
