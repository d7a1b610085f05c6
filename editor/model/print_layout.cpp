// Pagination arithmetic of the printed text: lines per page, pages and bands.
#include "editor/model/print_layout.h"

#include <algorithm>

namespace quillon {

PrintLayout::PrintLayout(int pageWidth, int pageHeight, int lineHeight, int lineCount)
    : pageWidth_(std::max(pageWidth, 0)),
      lineHeight_(std::max(lineHeight, 1)),
      lineCount_(std::max(lineCount, 0)),
      linesPerPage_(std::max(pageHeight / lineHeight_, 1))
{
}

int PrintLayout::pageCount() const
{
    // An empty text still gives a page, as a text of one empty line does.
    return std::max(lineCount_ - 1, 0) / linesPerPage_ + 1;
}

int PrintLayout::firstLine(int page) const
{
    return std::clamp((page - 1) * linesPerPage_, 0, lineCount_);
}

int PrintLayout::endLine(int page) const
{
    return std::clamp(page * linesPerPage_, 0, lineCount_);
}

BandRect PrintLayout::band(int line) const
{
    const int row = line % linesPerPage_;
    return {0, row * lineHeight_, pageWidth_, lineHeight_};
}

}  // namespace quillon
