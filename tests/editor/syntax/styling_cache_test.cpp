// The line state cache: always what a scan from the first line gives, and
// after an edit it rescans only as far as the edit changed anything.

#include "editor/syntax/styling_cache.h"
#include "editor/syntax/style_sets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

// The reference: every line start state, scanned from the top with pieces.
std::vector<ScanState> rescanAll(const LineColourer& colourer, const LineList& lines)
{
    std::vector<ScanState> states(lines.size() + 1);
    std::vector<Piece> pieces;
    for (int i = 0; i < lines.size(); ++i)
        states[i + 1] = colourer.colourLine(lines[i], states[i], &pieces);
    return states;
}

class StylingCacheTest : public testing::Test {
protected:
    StylingCacheTest() { cache.attach(&classic); }

    std::uint64_t scannedBy(int line)
    {
        const std::uint64_t before = cache.linesScanned();
        cache.stateAt(line, lines);
        return cache.linesScanned() - before;
    }

    const LineColourer classic{AdvXMLMemoStyler1()};
    LineList lines;
    StylingCache cache;
};

TEST_F(StylingCacheTest, RescanStopsWhereTheStateConverges)
{
    for (int i = 0; i < 30; ++i)
        lines.appendLine(i == 20 ? "y\">" : "<x>");
    EXPECT_EQ(scannedBy(30), 30u);

    // An open quote on line 10 runs on to the quote on line 20.
    lines.setLine(10, "<x a=\"");
    cache.linesChanged(10, 1, 1);
    EXPECT_EQ(scannedBy(30), 11u);  // lines 10 to 20
    const std::vector<ScanState> reference = rescanAll(classic, lines);
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(cache.stateAt(i, lines), reference[i]) << "line " << i;
    EXPECT_EQ(cache.stateAt(15, lines).openBracket, 3);
    EXPECT_EQ(scannedBy(30), 0u);
}

// Colouring top to bottom hands each line's end state back, so no line is
// scanned a second time; after an edit the handed-back state waits until the
// rescan has confirmed the lines above it.
TEST_F(StylingCacheTest, ColouringTopToBottomScansEachLineOnce)
{
    for (int i = 0; i < 30; ++i)
        lines.appendLine(i == 20 ? "y\">" : "<x>");
    std::vector<Piece> pieces;
    auto colourAll = [&] {
        for (int i = 0; i < lines.size(); ++i)
            cache.lineColoured(i, classic.colourLine(lines[i], cache.stateAt(i, lines), &pieces));
    };
    colourAll();
    EXPECT_EQ(cache.linesScanned(), 0u);

    lines.setLine(10, "<x a=\"");
    cache.linesChanged(10, 1, 1);
    colourAll();
    EXPECT_EQ(cache.linesScanned(), 11u);  // the rescan of lines 10 to 20 only
    const std::vector<ScanState> reference = rescanAll(classic, lines);
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(cache.stateAt(i, lines), reference[i]) << "line " << i;
}

TEST_F(StylingCacheTest, AttachingForgetsEveryState)
{
    for (int i = 0; i < 50; ++i)
        lines.appendLine("<a b='1'>text</a>");
    EXPECT_EQ(scannedBy(50), 50u);
    const LineColourer twilight(AdvXMLMemoStyler2());
    cache.attach(&twilight);
    EXPECT_EQ(scannedBy(50), 50u);
    EXPECT_EQ(cache.stateAt(50, lines), rescanAll(twilight, lines)[50]);
}

TEST_F(StylingCacheTest, BadQueriesAndChangesAreErrors)
{
    lines.appendLine("<a>");
    EXPECT_THROW(cache.stateAt(-1, lines), std::out_of_range);
    EXPECT_THROW(cache.stateAt(2, lines), std::out_of_range);
    EXPECT_EQ(cache.stateAt(1, lines).openBracket, 5);  // after the last line
    EXPECT_THROW(cache.linesChanged(-1, 1, 1), std::invalid_argument);
    EXPECT_THROW(cache.linesChanged(0, -1, 1), std::invalid_argument);
    EXPECT_THROW(cache.linesChanged(0, 1, -1), std::invalid_argument);

    StylingCache detached;
    EXPECT_THROW(detached.stateAt(0, lines), std::logic_error);
    EXPECT_EQ(StylingCache().linesScanned(), 0u);
}

TEST_F(StylingCacheTest, EmptyTextStartsWithNothingOpen)
{
    EXPECT_EQ(cache.stateAt(0, lines), ScanState{});
}

// A million lines of markup whose every line starts inside the text bracket.
class MillionLinesTest : public StylingCacheTest {
protected:
    static constexpr int kLines = 1'000'000;

    MillionLinesTest()
    {
        static const char* const kRows[] = {"<item id=\"7\">Text</item>", "  <b val='x'>1.5</b>",
                                            "plain words, http://example.com/a here"};
        std::string text;
        for (int i = 0; i < kLines; ++i)
            (text += kRows[i % 3]) += '\n';
        lines = LineList::fromText(std::move(text));
    }
};

TEST_F(MillionLinesTest, TypingScansOnlyTheEditedLines)
{
    EXPECT_EQ(scannedBy(kLines), static_cast<std::uint64_t>(kLines));
    const ScanState end = cache.stateAt(kLines, lines);

    lines.insertInLine(1, 0, "x");
    cache.linesChanged(1, 1, 1);
    EXPECT_EQ(scannedBy(kLines), 1u);

    // Several edits between two queries.
    lines.insertInLine(10, 3, "abc");
    cache.linesChanged(10, 1, 1);
    lines.insertInLine(500'000, 0, "<p>");
    cache.linesChanged(500'000, 1, 1);
    for (int k = 0; k < 3; ++k)
        lines.insertLine(700'000, "<new/>");
    cache.linesChanged(700'000, 0, 3);
    lines.eraseLines(900'000, 2);
    cache.linesChanged(900'000, 2, 0);
    EXPECT_EQ(scannedBy(lines.size()), 6u);  // one per edited line, three for the inserted ones
    EXPECT_EQ(cache.stateAt(lines.size(), lines), end);
    const std::vector<ScanState> reference = rescanAll(classic, lines);
    for (int i = 0; i <= lines.size(); i += 997)
        ASSERT_EQ(cache.stateAt(i, lines), reference[i]) << "line " << i;
}

TEST_F(MillionLinesTest, OpeningACommentAtTheTopRescansEverything)
{
    const ScanState end = cache.stateAt(kLines, lines);
    lines.insertInLine(0, 0, "<!--");
    cache.linesChanged(0, 1, 1);
    EXPECT_EQ(scannedBy(kLines), static_cast<std::uint64_t>(kLines));
    EXPECT_EQ(cache.stateAt(kLines, lines), (ScanState{true, false, -1}));

    lines.eraseInLine(0, 0, 4);
    cache.linesChanged(0, 1, 1);
    EXPECT_EQ(cache.stateAt(kLines, lines), end);
}

// Random documents and random edits, many of them between two queries, always
// agree with a scan from the top.
class RandomEditsTest : public StylingCacheTest {
protected:
    std::string randomLine()
    {
        static const char* const kFragments[] = {"<a>", "</a>", "<!--",      "-->", "\"", "'",    " ", "x",
                                                 "1",   "//",   "http://q<", ">",   "<",  "text", ""};
        std::uniform_int_distribution<int> count(0, 6);
        std::uniform_int_distribution<int> pick(0, std::size(kFragments) - 1);
        std::string line;
        for (int n = count(random); n > 0; --n)
            line += kFragments[pick(random)];
        return line;
    }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void randomEdit()
    {
        const int size = lines.size();
        switch (uniform(0, 4)) {
        case 0: {  // typing or deleting inside one line
            if (size == 0)
                return;
            const int line = uniform(0, size - 1);
            std::string text(lines[line]);
            if (!text.empty() && uniform(0, 1) == 0)
                text.erase(uniform(0, static_cast<int>(text.size()) - 1), uniform(1, 4));
            else
                text.insert(uniform(0, static_cast<int>(text.size())), randomLine());
            lines.setLine(line, text);
            cache.linesChanged(line, 1, 1);
            return;
        }
        case 1:
        case 2: {  // replacing a block of lines, possibly by nothing or from nothing
            const int first = uniform(0, size);
            const int removed = uniform(0, std::min(5, size - first));
            const int inserted = uniform(0, 5);
            lines.eraseLines(first, removed);
            for (int k = 0; k < inserted; ++k)
                lines.insertLine(first, randomLine());
            cache.linesChanged(first, removed, inserted);
            return;
        }
        case 3:  // a paste of many lines, while the text is not too long to check often
            if (size <= 1500) {
                const int first = uniform(0, size);
                const int inserted = uniform(20, 200);
                for (int k = 0; k < inserted; ++k)
                    lines.insertLine(first, randomLine());
                cache.linesChanged(first, 0, inserted);
                return;
            }
            [[fallthrough]];
        default: {  // cutting many lines
            const int first = uniform(0, size);
            const int removed = uniform(0, std::min(200, size - first));
            lines.eraseLines(first, removed);
            cache.linesChanged(first, removed, 0);
            return;
        }
        }
    }

    std::mt19937 random;
};

TEST_F(RandomEditsTest, AgreesWithAScanFromTheTop)
{
    static const int kEditsBetweenQueries[] = {1, 1, 1, 2, 3, 5, 100};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        lines.clear();
        for (int i = 0; i < 200; ++i)
            lines.appendLine(randomLine());
        cache.attach(&classic);
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            for (int n = kEditsBetweenQueries[uniform(0, std::size(kEditsBetweenQueries) - 1)]; n > 0; --n)
                randomEdit();
            const std::vector<ScanState> reference = rescanAll(classic, lines);
            // Mostly a few lines, as a repaint asks, so that later edits meet
            // partly verified states; now and then every line.
            if (round % 9 == 0) {
                for (int i = lines.size(); i >= 0; --i)
                    ASSERT_EQ(cache.stateAt(i, lines), reference[i]) << "line " << i;
            } else {
                for (int q = uniform(1, 3); q > 0; --q) {
                    const int line = uniform(0, lines.size());
                    ASSERT_EQ(cache.stateAt(line, lines), reference[line]) << "line " << line;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillon
