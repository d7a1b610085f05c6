// Merging coloured pieces into spans of equal look.

#include "editor/syntax/styled_spans.h"

#include <algorithm>
#include <stdexcept>

namespace quillon {

PieceLooks::PieceLooks(const LineColourer& colourer, const EditorColours& editor)
    : colourer_(&colourer), editor_(editor)
{
    const auto& styles = colourer.styles().AllStyles;
    // The table is filled one kind at a time. Kinds other than Bracket, Symbol and Keyword look
    // the same whatever the style index, so their whole row holds one look and the index -1, byte
    // 255, finds it too.
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        const auto pieceKind = static_cast<PieceKind>(kind);
        const bool element =
            pieceKind == PieceKind::Bracket || pieceKind == PieceKind::Symbol || pieceKind == PieceKind::Keyword;
        if (!element) {
            lookByKindAndStyle_[kind].fill(lookNumber(colourer.pieceStyle(Piece{0, 0, pieceKind, -1}, editor)));
            continue;
        }
        // Slots past the set's last style keep kNoLook, which makes lookOf throw for a bad index
        // instead of reading past looks_.
        lookByKindAndStyle_[kind].fill(kNoLook);
        for (std::size_t index = 0; index < styles.size(); ++index) {
            const TElementStyle& style = styles[index];
            lookByKindAndStyle_[kind][index] =
                lookNumber(TCharStyle{style.Font.Color, style.BGColor, style.Font.Style});
        }
    }
}

std::uint8_t PieceLooks::lookNumber(const TCharStyle& style)
{
    // A set holds at most 127 element styles, so looks fit below kNoLook.
    const auto found = std::find(looks_.begin(), looks_.end(), style);
    // An equal look gets its old number: in the Classic set, styles 1, 2 and 4 are all plain blue
    // on white and share one, so SpanJoiner can join their pieces.
    if (found != looks_.end())
        return static_cast<std::uint8_t>(found - looks_.begin());
    looks_.push_back(style);
    return static_cast<std::uint8_t>(looks_.size() - 1);
}

void PieceLooks::throwNoSuchStyle()
{
    throw std::out_of_range("A piece names an element style this set does not have");
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks)
{
    std::vector<StyledSpan> spans;
    spans.reserve(pieces.size());
    // The joiner empties `spans` but keeps its storage, so the reserve above still holds.
    SpanJoiner joiner(looks, spans);
    for (const Piece& piece : pieces)
        joiner.add(piece.start, piece.length, piece.kind, piece.styleIndex);
    return spans;
}

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor)
{
    // This builds the whole table for one line; callers with many lines should keep a PieceLooks
    // and use the other overload.
    return styledSpans(pieces, PieceLooks(colourer, editor));
}

}  // namespace quillon
