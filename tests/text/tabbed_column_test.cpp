// The column the status line shows: one a character, a tab to its stop.
#include "text/line_cells.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Tab stops are four columns apart: in "abc\tx" the tab goes from column 3 to 4, in "abcd\tx" from
// 4 to 8.
TEST(TabbedColumnTest, CountsCharactersAndTabStops)
{
    struct Case {
        const char* name;
        CharSet set;
        std::string_view line;
        // An offset in bytes, while the column counts from zero in characters. It may lie past the
        // end: in "\tx" the tab reaches 4, "x" makes 5, and the two missing bytes up to offset 4
        // count one each, giving 7.
        std::size_t byte;
        int column;
    };
    const Case cases[] = {
        {"start", CharSet::Utf8, "abc", 0, 0},
        {"ASCII", CharSet::Utf8, "abc", 2, 2},
        {"tab at the start", CharSet::Utf8, "\tx", 1, 4},
        {"tab after three", CharSet::Utf8, "abc\tx", 4, 4},
        {"tab after four", CharSet::Utf8, "abcd\tx", 5, 8},
        {"two tabs", CharSet::Utf8, "\t\tx", 2, 8},
        {"UTF-8 two-byte", CharSet::Utf8, "\xC3\xA9x", 2, 1},
        {"UTF-8 wide counts one", CharSet::Utf8, "\xE4\xB8\xADx", 3, 1},
        {"UTF-8 wide then tab", CharSet::Utf8, "\xE4\xB8\xAD\tx", 4, 4},
        {"stray byte is one", CharSet::Utf8, "\xFFx", 1, 1},
        {"Windows-1252 bytes", CharSet::Windows1252, "\xE9\xE9\tx", 3, 4},
        {"past the end", CharSet::Utf8, "\tx", 4, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabbedColumnOfByte(c.set, c.line, c.byte), c.column) << c.name;
}

}  // namespace
}  // namespace quillon
