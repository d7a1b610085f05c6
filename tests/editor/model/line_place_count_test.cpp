// Cells and columns counted sixteen bytes at a time, by either scan path,
// and the character under a cell found so, against counting character by
// character: characters of every length
// across the blocks' edges, tabs after wide characters (where cells and
// columns part), bytes that make no character, and the line's last bytes.
#include "editor/model/line_place_count.h"

#include "text/characters.h"
#include "text/line_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

LinePlace countedCharacterByCharacter(CharSet set, std::string_view line, std::size_t byte)
{
    return {byte, cellOfByte(set, line, byte), tabbedColumnOfByte(set, line, byte)};
}

std::vector<std::size_t> characterStarts(CharSet set, std::string_view line)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at <= line.size(); at = nextCharBoundary(set, line, at))
        starts.push_back(at);
    return starts;
}

// From the line's start and from a character start inside it, to every
// character start after it, and to the character under every cell after
// it, by every path this build has.
void expectSameAsCountingEachCharacter(CharSet set, const std::string& line)
{
    const std::vector<std::size_t> starts = characterStarts(set, line);
    for (const std::size_t from : {std::size_t{0}, starts[starts.size() / 3]}) {
        const LinePlace start = countedCharacterByCharacter(set, line, from);
        for (const std::size_t to : starts) {
            if (to < from)
                continue;
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            const LinePlace expected = countedCharacterByCharacter(set, line, to);
            ASSERT_EQ(countedOnTo<ScanPath::Scalar>(set, line, start, to), expected);
#if defined(__SSE2__)
            ASSERT_EQ(countedOnTo<ScanPath::Sse2>(set, line, start, to), expected);
#endif
        }
        // Past the line's end, the end.
        const int lastCell = cellCount(set, line) + 2;
        for (int cell = static_cast<int>(start.cell); cell <= lastCell; ++cell) {
            SCOPED_TRACE("from " + std::to_string(from) + " to the character under cell " + std::to_string(cell));
            const CellSpot under = characterAtCell(set, line, cell);
            const LinePlace expected = countedCharacterByCharacter(set, line, under.byte);
            ASSERT_EQ(placeHoldingCell<ScanPath::Scalar>(set, line, start, cell), expected);
#if defined(__SSE2__)
            ASSERT_EQ(placeHoldingCell<ScanPath::Sse2>(set, line, start, cell), expected);
#endif
        }
    }
}

std::string repeated(const std::string& unit, std::size_t bytes)
{
    std::string line;
    while (line.size() < bytes)
        line += unit;
    return line;
}

struct LineCase {
    const char* name;
    std::string line;
};

std::vector<LineCase> trickyLines()
{
    return {
        {"ASCII with tabs on both sides of the block edges", repeated("ab\tcde\t\tfghij\t", 200)},
        {"two-byte characters across the block edges", repeated("x\xC3\xA9", 200)},
        {"wide characters across the block edges", repeated("\xE4\xB8\xAD"
                                                            "ab",
                                                            200)},
        {"narrow characters of three bytes", repeated("\xE2\x82\xAC"
                                                      "a",
                                                      200)},
        {"wide characters of four bytes", repeated("\xF0\x9F\x98\x80"
                                                   "a",
                                                   200)},
        {"tabs after wide characters, where cells and columns part", repeated("\xE4\xB8\xAD\t"
                                                                              "a\xE3\x81\x82\t",
                                                                              200)},
        {"stray continuation bytes", repeated("a\x80\xBF"
                                              "b\xC3\xA9\x80",
                                              200)},
        {"lead bytes without their continuation", repeated("\xC3"
                                                           "a\xE4\xB8"
                                                           "b\xF0\x9F"
                                                           "c",
                                                           200)},
        {"overlong forms and surrogates", repeated("\xC0\x80\xC1\xBF\xE0\x80\x80\xED\xA0\x80"
                                                   "a",
                                                   200)},
        {"bytes that lead nothing", repeated("\xF5\x80\xFF\xF8"
                                             "a\t",
                                             200)},
        {"a character cut short at the line's end", repeated("ab\xE4\xB8\xAD", 100) + "\xE4\xB8"},
        {"a two-byte lead at the line's end", repeated("abc\xC3\xA9", 100) + "\xC3"},
        {"shorter than a block", "a\t\xE4\xB8\xAD\xC3"},
    };
}

TEST(LinePlaceCount, AgreesWithCountingEachCharacter)
{
    for (const LineCase& c : trickyLines()) {
        for (const CharSet set : {CharSet::Utf8, CharSet::Windows1252}) {
            SCOPED_TRACE(std::string(c.name) + (set == CharSet::Utf8 ? ", UTF-8" : ", Windows-1252"));
            expectSameAsCountingEachCharacter(set, c.line);
        }
    }
}

// Pieces of every kind strung together at random, so that each kind meets
// each other kind at every offset of a block.
TEST(LinePlaceCount, AgreesOnLinesOfRandomPieces)
{
    const std::vector<std::string> pieces = {
        "a",    "\t",   " ",        "\xC3\xA9", "\xE4\xB8\xAD", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\x80", "\xC3", "\xE4\xB8", "\xC0\x80", "\xED\xA0\x80", "\xFF",         "\xF5\x80"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 40; ++round) {
        std::string line;
        while (line.size() < 300)
            line += pieces[pick(random)];
        SCOPED_TRACE("line " + std::to_string(round));
        expectSameAsCountingEachCharacter(CharSet::Utf8, line);
    }
}

}  // namespace
}  // namespace quillon
