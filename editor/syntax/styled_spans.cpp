// Merging coloured pieces into spans of equal look.

#include "editor/syntax/styled_spans.h"

#include <algorithm>
#include <stdexcept>

namespace quillon {

PieceLooks::PieceLooks(const LineColourer& colourer, const EditorColours& editor)
    : colourer_(&colourer), editor_(editor)
{
    const auto& styles = colourer.styles().AllStyles;
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        const auto pieceKind = static_cast<PieceKind>(kind);
        const bool element = pieceKind == PieceKind::Bracket || pieceKind == PieceKind::Symbol
            || pieceKind == PieceKind::Keyword;
        if (!element) {
            lookByKindAndStyle_[kind].fill(lookNumber(colourer.pieceStyle(Piece{0, 0, pieceKind, -1}, editor)));
            continue;
        }
        lookByKindAndStyle_[kind].fill(kNoLook);
        for (std::size_t index = 0; index < styles.size(); ++index) {
            const TElementStyle& style = styles[index];
            lookByKindAndStyle_[kind][index] = lookNumber(TCharStyle{style.Font.Color, style.BGColor, style.Font.Style});
        }
    }
}

std::uint8_t PieceLooks::lookNumber(const TCharStyle& style)
{
    // A set holds at most 127 element styles, so looks fit below kNoLook.
    const auto found = std::find(looks_.begin(), looks_.end(), style);
    if (found != looks_.end())
        return static_cast<std::uint8_t>(found - looks_.begin());
    looks_.push_back(style);
    return static_cast<std::uint8_t>(looks_.size() - 1);
}

void PieceLooks::throwNoSuchStyle()
{
    throw std::out_of_range("A piece names an element style this set does not have");
}

void styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks, std::vector<StyledSpan>& spans)
{
    spans.clear();
    // The span being grown stays out of the vector until it is complete.
    int look = -1;
    int start = 0;
    int length = 0;
    for (const Piece& piece : pieces) {
        if (piece.length <= 0)
            continue;
        const int pieceLook = looks.lookOf(piece);
        if (pieceLook == look && start + length == piece.start) {
            length += piece.length;
            continue;
        }
        if (look >= 0)
            spans.push_back(StyledSpan{start, length, looks.style(static_cast<std::uint8_t>(look))});
        look = pieceLook;
        start = piece.start;
        length = piece.length;
    }
    if (look >= 0)
        spans.push_back(StyledSpan{start, length, looks.style(static_cast<std::uint8_t>(look))});
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks)
{
    std::vector<StyledSpan> spans;
    spans.reserve(pieces.size());
    styledSpans(pieces, looks, spans);
    return spans;
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor)
{
    return styledSpans(pieces, PieceLooks(colourer, editor));
}

}  // namespace quillon
