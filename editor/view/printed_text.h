#pragma once
// What a print job prints, taken from the editor as the job starts: the
// lines (shared, not copied), their character set, the colours and style
// set, the selection if the editor shows one, and the print font. The job
// can then paint on a thread of its own while the editor stays the window's.

#include "editor/model/text_position.h"
#include "editor/syntax/editor_colours.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/styled_spans.h"
#include "editor/view/memo_colours.h"
#include "text/char_set.h"
#include "text/line_list.h"

#include <QFont>

#include <memory>
#include <optional>
#include <vector>

namespace quillon {

class TAdvMemo;

struct PrintedText {
    LineList lines;
    CharSet charSet = CharSet::Utf8;
    MemoColours colours;
    EditorColours syntaxColours;
    std::shared_ptr<const LineColourer> colourer;  // null: printed in the plain text colours
    std::optional<TextRange> selection;            // only while the editor shows it
    QFont font;

    static PrintedText of(const TAdvMemo& memo);
};

// The spans of the printed lines, coloured top to bottom from the state
// the line before leaves, as the editor colours them. Asking for a line
// above the last one starts again from the top.
class PrintedColouring {
public:
    explicit PrintedColouring(const PrintedText& text);
    const std::vector<StyledSpan>& spans(int line);

private:
    const PrintedText& text_;
    std::optional<PieceLooks> looks_;
    int nextLine_ = 0;
    ScanState state_{};
    std::vector<StyledSpan> spans_;
};

}  // namespace quillon
