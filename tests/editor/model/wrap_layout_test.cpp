// Rows of wrapped lines: where a line is cut, and the row index kept right
// through edits.
#include "editor/model/wrap_layout.h"

#include "text/characters.h"
#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

struct BreakCase {
    const char* name;
    const char* line;
    int width;
    std::vector<int> starts;
};

const BreakCase kBreaks[] = {
    {"an empty line is one row", "", 5, {0}},
    {"a line that fits is one row", "abc", 5, {0}},
    {"exactly the width is one row", "abcde", 5, {0}},
    {"no blank: cut at the width", "abcdefghij", 4, {0, 4, 8}},
    {"cut after the last blank within the width", "aaa bbb ccc", 8, {0, 8}},
    {"a blank just past the width does not help", "abcd efg", 4, {0, 4}},
    {"a word that does not fit goes down whole", "ab cdefgh", 5, {0, 3, 8}},
    {"blanks at the end of a row stay on it", "ab   cd", 4, {0, 4}},
    {"a row of blanks is cut at the width", "          x", 4, {0, 4, 8}},
    {"width one: a character a row", "abc", 1, {0, 1, 2}},
};

TEST(WrapRowStarts, CutsAfterBlanksOrAtTheWidth)
{
    for (const BreakCase& c : kBreaks)
        EXPECT_EQ(wrapRowStarts(c.line, c.width, CharSet::Utf8), c.starts) << c.name;
}

// The width counts cells: two for a wide character, one for any other; a cut
// falls between characters, and a row keeps at least one.
const BreakCase kCharacterBreaks[] = {
    {"two-byte characters take one cell each", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, {0, 8}},
    {"wide characters take two cells", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD", 4, {0, 6}},
    {"a wide character that would overhang goes down", "a\xE4\xB8\xAD\xE6\x96\x87", 4, {0, 4}},
    {"after the last blank, counted in cells", "\xE4\xB8\xAD \xE6\x96\x87\xE4\xB8\xAD", 4, {0, 4}},
    {"an emoji is one wide character", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, {0, 4}},
    {"width one still takes a wide character a row", "\xE4\xB8\xAD\xE6\x96\x87", 1, {0, 3}},
    // A tab reaches to the next stop of the line's cells and is a blank to cut after.
    {"a short line of tabs is wider than its bytes", "\t\tx", 6, {0, 1}},
    {"cut after the last tab that fits", "a\tbc\td", 6, {0, 2}},
    {"a row of tabs is cut at the width", "\t\t\t", 4, {0, 1, 2}},
    {"width one still takes a tab a row", "ab\tx", 1, {0, 1, 2, 3}},
    {"tabs among wide characters", "\xE4\xB8\xAD\t\xE6\x96\x87\t", 5, {0, 4}},
};

TEST(WrapRowStarts, CutsByCellsBetweenCharacters)
{
    for (const BreakCase& c : kCharacterBreaks)
        EXPECT_EQ(wrapRowStarts(c.line, c.width, CharSet::Utf8), c.starts) << c.name;
    // In an 8-bit document every byte is one character of one cell.
    EXPECT_EQ(wrapRowStarts("\xE4\xB8\xAD\xE6\x96\x87", 4, CharSet::Windows1252), (std::vector<int>{0, 4}));
}

TEST(WrapRowStarts, AHugeLineIsCutAtTheWidthAlone)
{
    const std::string line(WrapLayout::kWordBreakLimit + 10, ' ');
    const std::vector<int> starts = wrapRowStarts(line, 1000, CharSet::Utf8);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(WrapLayout::kWordBreakLimit / 1000 + 1));
    for (std::size_t k = 0; k < starts.size(); ++k)
        EXPECT_EQ(starts[k], static_cast<int>(k) * 1000);
}

// A long line's rows cut the plain way, a character at a time: a row takes
// characters while their cells fit and holds at least one.
std::vector<int> cutCharacterByCharacter(std::string_view line, int width, CharSet set)
{
    std::vector<int> starts{0};
    long long rowCell = 0;
    long long cell = 0;
    for (std::size_t at = 0; at < line.size();) {
        const int cells = cellsOfCharacter(charAt(set, line, at), cell);
        if (cell + cells - rowCell > width && at > static_cast<std::size_t>(starts.back())) {
            starts.push_back(static_cast<int>(at));
            rowCell = cell;
            continue;
        }
        cell += cells;
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
    }
    return starts;
}

// A line past the word-break limit, its cells counted sixteen bytes at a
// time, is cut where cutting a character at a time cuts it: wide
// characters and tabs at the rows' ends, rows narrower than one of them.
TEST(WrapRowStarts, AHugeLineIsCutAsCharacterByCharacter)
{
    const char* units[] = {"ab\tc\xE4\xB8\xAD", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80x", "\t\t\xE4\xB8\xAD\x80",
                           "\xE4\xB8\xAD"};
    for (const char* unit : units) {
        std::string line;
        while (line.size() <= static_cast<std::size_t>(WrapLayout::kWordBreakLimit))
            line += unit;
        for (const CharSet set : {CharSet::Utf8, CharSet::Windows1252}) {
            for (const int width : {1, 2, 3, 7, 80}) {
                SCOPED_TRACE(std::string(unit) + ", width " + std::to_string(width));
                EXPECT_EQ(wrapRowStarts(line, width, set), cutCharacterByCharacter(line, width, set));
            }
        }
    }
}

class WrapLayoutTest : public testing::Test {
protected:
    void load(const std::string& text)
    {
        model.loadText(text);
        layout.setWidth(6);
    }
    TextModel model;
    WrapLayout layout{model};
};

TEST_F(WrapLayoutTest, FindsRowsByIndexAndByPosition)
{
    load("short\r\naaaa bbbb cccc\r\n\r\nx");
    // "aaaa bbbb cccc" at width 6: "aaaa ", "bbbb ", "cccc".
    EXPECT_EQ(layout.rowCount(), 6);
    EXPECT_EQ(layout.firstRowOf(1), 1);
    EXPECT_EQ(layout.firstRowOf(2), 4);
    EXPECT_EQ(layout.firstRowOf(3), 5);

    const WrapLayout::Row middle = layout.row(2);
    EXPECT_EQ(middle.line, 1);
    EXPECT_EQ(middle.start, 5);
    EXPECT_EQ(middle.end, 10);
    EXPECT_FALSE(middle.last);
    EXPECT_TRUE(layout.row(3).last);
    EXPECT_EQ(layout.row(99).line, 3) << "an index past the rows is the last row";

    EXPECT_EQ(layout.rowIndexOf({1, 4}), 1);
    EXPECT_EQ(layout.rowIndexOf({1, 5}), 2) << "a row's first column belongs to it";
    EXPECT_EQ(layout.rowIndexOf({1, 14}), 3) << "the end of the line is on its last row";
    EXPECT_EQ(layout.rowIndexOf({2, 0}), 4);
}

// Cells in a row count from the row's first cell; a row that goes on below
// keeps the caret off its end.
TEST_F(WrapLayoutTest, FindsPositionsByCellsInTheirRow)
{
    // "ab\tcdef\tgh" at width 6: "ab\t" (cells 0-3), "cdef" (4-7), "\tgh" (8-13).
    load("ab\tcdef\tgh");
    ASSERT_EQ(layout.rowCount(), 3);
    EXPECT_EQ(layout.row(2).start, 7);
    EXPECT_EQ(layout.cellInRow({0, 5}), 2);
    EXPECT_EQ(layout.cellInRow({0, 8}), 4) << "after the tab";
    EXPECT_EQ(layout.positionInRow(2, 2), (TextPos{0, 8})) << "half way into the tab goes after it";
    EXPECT_EQ(layout.positionInRow(2, 1), (TextPos{0, 7}));
    EXPECT_EQ(layout.positionInRow(0, 5), (TextPos{0, 2})) << "the row's last caret place";
    EXPECT_EQ(layout.positionInRow(2, 9), (TextPos{0, 13})) << "past the line's end, one byte a cell";
}

TEST_F(WrapLayoutTest, AnEmptyTextShowsOneRow)
{
    EXPECT_EQ(layout.rowCount(), 1);
    EXPECT_EQ(layout.row(0).line, 0);
    EXPECT_EQ(layout.rowIndexOf({0, 0}), 0);
}

TEST_F(WrapLayoutTest, HugeLinesFindTheirRowsByArithmetic)
{
    std::string text(WrapLayout::kWordBreakLimit + 3, 'a');
    load("top\r\n" + text);
    const int rows = (WrapLayout::kWordBreakLimit + 3 + 5) / 6;
    EXPECT_EQ(layout.rowCount(), 1 + rows);
    const WrapLayout::Row last = layout.row(rows);
    EXPECT_TRUE(last.last);
    EXPECT_EQ(last.start, (rows - 1) * 6);
    EXPECT_EQ(last.end, WrapLayout::kWordBreakLimit + 3);
    EXPECT_EQ(layout.rowIndexOf({1, WrapLayout::kWordBreakLimit + 3}), rows);
}

TEST_F(WrapLayoutTest, AHugeLineWithATabIsCutByCells)
{
    const int length = WrapLayout::kWordBreakLimit + 3;
    load("top\r\n\t" + std::string(length - 1, 'a'));
    // The tab takes four cells, so the line takes three more than its bytes.
    EXPECT_EQ(layout.rowCount(), 1 + (length + 3 + 5) / 6);
    EXPECT_EQ(layout.row(1).end, 3);
    EXPECT_EQ(layout.row(2).start, 3);
    EXPECT_EQ(layout.rowIndexOf({1, 3}), 2);
}

// After every edit, the layout that followed the model's edits agrees row
// for row with one measured afresh.
TEST_F(WrapLayoutTest, FollowsEditsAsAFreshLayoutWouldMeasure)
{
    load("one two three four five\r\nsix\r\n\r\nseven eight nine ten eleven twelve\r\nend");
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"a", "bb ", " ", "word ", "\r\n", "longerword", "x y z ", "\t", "c\td"};
    for (int step = 0; step < 400; ++step) {
        const int line = static_cast<int>(random() % model.lineCount());
        const int column = static_cast<int>(random() % (model.lineLength(line) + 1));
        if (random() % 3 == 0) {
            const int toLine = std::min(model.lineCount() - 1, line + static_cast<int>(random() % 2));
            const int toColumn = static_cast<int>(random() % (model.lineLength(toLine) + 1));
            model.setSelection({line, column}, {toLine, toColumn});
            model.deleteSelection();
        } else {
            model.placeCaret({line, column});
            model.paste(pieces[random() % pieces.size()]);
        }

        WrapLayout fresh(model);
        fresh.setWidth(layout.width());
        ASSERT_EQ(layout.rowCount(), fresh.rowCount()) << "step " << step;
        for (int i = 0; i < fresh.rowCount(); ++i) {
            const WrapLayout::Row a = layout.row(i);
            const WrapLayout::Row b = fresh.row(i);
            ASSERT_TRUE(a.line == b.line && a.start == b.start && a.end == b.end && a.last == b.last)
                << "step " << step << " row " << i;
        }
    }
}

// A line longer than the word-break limit, `unit` repeated.
std::string longLine(const std::string& unit)
{
    std::string line;
    while (line.size() <= static_cast<std::size_t>(WrapLayout::kWordBreakLimit) + 1000)
        line += unit;
    return line;
}

// The starts of the rows the layout shows for line 0.
std::vector<int> shownStarts(const WrapLayout& layout)
{
    std::vector<int> starts;
    for (int index = layout.firstRowOf(0); index < layout.firstRowOf(1); ++index)
        starts.push_back(layout.row(index).start);
    return starts;
}

// Erases the wide character that starts a row because it did not fit in
// the one cell left on the row before: the character after it fits there.
void eraseWideCharacterAtARowStart(TextModel& model)
{
    const std::string_view line = model.line(0);
    const std::vector<int> starts = wrapRowStarts(line, 80, model.charSet());
    for (std::size_t k = starts.size() - 2; k > 0; --k) {
        const int start = starts[k];
        if (line.substr(static_cast<std::size_t>(start), 3) == "\xE4\xB8\xAD" &&
            model.cellOf({0, start}) - model.cellOf({0, starts[k - 1]}) == 79) {
            model.setSelection({0, start}, {0, start + 3});
            model.deleteSelection();
            return;
        }
    }
    ADD_FAILURE() << "no row starts with a wide character that did not fit";
}

struct LongLineEdit {
    const char* name;
    std::string line;
    std::function<void(TextModel&)> edit;
};

void typeAt(TextModel& model, int fromEnd, const std::string& text)
{
    model.placeCaret({0, model.lineLength(0) - fromEnd});
    model.paste(text);
}

void eraseAt(TextModel& model, int fromEnd, int count)
{
    const int column = model.lineLength(0) - fromEnd;
    model.setSelection({0, column}, {0, column + count});
    model.deleteSelection();
}

// After an edit inside a long line, whose rows the layout finds again from
// the last row start before the edit, they are the rows a wrap from scratch
// finds, whichever way the line was cut before and after it.
TEST(WrapLayoutLongLine, RowsAfterAnEditAreTheRowsOfAWrapFromScratch)
{
    const std::string tabs = longLine("ab\tcd ");
    const std::string accents = longLine("\xC3\xA9 a\xE4\xB8\xAD");
    const std::string ascii = longLine("abc ");
    const std::string twoByte = longLine("\xC3\xA9 ab");
    const LongLineEdit edits[] = {
        {"typing at the end of a line with tabs", tabs, [](TextModel& m) { typeAt(m, 0, "xyz"); }},
        {"a tab typed near the end", tabs, [](TextModel& m) { typeAt(m, 7, "\t"); }},
        {"a wide character typed near the end", accents, [](TextModel& m) { typeAt(m, 5, "\xE4\xB8\xAD"); }},
        {"bytes erased just before a row start", tabs, [](TextModel& m) { eraseAt(m, 3 * 80 + 1, 2); }},
        {"a wide character that started a row erased", longLine("\xC3\xA9\xE4\xB8\xAD"), eraseWideCharacterAtARowStart},
        {"an edit in the middle", accents, [](TextModel& m) { typeAt(m, m.lineLength(0) / 2, "\t\t"); }},
        {"an edit at the start", tabs, [](TextModel& m) { typeAt(m, m.lineLength(0), "x"); }},
        {"typing at the end of a line cut by bytes", ascii, [](TextModel& m) { typeAt(m, 0, "xyz"); }},
        {"a tab typed into a line cut by bytes", ascii, [](TextModel& m) { typeAt(m, 10, "\t"); }},
        {"a wide character typed into a line cut by bytes", ascii, [](TextModel& m) { typeAt(m, 10, "\xE4\xB8\xAD"); }},
        {"its only tab erased", ascii + "\tend", [](TextModel& m) { eraseAt(m, 4, 1); }},
        {"the line erased down to cutting at blanks", tabs, [](TextModel& m) { eraseAt(m, 2000, 1900); }},
        {"the first tab erased", "abc\t" + ascii, [](TextModel& m) { eraseAt(m, m.lineLength(0) - 3, 1); }},
        // Rows after an edit in the middle start where they did once one
        // starts at the same bytes (between tab stops the same way, where
        // tabs follow); until then they are found again.
        {"a character typed in the middle of a line with tabs", tabs,
         [](TextModel& m) { typeAt(m, m.lineLength(0) / 2, "x"); }},
        {"a character erased from the middle of a line with wide characters", accents,
         [](TextModel& m) { eraseAt(m, m.lineLength(0) / 2, 1); }},
        {"a wide character typed in the middle of a line with wide characters", accents,
         [](TextModel& m) { typeAt(m, m.lineLength(0) / 2, "\xE4\xB8\xAD"); }},
        // One cell a character: cut every `width` characters.
        {"a character typed in the middle of a line of two-byte characters", twoByte,
         [](TextModel& m) { typeAt(m, m.lineLength(0) / 2, "\xC3\xA9"); }},
        {"a wide character typed into a line of two-byte characters", twoByte,
         [](TextModel& m) { typeAt(m, 301, "\xE4\xB8\xAD"); }},
        {"a tab typed into a line of two-byte characters", twoByte, [](TextModel& m) { typeAt(m, 300, "\t"); }},
    };
    for (const LongLineEdit& c : edits) {
        TextModel model;
        WrapLayout layout{model};
        model.loadText(c.line);
        layout.setWidth(80);
        shownStarts(layout);  // as painting asks for them before the edit
        for (int repeat = 0; repeat < 2; ++repeat) {
            c.edit(model);
            const std::vector<int> expected = wrapRowStarts(model.line(0), 80, model.charSet());
            if (shownStarts(layout) == expected) {
                EXPECT_EQ(layout.rowCount(), static_cast<int>(expected.size())) << c.name;
                continue;
            }
            ADD_FAILURE() << c.name << ", edit " << repeat + 1 << ": the rows differ from a wrap from scratch";
            break;
        }
    }
}

// A character typed into a stretch without tabs: the rows soon start at the
// same bytes as before, but a cell further from the tab stops, so where
// tabs follow they are not the rows of before. Narrow rows and edits at a
// few distances from the tabs make one of them cut a tab differently.
TEST(WrapLayoutLongLine, RowsThatStartOneCellFurtherFromATabStopAreFoundAgain)
{
    const std::string line = longLine("a\xE4\xB8\xAD") + "\tb\tc\td";
    for (int width = 4; width <= 8; ++width) {
        for (int fromEnd = 20; fromEnd < 60; fromEnd += 3) {
            TextModel model;
            WrapLayout layout{model};
            model.loadText(line);
            layout.setWidth(width);
            shownStarts(layout);
            typeAt(model, fromEnd, "x");
            ASSERT_EQ(shownStarts(layout), wrapRowStarts(model.line(0), width, model.charSet()))
                << "width " << width << ", typed " << fromEnd << " bytes from the end";
        }
    }
}

}  // namespace
}  // namespace quillon
