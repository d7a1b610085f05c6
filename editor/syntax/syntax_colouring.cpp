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

const std::vector<Piece>& SyntaxColouring::piecesOf(int line, int visibleEnd)
{
    const ScanState start = cache_.stateAt(line, model_.lines());
    std::string_view text = model_.line(line);
    if (visibleEnd < INT_MAX - kColouringMargin && text.size() > std::size_t(visibleEnd) + kColouringMargin)
        text = text.substr(0, std::size_t(visibleEnd) + kColouringMargin);
    const ScanState end = cache_.colourer()->colourLine(text, start, &pieces_);
    // Only a whole line's scan tells where the next line starts.
    if (text.size() == model_.line(line).size())
        cache_.lineColoured(line, end);
    return pieces_;
}

std::vector<StyledSpan> SyntaxColouring::spans(int line, const EditorColours& editor, int visibleEnd)
{
    if (!cache_.colourer()) {
        const int length = model_.lineLength(line);
        if (length == 0)
            return {};
        return {StyledSpan{0, length, TCharStyle{editor.fontColor, editor.background, editor.fontStyle}}};
    }
    const std::vector<Piece>& pieces = piecesOf(line, visibleEnd);
    if (!looks_ || !looks_->madeFor(*cache_.colourer(), editor))
        looks_.emplace(*cache_.colourer(), editor);
    return styledSpans(pieces, *looks_);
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
