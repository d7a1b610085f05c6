// Tabs in the text model, and where positions show: a tab is one character
// that reaches to the next stop of four cells, and Up and Down keep the cell
// a run of moves started from.
#include "editor/model/text_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const TextModel& model)
{
    Lines out;
    for (int i = 0; i < model.lineCount(); ++i)
        out.emplace_back(model.line(i));
    return out;
}

// --- Up and Down keep the screen cell ------------------------------------------------

struct VerticalCase {
    const char* name;
    std::string text;
    TextPos start;
    std::vector<int> moves;      // line deltas, one run of moves
    std::vector<TextPos> after;  // the caret after each move (byte columns)
};

void PrintTo(const VerticalCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpAndDown : public testing::TestWithParam<VerticalCase> {};

TEST_P(UpAndDown, KeepTheCellTheRunStartedFrom)
{
    const VerticalCase& c = GetParam();
    TextModel model;
    model.loadText(c.text);
    model.placeCaret(c.start);
    ASSERT_EQ(c.moves.size(), c.after.size());
    for (std::size_t k = 0; k < c.moves.size(); ++k) {
        model.moveCaretVertically(c.moves[k], false);
        EXPECT_EQ(model.caret(), c.after[k]) << "move " << k;
    }
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string kWide = "\xE6\x97\xA5";  // one East Asian wide character, two cells

INSTANTIATE_TEST_SUITE_P(
    Cases, UpAndDown,
    testing::Values(
        // Column 10 of a line of wide characters shows at cell 20.
        VerticalCase{"FromWideCharactersToAscii",
                     repeated(kWide, 80) + "\n" + std::string(40, 'x'),
                     {0, 30},
                     {1, -1},
                     {{1, 20}, {0, 30}}},
        // Cell 5 lies inside the third wide character: the nearer edge is after it.
        VerticalCase{"IntoTheMiddleOfAWideCharacter",
                     "abcdefgh\n" + repeated(kWide, 4) + "\nabcdefgh",
                     {0, 5},
                     {1, 1, -2},
                     {{1, 9}, {2, 5}, {0, 5}}},
        VerticalCase{"AcrossTabs", "\tx\nabcdef\n\t\ty", {0, 1}, {1, 1, -1, -1}, {{1, 4}, {2, 1}, {1, 4}, {0, 1}}},
        // Cells 0 to 3 of "\tx" are the tab: cell 1 is nearer its start, cell 3 its end.
        VerticalCase{"NearTheStartOfATab", "abcdef\n\tx", {0, 1}, {1}, {{1, 0}}},
        VerticalCase{"NearTheEndOfATab", "abcdef\n\tx", {0, 3}, {1}, {{1, 1}}},
        VerticalCase{"AShortLineBetweenKeepsTheCell", "abcdefgh\nab\n\tefgh", {0, 6}, {1, 1}, {{1, 2}, {2, 3}}},
        VerticalCase{"PageMovesStopAtTheText", "a\tb\nc\nd", {0, 2}, {10, -10}, {{2, 1}, {0, 2}}}),
    [](const testing::TestParamInfo<VerticalCase>& info) { return std::string(info.param.name); });

TEST(UpAndDown, AnyOtherMoveStartsAFreshRun)
{
    TextModel model;
    model.loadText("abcdefgh\nab\nabcdefgh");
    model.placeCaret({0, 6});
    model.moveCaretVertically(1, false);
    model.moveCaretHorizontally(-1, false);
    model.moveCaretVertically(1, false);
    EXPECT_EQ(model.caret(), (TextPos{2, 1}));
}

// --- Tabs as characters -----------------------------------------------------------

TEST(Tabs, TheCaretStepsOverATabAndItsColumnCountsOne)
{
    TextModel model;
    model.loadText("a\tb");
    model.placeCaret({0, 0});
    model.moveCaretHorizontally(1, false);
    model.moveCaretHorizontally(1, false);
    EXPECT_EQ(model.caret(), (TextPos{0, 2}));
    EXPECT_EQ(model.characterColumn(model.caret()), 2);
    EXPECT_EQ(model.cellOf(model.caret()), 4);
    model.pressBackspace();
    EXPECT_EQ(linesOf(model), (Lines{"ab"}));
}

TEST(Tabs, WordMovesTreatATabAsASpace)
{
    TextModel model;
    model.loadText("ab\t\tcd");
    model.placeCaret({0, 0});
    model.moveCaretByWord(1, false);
    EXPECT_EQ(model.caret(), (TextPos{0, 4}));
    model.moveCaretByWord(-1, false);
    EXPECT_EQ(model.caret(), (TextPos{0, 0}));
    model.placeCaret({0, 4});
    model.pressCtrlBackspace();
    EXPECT_EQ(linesOf(model), (Lines{"cd"}));
}

TEST(Tabs, TheTabKeyTypesFourSpacesAfterATabToo)
{
    TextModel model;
    model.loadText("\tx");
    model.placeCaret({0, 1});
    model.pressTab();
    EXPECT_EQ(linesOf(model), (Lines{"\t    x"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 5}));
    // In overwrite mode Tab moves four characters, the tab among them.
    model.loadText("a\tbcdef");
    model.setOverwrite(true);
    model.placeCaret({0, 0});
    model.pressTab();
    EXPECT_EQ(model.caret(), (TextPos{0, 4}));
    EXPECT_EQ(linesOf(model), (Lines{"a\tbcdef"}));
}

TEST(Tabs, AClickPastTheEndFillsSpacesUpToTheCell)
{
    TextModel model;
    model.loadText("a\t");
    model.placeCaret(model.positionOfCell(0, 7));
    EXPECT_EQ(linesOf(model), (Lines{"a\t   "}));
    EXPECT_EQ(model.cellOf(model.caret()), 7);
}

TEST(Tabs, PastedTabsStayAndCopyKeepsThem)
{
    TextModel model;
    model.loadText("<a>");
    model.placeCaret({0, 3});
    model.paste(std::string("\t<b\tc='\t'/>\r\n\t"));
    EXPECT_EQ(linesOf(model), (Lines{"<a>\t<b\tc='\t'/>", "\t"}));
    model.setSelection({0, 2}, {1, 1});
    EXPECT_EQ(model.selectedText(), ">\t<b\tc='\t'/>\r\n\t");
}

}  // namespace
}  // namespace quillon
