/*
 * Builds line lists from literal text, edits them, and compares what they hold with literal lines.
 * Two helpers turn a list into something comparable: one copies its lines into strings, the other
 * writes one letter per line for the break stored with it. Many tests keep a second list made from
 * the first before editing, because lists can share text and an edit in one must not show in the
 * other. The later tests also compare the address of a line's bytes before and after an insert,
 * which shows whether the line was copied.
 */
#include "text/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// Copies each line into a string of its own, so the result still holds the old content after the
// list is edited.
std::vector<std::string> linesOf(const LineList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i)
        out.emplace_back(list[i]);
    return out;
}

using Lines = std::vector<std::string>;

struct SplitCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and each name once.
    const char* name;
    std::string text;
    Lines lines;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAtEveryKindOfBreak)
{
    EXPECT_EQ(linesOf(LineList::fromText(GetParam().text)), GetParam().lines);
}

// CR LF counts as one break, while a lone CR or LF is a break by itself. So "a\r\r\nb" reads as
// CR, then CR LF, and gives "a", "" and "b". A break at the very end opens no further line, which
// is why "\n" is one empty line and "" is none.
INSTANTIATE_TEST_SUITE_P(LineBreaks, SplitTest,
                         testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"NoBreak", "abc", {"abc"}},
                                         SplitCase{"TrailingCrLfAddsNoLine", "a\r\nb\r\n", {"a", "b"}},
                                         SplitCase{"LfOnly", "a\nb\n", {"a", "b"}},
                                         SplitCase{"CrOnly", "a\rb\r", {"a", "b"}},
                                         SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                                         SplitCase{"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                                         SplitCase{"OnlyBreaks", "\r\n\r\n", {"", ""}},
                                         SplitCase{"LoneBreak", "\n", {""}}, SplitCase{"CrAtEndBeforeLf", "x\r", {"x"}},
                                         SplitCase{"ManyCrThenLf", "a\r\r\nb", {"a", "", "b"}}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(EditorTextFromBytes, NulEndsTextAndTabsStay)
{
    // The length is passed because a string built from the bare literal would already stop at the
    // NUL. The 7 bytes are a, tab, b, NUL, c, tab, d, and only the first three survive.
    EXPECT_EQ(editorTextFromBytes(std::string("a\tb\0c\td", 7)), "a\tb");
    EXPECT_EQ(editorTextFromBytes("\t\t"), "\t\t");
    EXPECT_EQ(editorTextFromBytes(std::string("\0abc", 4)), "");
}

TEST(LineList, JoinedEndsEveryLineWithCrLf)
{
    // The last line gets a CR LF although the source text had none. A list without lines gives
    // nothing at all, while a list with one empty line gives one break.
    EXPECT_EQ(LineList::fromText("a\nb").joined(), "a\r\nb\r\n");
    EXPECT_EQ(LineList().joined(), "");
    EXPECT_EQ(LineList::fromText("\n").joined(), "\r\n");
}

TEST(LineList, EditsDoNotTouchCopiesSharingTheSameText)
{
    LineList original = LineList::fromText("one\ntwo\nthree");
    LineList copy = original;
    // The arguments are line, byte offset, then text or count: "XY" goes in after the "t" of
    // "two", and two bytes leave the front of "one", so "e" remains.
    copy.insertInLine(1, 1, "XY");
    copy.eraseInLine(0, 0, 2);
    copy.setLine(2, "3");
    EXPECT_EQ(linesOf(original), (Lines{"one", "two", "three"}));
    EXPECT_EQ(linesOf(copy), (Lines{"e", "tXYwo", "3"}));

    LineList again = copy;
    again.insertInLine(1, 0, "!");
    EXPECT_EQ(linesOf(copy), (Lines{"e", "tXYwo", "3"}));
    EXPECT_EQ(linesOf(again), (Lines{"e", "!tXYwo", "3"}));
}

TEST(LineList, InsertAndEraseLinesKeepOrder)
{
    LineList list = LineList::fromText("a\nd");
    // Inserted lines go in front of the line that had the index, so "b" and "c" land before "d".
    list.insertLines(1, LineList::fromText("b\nc"));
    list.appendLine("e");
    EXPECT_EQ(linesOf(list), (Lines{"a", "b", "c", "d", "e"}));
    list.eraseLines(1, 3);
    EXPECT_EQ(linesOf(list), (Lines{"a", "e"}));
}

TEST(LineList, CompactingAfterLargeEraseKeepsRemainingLines)
{
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i) + "\n";
    LineList list = LineList::fromText(big);
    // The closing line feed adds no line, so the size is 200000 and 199996 lines are erased.
    list.eraseLines(2, list.size() - 4);  // leaves lines 0, 1 and the last two
    list.compact();
    EXPECT_EQ(linesOf(list), (Lines{"line 0", "line 1", "line 199998", "line 199999"}));
    // Made after compacting, so both sides of the comparison read the compacted text.
    LineList copy = list;
    EXPECT_TRUE(copy == list);
}

TEST(LineList, GrowingOneLineByManyInsertsKeepsAllBytes)
{
    LineList list = LineList::fromText("x");
    std::string expected = "x";
    for (int i = 0; i < 1000; ++i) {
        // Inserting at the front shifts the whole line each time; after 1000 rounds it is 2001
        // bytes long, and a plain string edited alongside tells what they must be.
        list.insertInLine(0, 0, "ab");
        expected.insert(0, "ab");
    }
    EXPECT_EQ(list[0], expected);
}

// --- Breaks of their own ------------------------------------------------------

std::string ownBreaksOf(const LineList& list)
{
    std::string out;
    for (int i = 0; i < list.size(); ++i) {
        const std::optional<LineBreakKind> kind = list.ownBreak(i);
        // The missing value is tested first, since reading an empty optional is undefined. Any
        // kind other than LF and CR prints as 'R'.
        out += !kind ? '.' : *kind == LineBreakKind::lf ? 'n' : *kind == LineBreakKind::cr ? 'r' : 'R';
    }
    return out;
}

TEST(LineListOwnBreaks, OnlyLinesThatDifferFromTheUsualBreakKeepOne)
{
    struct Case {
        const char* text;
        LineBreakKind usual;
        const char* own;  // per line: '.' none, 'n' LF, 'r' CR, 'R' CR LF; nullptr: nothing stored
    };
    // In the fourth case CR LF is usual, so only "b" (LF) and "c" (CR) store a break, and "e" ends
    // without one: ".nr..". In the last case LF is usual, and the lines are "a", "", "b", "" and
    // "c" with LF, CR, CR, CR LF and nothing: ".rrR.".
    const Case cases[] = {
        {"a\r\nb\r\nc", LineBreakKind::crLf, nullptr},
        {"a\rb\r", LineBreakKind::cr, nullptr},
        {"one line", LineBreakKind::lf, nullptr},
        {"a\r\nb\nc\rd\r\ne", LineBreakKind::crLf, ".nr.."},
        // LF followed by CR is two breaks, CR followed by CR LF too.
        {"a\n\rb\r\r\nc", LineBreakKind::lf, ".rrR."},
    };
    for (const Case& c : cases) {
        const LineList list = LineList::fromFileText(c.text, c.usual);
        EXPECT_EQ(list.hasOwnBreaks(), c.own != nullptr) << c.text;
        // Guards the comparison, because a null pointer cannot be compared as text.
        if (c.own) {
            EXPECT_EQ(ownBreaksOf(list), c.own) << c.text;
        }
    }
}

TEST(LineListOwnBreaks, FollowTheirLinesThroughInsertsErasesAndCopies)
{
    LineList list = LineList::fromFileText("a\nb\rc\r\nd\n", LineBreakKind::lf);
    // Every later expectation is worked out from this state, so the test stops here if it differs.
    ASSERT_EQ(ownBreaksOf(list), ".rR.");
    const LineList copy = list;
    list.insertLine(1, "new");
    // Index 4 is "d" once "new" is in, so the two lines go between "c" and "d" and the stored
    // breaks stay with "b" and "c".
    list.insertLines(4, LineList::fromText("x\ny"));
    EXPECT_EQ(ownBreaksOf(list), "..rR...");
    // Takes "a", "new" and "b" with its CR, leaving the CR LF of "c" first.
    list.eraseLines(0, 3);
    EXPECT_EQ(ownBreaksOf(list), "R...");
    list.setOwnBreak(3, LineBreakKind::cr);
    EXPECT_EQ(ownBreaksOf(list), "R..r");
    LineList other = LineList::fromText("1\n2\n3");
    other.setOwnBreaks(0, list.ownBreaks(1, 3));
    EXPECT_EQ(ownBreaksOf(other), "..r");
    EXPECT_EQ(ownBreaksOf(copy), ".rR.");
    // Lines that carry own breaks bring them along.
    LineList plain = LineList::fromText("p\nq");
    plain.insertLines(1, copy);
    EXPECT_EQ(ownBreaksOf(plain), "..rR..");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// Empty, moved-from and cleared lists share one empty store, which none of
// them may write into.
TEST(LineList, EmptyListsStayEmptyWhenOneOfThemGrows)
{
    LineList fresh;
    LineList source = LineList::fromText("a\nb");
    // The source is used again below, so this relies on a moved-from list being empty and still
    // usable.
    const LineList taker = std::move(source);
    LineList cleared = LineList::fromText("c");
    cleared.clear();
    fresh.appendLine("x");
    source.appendLine("y");
    cleared.insertLines(0, LineList::fromText("z"));
    // Checked after the three lists have grown: had one of them written into the common store, a
    // new empty list would show its line.
    EXPECT_EQ(linesOf(LineList()), Lines{});
    EXPECT_EQ(linesOf(LineList::fromText("")), Lines{});
    EXPECT_EQ(linesOf(fresh), Lines{"x"});
    EXPECT_EQ(linesOf(source), Lines{"y"});
    EXPECT_EQ(linesOf(cleared), Lines{"z"});
    EXPECT_EQ(linesOf(taker), (Lines{"a", "b"}));
}

struct TakeCase {
    const char* name;
    bool ownBreaks;  // the file mixes its breaks
    int first;
    int count;
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const TakeCase& c, std::ostream* out)
{
    *out << c.name;
}

class TakenLinesTest : public testing::TestWithParam<TakeCase> {};

// Lines taken out go back as they were, own breaks included, borrowed and
// owned lines alike; a list that stored no own breaks still stores none.
TEST_P(TakenLinesTest, GoBackAsTheyWere)
{
    const TakeCase& c = GetParam();
    LineList list = c.ownBreaks ? LineList::fromFileText("a\r\nb\nc\rd\r\ne\n", LineBreakKind::crLf)
                                : LineList::fromText("a\nb\nc\nd\ne\n");
    // Turns "c" into "cowned", so the list holds an edited line among untouched ones before any
    // are taken.
    list.insertInLine(2, 1, "owned");
    const Lines lines = linesOf(list);
    const std::string breaks = list.ownBreaks(0, list.size());

    LineList::TakenLines taken = list.takeLines(c.first, c.count);
    EXPECT_EQ(list.size(), 5 - c.count);
    list.putBackLines(c.first, taken);

    EXPECT_EQ(linesOf(list), lines);
    EXPECT_EQ(list.ownBreaks(0, list.size()), breaks);
    EXPECT_EQ(list.hasOwnBreaks(), c.ownBreaks);
    EXPECT_TRUE(taken.empty());
}

// "Last" puts its line back at an index equal to the shortened list's size, the "All" cases put
// lines back into a list left with none, and "None" takes zero lines and must change nothing.
INSTANTIATE_TEST_SUITE_P(LineList, TakenLinesTest,
                         testing::Values(TakeCase{"Middle", false, 1, 3}, TakeCase{"MiddleWithOwnBreaks", true, 1, 3},
                                         TakeCase{"Last", true, 4, 1}, TakeCase{"All", false, 0, 5},
                                         TakeCase{"AllWithOwnBreaks", true, 0, 5}, TakeCase{"None", true, 2, 0}),
                         [](const testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

// A very long line gets its own bytes ahead of the first key, with room to
// grow: neither the first key nor the next copies it again. Lists sharing
// the text keep reading it as it was.
TEST(LineList, ALongLineOwnedAheadTakesKeysWithoutMovingItsBytes)
{
    const std::string longLine(LineList::kOwnedAhead + 10, 'a');
    LineList lines = LineList::fromText("first\r\n" + longLine + "\r\nlast");
    const LineList sharing = lines;
    lines.ownLongLines();
    ASSERT_EQ(lines, sharing);
    // Read only after the line has been given its own bytes, as that step may move them. Both
    // inserts are at the line's end, and an unchanged address afterwards shows that neither
    // reallocated it.
    const char* bytes = lines[1].data();
    lines.insertInLine(1, static_cast<int>(longLine.size()), "x");
    lines.insertInLine(1, static_cast<int>(longLine.size()) + 1, "y");
    EXPECT_EQ(lines[1].data(), bytes);
    EXPECT_EQ(lines[1], longLine + "xy");
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[2], "last");
    EXPECT_EQ(sharing[1], longLine);
}

// A long line that is first edited without having been owned ahead makes
// room for the keys after the first one.
TEST(LineList, TheSecondKeyInALongLineDoesNotCopyItAgain)
{
    const std::string longLine(100000, 'a');
    LineList lines = LineList::fromText(longLine);
    lines.insertInLine(0, 100000, "x");
    // Taken after the first insert, which is allowed to move the line; only the second one has to
    // leave it in place.
    const char* bytes = lines[0].data();
    lines.insertInLine(0, 100001, "y");
    EXPECT_EQ(lines[0].data(), bytes);
    EXPECT_EQ(lines[0], longLine + "xy");
}

}  // namespace
}  // namespace quillon
