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
    std::uint8_t lookOf(const Piece& piece) const
    {
        const auto kind = static_cast<std::size_t>(piece.kind);
        const std::uint8_t look =
            lookByKindAndStyle_[kind < kKinds ? kind : 0][static_cast<std::uint8_t>(piece.styleIndex)];
        if (look == kNoLook)
            throwNoSuchStyle();
        return look;
    }
    const TCharStyle& style(std::uint8_t look) const { return looks_[look]; }

    bool madeFor(const LineColourer& colourer, const EditorColours& editor) const
    {
        return &colourer == colourer_ && editor == editor_;
    }

private:
    static constexpr std::size_t kKinds = 7;
    static constexpr std::uint8_t kNoLook = 0xFF;
    std::uint8_t lookNumber(const TCharStyle& style);
    [[noreturn]] static void throwNoSuchStyle();

    const LineColourer* colourer_;
    EditorColours editor_;
    std::vector<TCharStyle> looks_;  // each distinct look once
    // By PieceKind (Plain standing in for any other value), then by the style
    // index as a byte; kNoLook where an element piece names no style of the set.
    std::array<std::array<std::uint8_t, 256>, kKinds> lookByKindAndStyle_{};
};

// Neighbouring pieces that end up with the same colours and font style become
// one span, whatever rule coloured them. The joiner takes a line's pieces in
// order into `spans` (emptied first, its storage kept); the colourer can hand
// it pieces as it finds them.
class SpanJoiner {
public:
    SpanJoiner(const PieceLooks& looks, std::vector<StyledSpan>& spans) : looks_(looks), spans_(spans)
    {
        spans_.clear();
    }

    void add(int start, int length, PieceKind kind, std::int8_t styleIndex = -1)
    {
        if (length <= 0)
            return;
        const std::uint8_t look = looks_.lookOf(Piece{start, length, kind, styleIndex});
        if (look == lastLook_) {
            StyledSpan& last = spans_.back();
            if (last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        spans_.push_back(StyledSpan{start, length, looks_.style(look)});
        lastLook_ = look;
    }

private:
    const PieceLooks& looks_;
    std::vector<StyledSpan>& spans_;
    int lastLook_ = -1;  // the look of the last span, -1 before the first
};

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const PieceLooks& looks);
std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor);

}  // namespace quillon
