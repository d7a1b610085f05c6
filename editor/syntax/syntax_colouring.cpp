#include "editor/syntax/syntax_colouring.h"

namespace quillon {

SyntaxColouring::SyntaxColouring(TextModel& model) : model_(model)
{
    model_.addObserver(this);
}

SyntaxColouring::~SyntaxColouring()
{
    model_.removeObserver(this);
}

void SyntaxColouring::attach(const TAdvXMLMemoStyler* styles)
{
    styles_ = styles;
    const LineColourer* colourer = nullptr;
    if (styles) {
        // Preparing a set (key words lowered and sorted) gives the same
        // colourer every time, so it is made once per set.
        auto& prepared = colourers_[styles];
        if (!prepared)
            prepared = std::make_unique<LineColourer>(*styles);
        colourer = prepared.get();
    }
    cache_.attach(colourer);
    looks_.reset();
}

void SyntaxColouring::linesDidChange(int first, int removed, int inserted)
{
    cache_.linesChanged(first, removed, inserted);
}

// Runs are short next to the margin, so the pieces up to the visible end
// come out as a scan of the whole line would give them.
constexpr int kColouringMargin = 4096;

std::string_view SyntaxColouring::textToColour(int line, int visibleEnd) const
{
    std::string_view text = model_.line(line);
    if (visibleEnd < INT_MAX - kColouringMargin && text.size() > std::size_t(visibleEnd) + kColouringMargin)
        text = text.substr(0, std::size_t(visibleEnd) + kColouringMargin);
    return text;
}

void SyntaxColouring::lineColoured(int line, std::string_view coloured, ScanState atEnd)
{
    // Only a whole line's scan tells where the next line starts.
    if (coloured.size() == model_.line(line).size())
        cache_.lineColoured(line, atEnd);
}

const std::vector<Piece>& SyntaxColouring::piecesOf(int line, int visibleEnd)
{
    const ScanState start = cache_.stateAt(line, model_.lines());
    const std::string_view text = textToColour(line, visibleEnd);
    lineColoured(line, text, cache_.colourer()->colourLine(text, start, &pieces_));
    return pieces_;
}

const std::vector<StyledSpan>& SyntaxColouring::spans(int line, const EditorColours& editor, int visibleEnd)
{
    spans_.clear();
    if (!cache_.colourer()) {
        if (const int length = model_.lineLength(line); length > 0)
            spans_.push_back(StyledSpan{0, length, TCharStyle{editor.fontColor, editor.background, editor.fontStyle}});
        return spans_;
    }
    if (!looks_ || !looks_->madeFor(*cache_.colourer(), editor))
        looks_.emplace(*cache_.colourer(), editor);
    const ScanState start = cache_.stateAt(line, model_.lines());
    const std::string_view text = textToColour(line, visibleEnd);
    lineColoured(line, text, cache_.colourer()->colourLine(text, start, *looks_, spans_));
    return spans_;
}

std::string SyntaxColouring::urlAt(TextPos pos)
{
    if (!cache_.colourer() || pos.line < 0 || pos.line >= model_.lineCount())
        return {};
    for (const Piece& piece : piecesOf(pos.line, pos.column + 1)) {
        if (piece.kind == PieceKind::Url && pos.column >= piece.start && pos.column < piece.start + piece.length)
            return std::string(model_.line(pos.line).substr(piece.start, piece.length));
    }
    return {};
}

}  // namespace quillon
