/*
 * Finds word boundaries in one line by scanning bytes outward from a column, which is first
 * clamped to the line. Blanks, word characters and other characters form separate runs, and
 * nothing is stored between calls.
 */
#include "editor/model/word_chars.h"

#include "editor/model/blanks.h"

#include <algorithm>

namespace quillon {

namespace {

unsigned char byteAt(std::string_view line, int column)
{
    // A plain char may be negative above 127, which std::isalnum does not accept and the test for
    // 128 would miss.
    return static_cast<unsigned char>(line[static_cast<std::size_t>(column)]);
}

// Spaces and tabs part words alike.
bool isBlankAt(std::string_view line, int column)
{
    return isBlank(line[static_cast<std::size_t>(column)]);
}

}  // namespace

int previousWordStart(std::string_view line, int column)
{
    column = std::clamp(column, 0, static_cast<int>(line.size()));
    while (column > 0 && isBlankAt(line, column - 1))
        --column;
    // The byte before the column decides the kind of run: in "foo  bar" column 5 goes back to 3,
    // then 0.
    const bool word = column > 0 && isWordChar(byteAt(line, column - 1));
    while (column > 0 && !isBlankAt(line, column - 1) && isWordChar(byteAt(line, column - 1)) == word)
        --column;
    return column;
}

int nextWordStart(std::string_view line, int column)
{
    const int length = static_cast<int>(line.size());
    column = std::clamp(column, 0, length);
    // On a blank the first loop does not run and only blanks are skipped. In "ab, cd" column 0
    // leads to 2, and column 2 to 4.
    const bool word = column < length && isWordChar(byteAt(line, column));
    while (column < length && !isBlankAt(line, column) && isWordChar(byteAt(line, column)) == word)
        ++column;
    while (column < length && isBlankAt(line, column))
        ++column;
    return column;
}

std::pair<int, int> wordAt(std::string_view line, int column)
{
    const int length = static_cast<int>(line.size());
    int start = std::clamp(column, 0, length);
    int end = start;
    // Looking at the byte before the column lets a caret just after a word find it: "ab cd" at 2
    // gives {0, 2}.
    while (start > 0 && isWordChar(byteAt(line, start - 1)))
        --start;
    while (end < length && isWordChar(byteAt(line, end)))
        ++end;
    return {start, end};
}

}  // namespace quillon
