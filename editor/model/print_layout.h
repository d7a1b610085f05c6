#pragma once
// How the editor text falls on printed pages: one line per band of the line
// height from the top edge of the page, as many bands as fit, no margins.
// Plain arithmetic, so it is tested without a printer.

namespace quillon {

struct BandRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const BandRect&) const = default;
};

class PrintLayout {
public:
    // Sizes in printer pixels. A page too low for one band still takes one
    // line, cut at the page edge; a text without lines prints one empty page.
    PrintLayout(int pageWidth, int pageHeight, int lineHeight, int lineCount);

    int lineHeight() const { return lineHeight_; }
    int linesPerPage() const { return linesPerPage_; }
    int pageCount() const;
    // The lines of a page (counted from 1): [firstLine, endLine).
    int firstLine(int page) const;
    int endLine(int page) const;
    // The band a line is printed in, on its page, across the whole page width.
    BandRect band(int line) const;

private:
    int pageWidth_;
    int lineHeight_;
    int lineCount_;
    int linesPerPage_;
};

}  // namespace quillon
