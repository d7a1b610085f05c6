#pragma once
// Turns a line's pieces into spans of one look each, for painting and printing.

#include "editor/syntax/editor_colours.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/scan_state.h"

#include <vector>

namespace quillon {

struct StyledSpan {
    int start = 0;
    int length = 0;
    TCharStyle style;

    bool operator==(const StyledSpan&) const = default;
};

// Neighbouring pieces that end up with the same colours and font style become
// one span, whatever rule coloured them.
std::vector<StyledSpan> styledSpans(const std::vector<Piece>& pieces, const LineColourer& colourer,
                                    const EditorColours& editor);

}  // namespace quillon
