#include "editor/model/longest_line.h"

#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

int longestByScan(const TextModel& model)
{
    int longest = 0;
    for (int i = 0; i < model.lineCount(); ++i)
        longest = std::max(longest, cellCount(model.charSet(), model.line(i)));
    return longest;
}

// After every edit, the tracked length is what a scan of every line gives:
// the cells of an ASCII line, tabs reaching to their stops.
TEST(LongestLine, FollowsEditsAsAScanWouldFind)
{
    TextModel model;
    LongestLine longest(model);
    model.loadText("short\r\na much longer line\r\nmid line\r\n\t\t\t\t\tx\r\n");
    EXPECT_EQ(longest.length(), 21);

    std::mt19937 random(11);
    const std::vector<std::string> pieces = {"x", "a longer piece of text ", "\r\n", "  ", "\r\nline\r\n", "\t", "a\t\tb"};
    for (int step = 0; step < 500; ++step) {
        const int line = static_cast<int>(random() % model.lineCount());
        const int column = static_cast<int>(random() % (model.lineLength(line) + 1));
        switch (random() % 4) {
        case 0:
            model.setSelection({line, 0}, {std::min(model.lineCount() - 1, line + 1), 0});
            model.deleteSelection();
            break;
        case 1:
            model.deleteLine();
            break;
        default:
            model.placeCaret({line, column});
            model.paste(pieces[random() % pieces.size()]);
        }
        if (random() % 50 == 0)
            model.undo();
        ASSERT_EQ(longest.length(), longestByScan(model)) << "step " << step;
    }
}

// A line of characters of more than one byte counts its bytes and four cells
// a tab, never fewer than it takes.
TEST(LongestLine, CountsMultiByteLinesHighButNeverLow)
{
    TextModel model;
    LongestLine longest(model);
    model.loadText("\xE4\xB8\xAD\t\xE6\x96\x87\r\nabc\r\n");
    EXPECT_GE(longest.length(), cellCount(model.charSet(), model.line(0)));
}

}  // namespace
}  // namespace quillon
