// The character model: which bytes make one character, stepping over whole
// characters, and character columns against byte offsets.
#include "text/characters.h"
#include "text/east_asian_width.h"
#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quillon {
namespace {

// The boundaries of a line, found by stepping forwards from its start.
std::vector<std::size_t> boundaries(CharSet set, std::string_view line)
{
    std::vector<std::size_t> at{0};
    while (at.back() < line.size())
        at.push_back(nextCharBoundary(set, line, at.back()));
    return at;
}

struct SequenceCase {
    const char* name;
    std::string bytes;
    int length;  // of the well-formed sequence at the start, 0 for none
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class WellFormedUtf8 : public testing::TestWithParam<SequenceCase> {};

TEST_P(WellFormedUtf8, LengthOfTheLeadingSequence)
{
    EXPECT_EQ(wellFormedUtf8Length(GetParam().bytes), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, WellFormedUtf8,
    testing::Values(SequenceCase{"Ascii", "a", 1}, SequenceCase{"TwoBytes", "\xC2\xA9", 2},
                    SequenceCase{"ThreeBytes", "\xE4\xB8\xAD", 3}, SequenceCase{"FourBytes", "\xF0\x9F\x98\x80", 4},
                    SequenceCase{"StrayLatin1", "\xE9t", 0}, SequenceCase{"StrayContinuation", "\xA9", 0},
                    SequenceCase{"OverlongSlash", "\xC0\xAF", 0}, SequenceCase{"OverlongThree", "\xE0\x80\xAF", 0},
                    SequenceCase{"Surrogate", "\xED\xA0\x80", 0}, SequenceCase{"PastUnicode", "\xF4\x90\x80\x80", 0},
                    SequenceCase{"CutShort", "\xE4\xB8", 0}, SequenceCase{"LeadF5", "\xF5\x80\x80\x80", 0},
                    SequenceCase{"Empty", "", 0}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    CharSet set;
    std::string line;
    std::vector<std::size_t> boundaries;
    std::u32string characters;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class CharacterSteps : public testing::TestWithParam<LineCase> {};

TEST_P(CharacterSteps, ForwardsBackwardsAndByColumn)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(boundaries(c.set, c.line), c.boundaries);
    // Backwards gives the same boundaries, and every byte inside a character
    // belongs to the character that starts at the boundary before it.
    for (std::size_t k = c.boundaries.size() - 1; k > 0; --k) {
        EXPECT_EQ(previousCharBoundary(c.set, c.line, c.boundaries[k]), c.boundaries[k - 1]);
        for (std::size_t inside = c.boundaries[k - 1] + 1; inside < c.boundaries[k]; ++inside) {
            EXPECT_FALSE(isCharBoundary(c.set, c.line, inside)) << inside;
            EXPECT_EQ(charStartAt(c.set, c.line, inside), c.boundaries[k - 1]) << inside;
        }
    }
    std::u32string characters;
    for (std::size_t k = 0; k + 1 < c.boundaries.size(); ++k) {
        characters.push_back(charAt(c.set, c.line, c.boundaries[k]));
        EXPECT_EQ(columnOfByte(c.set, c.line, c.boundaries[k]), static_cast<int>(k));
        EXPECT_EQ(byteOfColumn(c.set, c.line, static_cast<int>(k)), c.boundaries[k]);
    }
    EXPECT_EQ(characters, c.characters);
    const int count = static_cast<int>(c.boundaries.size()) - 1;
    EXPECT_EQ(charCount(c.set, c.line), count);
    // Past the end every byte is a column of the spaces still to come.
    EXPECT_EQ(byteOfColumn(c.set, c.line, count + 3), c.line.size() + 3);
    EXPECT_EQ(columnOfByte(c.set, c.line, c.line.size() + 3), count + 3);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CharacterSteps,
    testing::Values(
        LineCase{"Ascii", CharSet::Utf8, "a<b", {0, 1, 2, 3}, U"a<b"},
        LineCase{"Copyright", CharSet::Utf8, "\xC2\xA9 2005", {0, 2, 3, 4, 5, 6, 7}, U"\u00A9 2005"},
        LineCase{"Chinese", CharSet::Utf8, "\xE4\xB8\xAD\xE6\x96\x87", {0, 3, 6}, U"\u4E2D\u6587"},
        LineCase{"Emoji", CharSet::Utf8, "x\xF0\x9F\x98\x80y", {0, 1, 5, 6}, U"x\U0001F600y"},
        LineCase{"ByteOrderMark", CharSet::Utf8, "\xEF\xBB\xBF<", {0, 3, 4}, U"\uFEFF<"},
        // A byte outside a well-formed sequence is a character of its own,
        // read as Windows-1252.
        LineCase{"StrayLatin1", CharSet::Utf8, "caf\xE9!", {0, 1, 2, 3, 4, 5}, U"caf\u00E9!"},
        LineCase{"StrayEuroAndContinuation", CharSet::Utf8, "\x80\xA9\xC3", {0, 1, 2, 3}, U"\u20AC\u00A9\u00C3"},
        LineCase{"LeadBeforeAnotherCharacter", CharSet::Utf8, "\xE4\xC2\xA9", {0, 1, 3}, U"\u00E4\u00A9"},
        LineCase{"SurrogateBytesStaySeparate", CharSet::Utf8, "\xED\xA0\x80", {0, 1, 2, 3}, U"\u00ED\u00A0\u20AC"},
        // In an 8-bit document every byte is one character.
        LineCase{"Latin1Document", CharSet::Windows1252, "\xC2\xA9\x80", {0, 1, 2, 3}, U"\u00C2\u00A9\u20AC"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CharacterSteps, AsciiLinesTakeTheShortWay)
{
    EXPECT_TRUE(isAsciiOnly("the quick brown fox jumps"));
    EXPECT_FALSE(isAsciiOnly("the quick brown fox jump\xC3\xA9"));
    EXPECT_FALSE(isAsciiOnly("\x80"));
    EXPECT_EQ(columnOfByte(CharSet::Utf8, "plain text", 5), 5);
    EXPECT_EQ(byteOfColumn(CharSet::Utf8, "plain text", 7), 7u);
}

// The scan reads words of eight bytes and groups of four words: a byte
// beyond ASCII is seen at every place of every length around those sizes.
TEST(CharacterSteps, AByteBeyondAsciiIsSeenWhereverItStands)
{
    for (std::size_t size = 0; size <= 70; ++size) {
        const std::string ascii(size, 'a');
        EXPECT_TRUE(isAsciiOnly(ascii)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string line = ascii;
            line[at] = '\x80';
            EXPECT_FALSE(isAsciiOnly(line)) << "size " << size << ", at " << at;
        }
    }
}

TEST(EastAsianWidth, WideAndFullwidthCharactersTakeTwoCells)
{
    for (char32_t c : {U'\u4E2D', U'\u3042', U'\uAC00', U'\uFF21', U'\u3000', U'\U0001F600', U'\U00020000'})
        EXPECT_EQ(cellWidth(c), 2) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'\u00E9', U'\u00A9', U'\u0416', U'\u20AC', U'\uFF61', U'\uFEFF', U'\u2603'})
        EXPECT_EQ(cellWidth(c), 1) << std::hex << static_cast<unsigned>(c);
}

struct CellCase {
    const char* name;
    std::string line;
    std::vector<int> cellOfBoundary;  // the cell each boundary starts at, the end last
    CharSet set = CharSet::Utf8;
};

void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineCells : public testing::TestWithParam<CellCase> {};

TEST_P(LineCells, BoundariesAndCellsMapBothWays)
{
    const CellCase& c = GetParam();
    const std::vector<std::size_t> at = boundaries(c.set, c.line);
    ASSERT_EQ(at.size(), c.cellOfBoundary.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        EXPECT_EQ(cellOfByte(c.set, c.line, at[k]), c.cellOfBoundary[k]) << k;
        EXPECT_EQ(byteOfCell(c.set, c.line, c.cellOfBoundary[k]), at[k]) << k;
    }
    EXPECT_EQ(cellCount(c.set, c.line), c.cellOfBoundary.back());
    EXPECT_GE(cellCountAtMost(c.set, c.line), c.cellOfBoundary.back());
    // Past the end, one cell a byte of the spaces still to come.
    EXPECT_EQ(byteOfCell(c.set, c.line, c.cellOfBoundary.back() + 2), c.line.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCells,
    testing::Values(CellCase{"Ascii", "ab", {0, 1, 2}}, CellCase{"Accents", "\xC3\xA9t\xC3\xA9", {0, 1, 2, 3}},
                    CellCase{"Chinese", "a\xE4\xB8\xAD\xE6\x96\x87z", {0, 1, 3, 5, 6}},
                    CellCase{"EmojiAndStray", "\xF0\x9F\x98\x80\xE9", {0, 2, 3}},
                    // A tab reaches to the next stop of four cells from the line's start.
                    CellCase{"TabAtTheStart", "\tx", {0, 4, 5}}, CellCase{"TabAfterText", "ab\tc", {0, 1, 2, 4, 5}},
                    CellCase{"TabOnAStopTakesFourCells", "abcd\tx", {0, 1, 2, 3, 4, 8, 9}},
                    CellCase{"TabsInARow", "a\t\tb", {0, 1, 4, 8, 9}},
                    CellCase{"TabAfterAWideCharacter", "\xE4\xB8\xAD\tx", {0, 2, 4, 5}},
                    CellCase{"TabAfterAnAccent", "\xC3\xA9\tx\t", {0, 1, 4, 5, 8}},
                    CellCase{"TabInALatin1Document", "\xE9\t\xC3\xA9\t", {0, 1, 4, 5, 6, 8}, CharSet::Windows1252}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(LineCells, AClickInsideAWideCharacterGoesToItsNearerEdge)
{
    const std::string line = "\xE4\xB8\xAD\xE6\x96\x87";  // two wide characters, cells 0-1 and 2-3
    EXPECT_EQ(byteOfCell(CharSet::Utf8, line, 1), 3u);    // the middle of the first goes after it
    EXPECT_EQ(byteOfCell(CharSet::Utf8, line, 3), 6u);
    EXPECT_EQ(byteOfCell(CharSet::Utf8, line, 6), 8u);  // past the end, one byte a cell
    EXPECT_EQ(cellOfByte(CharSet::Windows1252, line, 3), 3);
}

TEST(LineCells, AClickInsideATabGoesToItsNearerEdge)
{
    // "a\tb": the tab takes cells 1 to 3.
    EXPECT_EQ(byteOfCell(CharSet::Utf8, "a\tb", 2), 1u);
    EXPECT_EQ(byteOfCell(CharSet::Utf8, "a\tb", 3), 2u);
    // "\tb": cells 0 to 3; half way goes after it, as for a wide character.
    EXPECT_EQ(byteOfCell(CharSet::Utf8, "\tb", 1), 0u);
    EXPECT_EQ(byteOfCell(CharSet::Utf8, "\tb", 2), 1u);
    EXPECT_EQ(byteOfCell(CharSet::Windows1252, "\tb", 3), 1u);
    // The character under a cell: the tab itself, from its first cell.
    EXPECT_EQ(characterAtCell(CharSet::Utf8, "\xC3\xA9\tb", 3).byte, 2u);
    EXPECT_EQ(characterAtCell(CharSet::Utf8, "\xC3\xA9\tb", 3).cell, 1);
}

}  // namespace
}  // namespace quillon
