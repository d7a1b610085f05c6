// Merging coloured pieces into spans of equal look.

#include "editor/syntax/styled_spans.h"

namespace quillon {

std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor)
{
    std::vector<StyledSpan> spans;
    spans.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        if (piece.length <= 0)
            continue;
        const TCharStyle style = colourer.pieceStyle(piece, editor);
        if (!spans.empty()) {
            StyledSpan& last = spans.back();
            if (last.style == style && last.start + last.length == piece.start) {
                last.length += piece.length;
                continue;
            }
        }
        spans.push_back(StyledSpan{piece.start, piece.length, style});
    }
    return spans;
}

}  // namespace quillon
