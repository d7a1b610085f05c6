// Merging coloured pieces into spans of equal look.

#include "editor/syntax/styled_spans.h"

#include <algorithm>
#include <stdexcept>

namespace quillon {

PieceLooks::PieceLooks(const LineColourer& colourer, const EditorColours& editor)
    : colourer_(&colourer), editor_(editor)
{
    for (const PieceKind kind : {PieceKind::Plain, PieceKind::Url, PieceKind::Comment, PieceKind::Number})
        kindLook_[static_cast<std::size_t>(kind)] = lookNumber(colourer.pieceStyle(Piece{0, 0, kind, -1}, editor));
    const auto& styles = colourer.styles().AllStyles;
    elementLook_.reserve(styles.size());
    for (const TElementStyle& style : styles)
        elementLook_.push_back(lookNumber(TCharStyle{style.Font.Color, style.BGColor, style.Font.Style}));
}

std::uint8_t PieceLooks::lookNumber(const TCharStyle& style)
{
    // A set holds at most 127 element styles, so looks fit a byte.
    const auto found = std::find(looks_.begin(), looks_.end(), style);
    if (found != looks_.end())
        return static_cast<std::uint8_t>(found - looks_.begin());
    looks_.push_back(style);
    return static_cast<std::uint8_t>(looks_.size() - 1);
}

std::uint8_t PieceLooks::lookOf(const Piece& piece) const
{
    switch (piece.kind) {
    case PieceKind::Bracket:
    case PieceKind::Symbol:
    case PieceKind::Keyword:
        if (static_cast<std::size_t>(static_cast<int>(piece.styleIndex)) >= elementLook_.size())
            throw std::out_of_range("A piece names an element style this set does not have");
        return elementLook_[piece.styleIndex];
    case PieceKind::Url:
    case PieceKind::Comment:
    case PieceKind::Number:
        return kindLook_[static_cast<std::size_t>(piece.kind)];
    case PieceKind::Plain:
        break;
    }
    return kindLook_[static_cast<std::size_t>(PieceKind::Plain)];
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks)
{
    std::vector<StyledSpan> spans;
    spans.reserve(pieces.size());
    int lastLook = -1;
    for (const Piece& piece : pieces) {
        if (piece.length <= 0)
            continue;
        const int look = looks.lookOf(piece);
        if (look == lastLook) {
            StyledSpan& last = spans.back();
            if (last.start + last.length == piece.start) {
                last.length += piece.length;
                continue;
            }
        }
        spans.push_back(StyledSpan{piece.start, piece.length, looks.style(static_cast<std::uint8_t>(look))});
        lastLook = look;
    }
    return spans;
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor)
{
    return styledSpans(pieces, PieceLooks(colourer, editor));
}

}  // namespace quillon
