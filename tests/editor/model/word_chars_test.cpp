#include "editor/model/word_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

struct WordCase {
    std::string line;
    int column;
    int previous;
    int next;
    std::pair<int, int> word;
};

// One table for the three scans the caret keys, Ctrl+Backspace and a double
// click share.
TEST(WordChars, ScansStopAtWordsSpacesAndPunctuation)
{
    const WordCase cases[] = {
        {"hello world", 11, 6, 11, {6, 11}},
        {"hello world", 6, 0, 11, {6, 11}},
        {"hello world", 3, 0, 6, {0, 5}},
        {"a  <b/>", 3, 0, 4, {3, 3}},  // punctuation is a run of its own
        {"<tag attr=\"v\">", 4, 1, 5, {1, 4}},
        {"x_1 y", 0, 0, 4, {0, 3}},
        {"caf\xC3\xA9 au", 5, 0, 6, {0, 5}},  // a UTF-8 character is part of the word
        {"", 0, 0, 0, {0, 0}},
        {"   ", 2, 0, 3, {2, 2}},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(previousWordStart(c.line, c.column), c.previous) << c.line << " @" << c.column;
        EXPECT_EQ(nextWordStart(c.line, c.column), c.next) << c.line << " @" << c.column;
        EXPECT_EQ(wordAt(c.line, c.column), c.word) << c.line << " @" << c.column;
    }
}

}  // namespace
}  // namespace quillon
