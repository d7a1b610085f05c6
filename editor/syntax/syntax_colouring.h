#pragma once
// The editor's syntax colouring: the attached style set, its prepared
// colourer and the per-line state cache, kept up to date with the text.
// Only the lines asked for are coloured; the states above them come from
// the cache, so an edit costs what it changes.

#include "editor/model/text_model.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/long_line_states.h"
#include "editor/syntax/styled_spans.h"
#include "editor/syntax/styling_cache.h"

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

class SyntaxColouring : private TextModelObserver {
public:
    explicit SyntaxColouring(TextModel& model);
    ~SyntaxColouring() override;
    SyntaxColouring(const SyntaxColouring&) = delete;
    SyntaxColouring& operator=(const SyntaxColouring&) = delete;

    // Attaches a style set (null switches colouring off). Attaching always
    // starts over: every remembered line state is discarded.
    void attach(const TAdvXMLMemoStyler* styles);
    const TAdvXMLMemoStyler* styles() const { return styles_; }

    // The spans of one line in the given editor colours, at least up to
    // column `visibleEnd` (a very long line is coloured only a little beyond
    // what is shown, so painting it does not scan megabytes each time).
    // The spans stay until the next call: painting asks line after line, and
    // one buffer serves them all. From `visibleStart` on, a long line's spans
    // may start at a run some way before it rather than at the line's start.
    const std::vector<StyledSpan>& spans(int line, const EditorColours& editor, int visibleEnd = INT_MAX,
                                         int visibleStart = 0);
    // The web address at a position, or empty: a URL run the position lies in.
    std::string urlAt(TextPos pos);

private:
    void linesDidChange(int first, int removed, int inserted) override;
    void textDidChange() override {}
    // The states along each long line of a file being prepared, and at the
    // start of every line up to the last long one; only the attached
    // colourer is read, which does not change meanwhile.
    std::unique_ptr<PreparedForLines> prepareFor(const LineList& lines) const override;
    void takePrepared(std::unique_ptr<PreparedForLines> prepared) override;
    const std::vector<Piece>& piecesOf(int line, int visibleStart, int visibleEnd);
    std::string_view textToColour(int line, int visibleEnd) const;
    // Where colouring a line starts to show it from `visibleStart` on.
    LongLineStates::Mark colouringStart(int line, int visibleStart);
    void lineColoured(int line, std::string_view coloured, ScanState atEnd);

    TextModel& model_;
    const TAdvXMLMemoStyler* styles_ = nullptr;
    std::map<const TAdvXMLMemoStyler*, std::unique_ptr<LineColourer>> colourers_;
    StylingCache cache_;
    LongLineStates longLines_;
    std::vector<Piece> pieces_;
    std::vector<StyledSpan> spans_;
    // The looks of the last colours asked for; painting asks for the same ones line after line.
    std::optional<PieceLooks> looks_;
};

}  // namespace quillon
