#pragma once
// Positions in the editor text: (line, column), both counted from 0, the
// column a byte offset into the line. Every position the text model hands out
// lies on a character boundary of the document's character set, so it counts
// characters wherever the line holds only one-byte characters.

#include <compare>

namespace quillon {

struct TextPos {
    int line = 0;
    int column = 0;

    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// The selection lies between two positions; start is never after end.
struct TextRange {
    TextPos start;
    TextPos end;

    bool empty() const { return start == end; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

inline TextRange orderedRange(TextPos a, TextPos b)
{
    return a <= b ? TextRange{a, b} : TextRange{b, a};
}

}  // namespace quillon
