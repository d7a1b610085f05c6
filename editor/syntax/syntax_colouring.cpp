/*
 * Colours single lines of a text model on request, as pieces or as spans of one look, and keeps
 * what makes the next request cheap. A request first gets the line's start state from the styling
 * cache, then, in a long line, the last mark before the visible part, and scans from there to a
 * little past the visible end. Scans that reach the line's end feed their end state back to the
 * cache. Model changes move or drop the remembered states, and attaching a style set drops them
 * all.
 */
#include "editor/syntax/syntax_colouring.h"

#include "text/work_progress.h"

#include <algorithm>

namespace quillon {

SyntaxColouring::SyntaxColouring(TextModel& model) : model_(model)
{
    model_.addObserver(this);
}

SyntaxColouring::~SyntaxColouring()
{
    model_.removeObserver(this);
}

// Null detaches: spans then gives one plain span per line and urlAt nothing. Remembered states and
// looks came from the old colourer's rules, so all of them go.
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
    longLines_.clear();
    looks_.reset();
}

void SyntaxColouring::linesDidChange(int first, int removed, int inserted)
{
    cache_.linesChanged(first, removed, inserted);
    // Only a one-for-one change can keep marks inside the line, by its unchanged ends; any other
    // change replaces whole lines.
    if (removed == 1 && inserted == 1)
        longLines_.lineEdited(first, model_.unchangedPrefix(first), model_.unchangedSuffix(first),
                              model_.line(first).size());
    else
        longLines_.linesReplaced(first, removed, inserted);
}

namespace {

// Keeps the colourer the states were found with, so that takePrepared can tell whether they still
// apply.
struct ColouringFoundAhead : PreparedForLines {
    const LineColourer* colourer = nullptr;
    std::vector<ScanState> starts;
    LongLineStates::FoundAhead longLines;
};

}  // namespace

std::unique_ptr<PreparedForLines> SyntaxColouring::prepareFor(const LineList& lines) const
{
    const LineColourer* colourer = cache_.colourer();
    // The scan ahead stops at the last long line; later lines are short and cheap to scan when
    // asked for. A text without long lines prepares nothing.
    int lastLong = -1;
    for (int line = 0; line < lines.size(); ++line) {
        if (LongLineStates::isLong(lines[line]))
            lastLong = line;
    }
    if (colourer == nullptr || lastLong < 0)
        return nullptr;
    auto found = std::make_unique<ColouringFoundAhead>();
    found->colourer = colourer;
    // One start for each line up to lastLong and one for the line after it: with lastLong 3, five
    // states.
    found->starts.reserve(static_cast<std::size_t>(lastLong) + 2);
    found->starts.push_back(ScanState{});
    for (int line = 0; line <= lastLong; ++line) {
        // Now and then, so that the work this is part of can be stopped.
        if (line % 1024 == 0)
            reportWorkDone(0);
        const std::string_view text = lines[line];
        const ScanState start = found->starts.back();
        found->starts.push_back(LongLineStates::isLong(text) ? found->longLines.findLine(line, text, start, *colourer)
                                                             : colourer->colourLine(text, start, nullptr));
    }
    return found;
}

void SyntaxColouring::takePrepared(std::unique_ptr<PreparedForLines> prepared)
{
    auto* found = dynamic_cast<ColouringFoundAhead*>(prepared.get());
    // Another style set may have been attached since the preparation; its states would be wrong,
    // so they are discarded.
    if (found == nullptr || found->colourer != cache_.colourer())
        return;
    cache_.startsFoundAhead(std::move(found->starts));
    longLines_.takeFoundAhead(std::move(found->longLines));
}

// Runs are short next to the margin, so the pieces up to the visible end
// come out as a scan of the whole line would give them.
constexpr int kColouringMargin = 4096;

std::string_view SyntaxColouring::textToColour(int line, int visibleEnd) const
{
    std::string_view text = model_.line(line);
    // A visibleEnd close to INT_MAX means the whole line. Otherwise, with visibleEnd 200, a line
    // of 10,000 bytes is cut to its first 4,296.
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

LongLineStates::Mark SyntaxColouring::colouringStart(int line, int visibleStart)
{
    const ScanState start = cache_.stateAt(line, model_.lines());
    const std::string_view text = model_.line(line);
    if (!LongLineStates::isLong(text) || visibleStart <= 0)
        return {0, start};
    // A view scrolled past the line's end starts from the last mark in the line.
    const auto from = std::min(static_cast<std::size_t>(visibleStart), text.size());
    return longLines_.before(line, text, start, from, *cache_.colourer());
}

namespace {

template <typename Stretch>
void moveBy(std::vector<Stretch>& stretches, std::size_t offset)
{
    for (Stretch& stretch : stretches)
        stretch.start += static_cast<int>(offset);
}

}  // namespace

const std::vector<Piece>& SyntaxColouring::piecesOf(int line, int visibleStart, int visibleEnd)
{
    // Taking the smaller of the two keeps the mark within the cut text, as substr throws when its
    // start lies past the end.
    const LongLineStates::Mark from = colouringStart(line, std::min(visibleStart, visibleEnd));
    const std::string_view text = textToColour(line, visibleEnd);
    if (from.byte == 0) {
        lineColoured(line, text, cache_.colourer()->colourLine(text, from.state, &pieces_));
        return pieces_;
    }
    const ScanState atEnd = cache_.colourer()->colourPart(text.substr(from.byte), from.state, &pieces_);
    // Pieces of a part count from the mark: one at 10 after a mark at 65,536 moves to 65,546 in
    // the line.
    moveBy(pieces_, from.byte);
    lineColoured(line, text, atEnd);
    return pieces_;
}

// The result is a member that the next call overwrites, so callers must use or copy it before
// then.
const std::vector<StyledSpan>& SyntaxColouring::spans(int line, const EditorColours& editor, int visibleEnd,
                                                      int visibleStart)
{
    spans_.clear();
    if (!cache_.colourer()) {
        if (const int length = model_.lineLength(line); length > 0)
            spans_.push_back(StyledSpan{0, length, TCharStyle{editor.fontColor, editor.background, editor.fontStyle}});
        return spans_;
    }
    // The table of looks serves line after line and is rebuilt only when the colourer or the
    // editor colours differ.
    if (!looks_ || !looks_->madeFor(*cache_.colourer(), editor))
        looks_.emplace(*cache_.colourer(), editor);
    const LongLineStates::Mark from = colouringStart(line, std::min(visibleStart, visibleEnd));
    const std::string_view text = textToColour(line, visibleEnd);
    if (from.byte == 0) {
        lineColoured(line, text, cache_.colourer()->colourLine(text, from.state, *looks_, spans_));
        return spans_;
    }
    const ScanState atEnd = cache_.colourer()->colourPart(text.substr(from.byte), from.state, *looks_, spans_);
    moveBy(spans_, from.byte);
    lineColoured(line, text, atEnd);
    return spans_;
}

std::string SyntaxColouring::urlAt(TextPos pos)
{
    if (!cache_.colourer() || pos.line < 0 || pos.line >= model_.lineCount())
        return {};
    // One column is enough to ask for: the margin past it lets a link that runs on to the right
    // come out whole.
    for (const Piece& piece : piecesOf(pos.line, pos.column, pos.column + 1)) {
        if (piece.kind == PieceKind::Url && pos.column >= piece.start && pos.column < piece.start + piece.length)
            return std::string(model_.line(pos.line).substr(piece.start, piece.length));
    }
    return {};
}

}  // namespace quillon
