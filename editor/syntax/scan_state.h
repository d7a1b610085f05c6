#pragma once
// What colouring carries from one line to the next, and the pieces a coloured
// line is cut into.

#include <cstdint>

namespace quillon {

struct ScanState {
    bool inComment = false;
    bool inLineComment = false;    // a "//" comment; it never outlives its line
    std::int8_t openBracket = -1;  // -1 none, else the index of the bracket style in AllStyles

    bool operator==(const ScanState&) const = default;
};

enum class PieceKind : std::uint8_t { Plain, Url, Comment, Bracket, Number, Symbol, Keyword };

// A stretch of one line in one colour rule. styleIndex names the element style
// for Bracket, Symbol and Keyword pieces and is -1 for the others.
struct Piece {
    int start = 0;
    int length = 0;
    PieceKind kind = PieceKind::Plain;
    std::int8_t styleIndex = -1;

    bool operator==(const Piece&) const = default;
};

}  // namespace quillon
