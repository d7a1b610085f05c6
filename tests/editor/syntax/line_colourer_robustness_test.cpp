// Any bytes at all: colouring never fails on text, its pieces cover the line,
// and the fast path ends where the full one does.

#include "editor/syntax/line_colourer.h"
#include "editor/syntax/style_sets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

std::string randomLine(std::mt19937& random)
{
    // Mostly the characters the rules react to, some bytes of any value.
    static const std::string kInteresting = "<>!-/\"', =?#;:.+-eE019hwtp:/mW";
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, 11);
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::uniform_int_distribution<std::size_t> interesting(0, kInteresting.size() - 1);
    std::string line;
    for (int n = length(random); n > 0; --n) {
        const int kind = pick(random);
        if (kind == 0)
            line += static_cast<char>(anyByte(random));
        else if (kind == 1)
            line += "<!--";
        else if (kind == 2)
            line += "http://";
        else if (kind == 3)
            line += "-->";
        else
            line += kInteresting[interesting(random)];
    }
    return line;
}

TEST(LineColourerRobustness, RandomLinesChainedFromLineToLine)
{
    std::mt19937 random(20240611);
    for (const TAdvXMLMemoStyler* set : {&AdvXMLMemoStyler1(), &AdvXMLMemoStyler2()}) {
        const LineColourer colourer(*set);
        ScanState state;
        std::vector<Piece> pieces;
        for (int n = 0; n < 20000; ++n) {
            const std::string line = randomLine(random);
            SCOPED_TRACE(line);
            const ScanState end = colourer.colourLine(line, state, &pieces);
            ASSERT_EQ(colourer.colourLine(line, state, nullptr), end);
            ASSERT_FALSE(end.inLineComment);
            int covered = 0;
            for (const Piece& piece : pieces) {
                ASSERT_EQ(piece.start, covered);
                ASSERT_GT(piece.length, 0);
                covered += piece.length;
            }
            ASSERT_EQ(covered, static_cast<int>(line.size()));
            state = end;
        }
    }
}

}  // namespace
}  // namespace quillon
