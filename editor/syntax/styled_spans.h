#pragma once
// Turns a line's pieces into spans of one look each, for painting and printing.

#include "editor/syntax/editor_colours.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/scan_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quillon {

struct StyledSpan {
    int start = 0;
    int length = 0;
    TCharStyle style;

    bool operator==(const StyledSpan&) const = default;
};

// The look of every kind of piece for one colourer in one set of editor
// colours, worked out once: colouring a line then looks each piece up instead
// of resolving its style, and pieces that look alike share one look number.
class PieceLooks {
public:
    PieceLooks(const LineColourer& colourer, const EditorColours& editor);

    // The look number of a piece; throws std::out_of_range for an element
    // piece whose style the set does not have, as pieceStyle does.
    std::uint8_t lookOf(const Piece& piece) const;
    const TCharStyle& style(std::uint8_t look) const { return looks_[look]; }

    bool madeFor(const LineColourer& colourer, const EditorColours& editor) const
    {
        return &colourer == colourer_ && editor == editor_;
    }

private:
    std::uint8_t lookNumber(const TCharStyle& style);

    const LineColourer* colourer_;
    EditorColours editor_;
    std::vector<TCharStyle> looks_;  // each distinct look once
    std::array<std::uint8_t, 8> kindLook_{};   // by PieceKind, for pieces without an element style
    std::vector<std::uint8_t> elementLook_;     // by element style index
};

// Neighbouring pieces that end up with the same colours and font style become
// one span, whatever rule coloured them.
std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks);
std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor);

}  // namespace quillon
