#include "editor/model/longest_line.h"

#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <utility>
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
    const std::vector<std::string> pieces = {"x",     "a longer piece of text ", "\r\n", "  ", "\r\nline\r\n", "\t",
                                             "a\t\tb"};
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

// A long line is counted by the spots the model keeps along it: after an
// edit anywhere in it, the count must be what counting the whole line
// gives, also where the edit shifts the tab stops after it.
TEST(LongestLine, ALongLineEditedAnywhereCountsAsFromScratch)
{
    struct Edit {
        const char* name;
        int fromEnd;  // where, counted back from the line's end
        int erase;
        const char* text;
    };
    const Edit edits[] = {
        {"typing at the end", 0, 0, "xyz"},
        {"a tab at the end", 0, 0, "\t"},
        {"Backspace at the end", 1, 1, ""},
        {"a character before the last tab stops", 200, 0, "x"},
        {"a wide character in the middle", 70000, 0, "\xE4\xB8\xAD"},
        {"a character erased from the middle", 70002, 1, ""},
        {"a character at the start", -1, 0, "y"},
    };
    for (const char* unit : {"ab\tcd ", "\xC3\xA9\tx", "abcd"}) {
        TextModel model;
        LongestLine longest(model);
        std::string line;
        while (line.size() < 150000)
            line += unit;
        model.loadText("short\r\n" + line);
        ASSERT_EQ(longest.length(), cellCount(model.charSet(), model.line(1)));
        for (const Edit& edit : edits) {
            const int column = edit.fromEnd < 0 ? 0 : model.lineLength(1) - edit.fromEnd;
            model.setSelection({1, column}, {1, column + edit.erase});
            model.deleteSelection();
            if (*edit.text != '\0')
                model.paste(std::string(edit.text));
            EXPECT_EQ(longest.length(), cellCount(model.charSet(), model.line(1))) << unit << ": " << edit.name;
        }
    }
}

// Counted exactly, a long line of two-byte characters takes fewer cells in
// a UTF-8 document than it does once the declaration makes it Windows-1252,
// one cell a byte.
TEST(LongestLine, ALongLineIsMeasuredAgainInANewCharacterSet)
{
    std::string line;
    while (line.size() < 150000)
        line += "\xC3\xA9x";
    TextModel model;
    LongestLine longest(model);
    model.loadText("<?xml version=\"1.0\"?>\r\n" + line);
    ASSERT_EQ(longest.length(), cellCount(CharSet::Utf8, line));
    model.placeCaret({0, 19});
    model.typeText(" encoding=\"windows-1252\"");
    ASSERT_EQ(model.charSet(), CharSet::Windows1252);
    EXPECT_EQ(longest.length(), static_cast<int>(line.size()));
}

// A whole text prepared elsewhere (as Open and Format prepare theirs on the
// long step's thread) brings its longest line, measured in the character
// set its first line names; edits and Undo after it are counted as ever.
TEST(LongestLine, AWholeTextPreparedElsewhereBringsItsLongestLine)
{
    // In Windows-1252 each pair takes four cells, a tab reaching its stop;
    // were the bytes read as UTF-8, they would count five.
    std::string pairs;
    for (int i = 0; i < 20; ++i)
        pairs += "\xE9\t";
    const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + pairs + "\r\nshort\r\n";
    struct Way {
        const char* name;
        void (*putIn)(TextModel& model, const std::string& text);
    };
    const Way ways[] = {
        {"a file",
         [](TextModel& model, const std::string& bytes) {
             model.loadPrepared(model.prepareFile(FileText{bytes, FileEncoding{}}));
         }},
        {"lines",
         [](TextModel& model, const std::string& bytes) {
             const LineList lines = LineList::fromText(bytes);
             model.replacePrepared(TextModel::prepareLines(lines), lines);
         }},
    };
    for (const Way& way : ways) {
        TextModel model;
        LongestLine longest(model);
        model.loadText("before\r\n");
        ASSERT_EQ(longest.length(), 6) << way.name;
        way.putIn(model, text);
        EXPECT_EQ(longest.length(), 80) << way.name;
        model.placeCaret({2, 5});
        model.paste(std::string(90, 'x'));
        EXPECT_EQ(longest.length(), 95) << way.name;
        model.undo();
        EXPECT_EQ(longest.length(), 80) << way.name;
    }
}

// An observer that runs out of memory takes the whole text back: the length
// followed is the old text's again, not the one measured for the new.
TEST(LongestLine, AWholeTextTakenBackLeavesTheOldLength)
{
    class FailingObserver : public TextModelObserver {
    public:
        bool fail = false;
        void linesDidChange(int, int, int) override
        {
            if (std::exchange(fail, false))
                throw std::bad_alloc();
        }
        void textDidChange() override {}
    };
    TextModel model;
    LongestLine longest(model);
    FailingObserver failing;
    model.addObserver(&failing);
    model.loadText("short\r\n");
    ASSERT_EQ(longest.length(), 5);
    failing.fail = true;
    const LineList lines = LineList::fromText(std::string(40, 'x') + "\r\n");
    EXPECT_THROW(model.replacePrepared(TextModel::prepareLines(lines), lines), std::bad_alloc);
    EXPECT_EQ(model.line(0), "short");
    EXPECT_EQ(longest.length(), 5);
    model.removeObserver(&failing);
}

}  // namespace
}  // namespace quillon
