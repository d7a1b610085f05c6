// How the printed text falls on pages: lines per page, page count, the lines
// of each page and their bands.
#include "editor/model/print_layout.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct PaginationCase {
    const char* name;
    int pageHeight;
    int lineHeight;
    int lineCount;
    int linesPerPage;
    int pages;
};

const PaginationCase kPagination[] = {
    {"one empty line: one page", 1000, 100, 1, 10, 1},
    {"no lines at all: still one page", 1000, 100, 0, 10, 1},
    {"exactly n lines: one page", 1000, 100, 10, 10, 1},
    {"n + 1 lines: two pages", 1000, 100, 11, 10, 2},
    {"2n lines: two pages", 1000, 100, 20, 10, 2},
    {"2n + 1 lines: three pages", 1000, 100, 21, 10, 3},
    {"a part band at the page foot is not used", 1099, 100, 11, 10, 2},
    {"page lower than a line: one line a page", 80, 100, 3, 1, 3},
};

TEST(PrintLayout, CountsLinesPerPageAndPages)
{
    for (const PaginationCase& c : kPagination) {
        const PrintLayout layout(800, c.pageHeight, c.lineHeight, c.lineCount);
        EXPECT_EQ(layout.linesPerPage(), c.linesPerPage) << c.name;
        EXPECT_EQ(layout.pageCount(), c.pages) << c.name;
    }
}

TEST(PrintLayout, EachPageTakesItsOwnLinesInBandsFromTheTop)
{
    const PrintLayout layout(800, 1000, 100, 23);
    EXPECT_EQ(layout.firstLine(1), 0);
    EXPECT_EQ(layout.endLine(1), 10);
    EXPECT_EQ(layout.firstLine(2), 10);
    EXPECT_EQ(layout.endLine(2), 20);
    EXPECT_EQ(layout.firstLine(3), 20);
    EXPECT_EQ(layout.endLine(3), 23);  // the last page holds only the lines that exist

    EXPECT_EQ(layout.band(0), (BandRect{0, 0, 800, 100}));
    EXPECT_EQ(layout.band(9), (BandRect{0, 900, 800, 100}));
    EXPECT_EQ(layout.band(10), (BandRect{0, 0, 800, 100}));  // top of page 2
    EXPECT_EQ(layout.band(22), (BandRect{0, 200, 800, 100}));
}

}  // namespace
}  // namespace quillon
