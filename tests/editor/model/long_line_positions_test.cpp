// Positions in a long line are found from the spots kept along it, and must
// come out as counting from the line's start gives them: around the blocks'
// edges, with tabs and two-byte and wide characters across them, and after
// edits inside a block, which move or join what follows.
#include "editor/model/text_model.h"
#include "text/line_cells.h"
#include "text/work_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

constexpr std::size_t kBlock = LongLineSpots::kBlock;

// A line of `bytes` or a little more, `unit` repeated.
std::string repeated(const std::string& unit, std::size_t bytes)
{
    std::string line;
    while (line.size() < bytes)
        line += unit;
    return line;
}

// Bytes near some block edges of a line (the first ones, one in the
// middle, the last), its end and beyond, farthest first: the spots up to
// the end are found first and the nearer ones are then looked up.
std::vector<std::size_t> probes(std::size_t size)
{
    const std::size_t last = size / kBlock;
    std::vector<std::size_t> bytes{size + 3, size, size - 1};
    for (const std::size_t edge : {last, last / 2, std::size_t{2}, std::size_t{1}}) {
        for (std::size_t near = edge * kBlock + 3; near + 3 >= edge * kBlock; --near) {
            if (near <= size)
                bytes.push_back(near);
        }
    }
    return bytes;
}

// Each probe asked of the model against counting from the line's start.
void expectSameAsCountingFromTheStart(TextModel& model)
{
    const std::string line(model.line(0));
    const CharSet set = model.charSet();
    for (const std::size_t byte : probes(line.size())) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        const TextPos pos{0, static_cast<int>(byte)};
        const int cell = cellOfByte(set, line, byte);
        ASSERT_EQ(model.cellOf(pos), cell);
        ASSERT_EQ(model.tabbedColumn(pos), tabbedColumnOfByte(set, line, byte));
        // A cell one past a character start falls inside a wide character or a tab.
        const int inside = cell + 1;
        ASSERT_EQ(model.positionOfCell(0, inside).column, static_cast<int>(byteOfCell(set, line, inside)));
        const CellSpot spot = model.characterAtCell(0, inside);
        const CellSpot expected = characterAtCell(set, line, inside);
        ASSERT_EQ(spot.byte, expected.byte);
        ASSERT_EQ(spot.cell, expected.cell);
    }
}

struct LongLineCase {
    const char* name;
    std::string line;
};

std::vector<LongLineCase> longLines()
{
    const std::size_t size = LongLineSpots::kLongLine + 3 * kBlock;
    return {
        {"ASCII", repeated("<a b=\"1\">text</a>", size)},
        // Seven bytes a unit: tabs fall on every side of the block edges.
        {"tabs across block edges", repeated("ab\tc\td\t", size)},
        // Three bytes a unit: a two-byte character straddles some edges.
        {"two-byte characters across block edges", repeated("x\xC3\xA9", size)},
        {"wide characters and tabs", repeated("\xE4\xB8\xAD\tx\xC3\xA9y", size)},
        {"stray bytes beside characters", repeated("\xE9"
                                                   "a\xC3\xA9\x80",
                                                   size)},
    };
}

// Counted as they are asked for, or all ahead while the file is prepared,
// as Open prepares it off the window's thread.
TEST(LongLinePositions, AgreeWithCountingFromTheLineStart)
{
    for (const LongLineCase& c : longLines()) {
        SCOPED_TRACE(c.name);
        TextModel model;
        model.loadText(c.line);
        ASSERT_EQ(model.lineCount(), 1);
        expectSameAsCountingFromTheStart(model);
        TextModel prepared;
        prepared.loadPrepared(prepared.prepareFile(FileText{c.line, {}}));
        expectSameAsCountingFromTheStart(prepared);
    }
}

TEST(LongLinePositions, AnEditInsideABlockMovesWhatFollowsIt)
{
    struct Edit {
        const char* name;
        TextPos at;
        std::string typed;
    };
    const Edit edits[] = {
        // A tab moves every later tab stop's reach.
        {"a tab early in the line", {0, 10}, "\t"},
        {"a character just before a block edge", {0, static_cast<int>(2 * kBlock - 1)}, "x"},
        {"a two-byte character at a block edge", {0, static_cast<int>(3 * kBlock)}, "\xC3\xA9"},
        {"a wide character at the line's end", {0, -1}, "\xE4\xB8\xAD"},
        // Spots are found again inside what it put between two of them.
        {"blocks of text pasted in the middle",
         {0, static_cast<int>(kBlock + 17)},
         repeated("ab\t\xE4\xB8\xAD\xC3", 3 * kBlock)},
    };
    for (const LongLineCase& c : longLines()) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(c.name) + ", " + edit.name);
            TextModel model;
            model.loadText(c.line);
            expectSameAsCountingFromTheStart(model);  // every spot found before the edit
            const TextPos at = edit.at.column < 0 ? TextPos{0, model.lineLength(0)} : edit.at;
            model.moveCaret(at, false);
            model.typeText(edit.typed);
            expectSameAsCountingFromTheStart(model);
            model.undo();
            EXPECT_EQ(model.line(0), c.line);
            expectSameAsCountingFromTheStart(model);
        }
    }
}

// A lead byte left alone before a block edge reads as a character of its
// own; a continuation byte typed after it makes the two one character, so
// the spot at the edge is no longer a character start.
TEST(LongLinePositions, BytesJoinedIntoOneCharacterAcrossABlockEdge)
{
    std::string line = repeated("abcd", 2 * LongLineSpots::kLongLine);
    line[3 * kBlock - 1] = '\xC3';
    TextModel model;
    model.loadText(line);
    expectSameAsCountingFromTheStart(model);
    ASSERT_EQ(model.cellOf({0, static_cast<int>(3 * kBlock)}), static_cast<int>(3 * kBlock));
    // Pasted bytes go in as they are.
    model.moveCaret({0, static_cast<int>(3 * kBlock)}, false);
    model.paste(std::string("\xA9"));
    ASSERT_EQ(model.line(0).substr(3 * kBlock - 1, 2), "\xC3\xA9");
    expectSameAsCountingFromTheStart(model);
    EXPECT_EQ(model.cellOf({0, static_cast<int>(3 * kBlock + 1)}), static_cast<int>(3 * kBlock));
}

TEST(LongLinePositions, LinesAboveComingAndGoingKeepEachLineItsOwnSpots)
{
    const std::string tabs = repeated("ab\tc\td\t", LongLineSpots::kLongLine + kBlock);
    const std::string wide = repeated("\xE4\xB8\xAD\tx", LongLineSpots::kLongLine + kBlock);
    TextModel model;
    model.loadText(tabs + "\n" + wide);
    const auto probeEnd = [&model](int line) {
        const std::string text(model.line(line));
        const TextPos end{line, static_cast<int>(text.size())};
        EXPECT_EQ(model.cellOf(end), cellOfByte(model.charSet(), text, text.size()));
        EXPECT_EQ(model.positionOfCell(line, model.cellOf(end) - 5).column,
                  static_cast<int>(
                      byteOfCell(model.charSet(), text, cellOfByte(model.charSet(), text, text.size()) - 5)));
    };
    probeEnd(0);
    probeEnd(1);
    model.moveCaret({0, 0}, false);
    model.pressEnter();  // the tabs line is now line 1, the wide one line 2
    probeEnd(1);
    probeEnd(2);
    model.moveCaret({1, 0}, false);
    model.pressBackspace();  // and back
    probeEnd(0);
    probeEnd(1);
}

// Preparing a file of a line of megabytes is part of Open's long work: a
// stop asked of that work ends it, with the model as it was.
TEST(LongLinePositions, CountingThemAheadStopsWhenTheWorkIsStopped)
{
    TextModel model;
    model.loadText("<r/>");
    WorkProgress progress;
    progress.requestStop();
    const WorkProgressScope current(progress);
    EXPECT_THROW(model.prepareFile(FileText{repeated("<a b=\"1\">text</a>", 4 * LongLineSpots::kLongLine), {}}),
                 WorkCancelled);
    EXPECT_EQ(model.line(0), "<r/>");
}

// Keys typed at the end of a line of megabytes, whose bytes were copied
// when it was loaded, are one undo step that holds the typed characters;
// Undo gives the line back byte for byte and Redo types them again.
TEST(LongLineTyping, UndoAndRedoOfKeysTypedAtTheEnd)
{
    const std::string line = "<r>" + repeated("<a b=\"1\">t\xC3\xA9xt</a>\t", LineList::kOwnedAhead + 100) + "</r>";
    TextModel model;
    model.loadText(line);
    model.placeCaret({0, model.lineLength(0)});
    model.typeText("xy\xC3\xA9");
    ASSERT_EQ(model.line(0), line + "xy\xC3\xA9");
    ASSERT_EQ(model.history().undoableCount(), 1);
    model.undo();
    EXPECT_EQ(model.line(0), line);
    EXPECT_EQ(model.caret(), (TextPos{0, static_cast<int>(line.size())}));
    model.redo();
    EXPECT_EQ(model.line(0), line + "xy\xC3\xA9");
    EXPECT_EQ(model.cellOf(model.caret()), cellCount(model.charSet(), model.line(0)));
}

}  // namespace
}  // namespace quillon
