// Fuzzes the XML colouring over many lines with the state carried from line to
// line, in both style sets, and the line state cache through random edits;
// the byte scan under the colouring is held, path against path, to a plain loop.
//
// Input: the text, then optionally "@@OPS@@" and the bytes that choose the
// cache's edits and queries; without the marker the text's bytes choose them.

#include "text/line_list.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/style_sets.h"
#include "editor/syntax/styled_spans.h"
#include "editor/syntax/styling_cache.h"
#include "fuzz/byte_scan_checks.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::FuzzInput;
using fuzz::printable;

namespace {

constexpr int kMaxCacheSteps = 32;

const LineColourer& colourer(int set)
{
    static const LineColourer classic(AdvXMLMemoStyler1());
    static const LineColourer twilight(AdvXMLMemoStyler2());
    return set == 0 ? classic : twilight;
}

std::string describe(std::string_view line, ScanState state)
{
    return "line " + printable(line) + " from state {comment " + std::to_string(state.inComment) + ", line comment " +
           std::to_string(state.inLineComment) + ", bracket " + std::to_string(state.openBracket) + "}";
}

bool styleTypeFits(PieceKind kind, TStyleType type)
{
    switch (kind) {
    case PieceKind::Bracket:
        return type == TStyleType::stBracket;
    case PieceKind::Symbol:
        return type == TStyleType::stSymbol;
    case PieceKind::Keyword:
        return type == TStyleType::stKeyword;
    default:
        return false;
    }
}

void checkState(const LineColourer& styler, ScanState state, const std::string& where)
{
    const int styles = static_cast<int>(styler.styles().AllStyles.size());
    FUZZ_CHECK(!state.inLineComment, "a line comment ends with its line: " + where);
    FUZZ_CHECK(state.openBracket >= -1 && state.openBracket < styles, where);
    if (state.openBracket >= 0)
        FUZZ_CHECK(styler.styles().AllStyles[state.openBracket].StyleType == TStyleType::stBracket, where);
}

// Pieces cover the line exactly, in order, with no two neighbours that
// should have been one; the spans made from them cover it too.
void checkPieces(const LineColourer& styler, std::string_view line, const std::vector<Piece>& pieces,
                 const std::string& where)
{
    const int styles = static_cast<int>(styler.styles().AllStyles.size());
    int covered = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        FUZZ_CHECK(piece.start == covered, where);
        FUZZ_CHECK(piece.length > 0, where);
        covered += piece.length;
        if (piece.kind == PieceKind::Bracket || piece.kind == PieceKind::Symbol || piece.kind == PieceKind::Keyword) {
            FUZZ_CHECK(piece.styleIndex >= 0 && piece.styleIndex < styles, where);
            FUZZ_CHECK(styleTypeFits(piece.kind, styler.styles().AllStyles[piece.styleIndex].StyleType), where);
        } else {
            FUZZ_CHECK(piece.styleIndex == -1, where);
        }
        if (i > 0)
            FUZZ_CHECK(pieces[i - 1].kind != piece.kind || pieces[i - 1].styleIndex != piece.styleIndex, where);
    }
    FUZZ_CHECK(covered == static_cast<int>(line.size()), where);

    const EditorColours editor{0x000000, 0, 0xFFFFFF, TCharStyle{0x0000FF, 0xFFFFFF, fsUnderline}};
    const std::vector<StyledSpan> spans = styledSpans(pieces, styler, editor);
    int spanned = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        FUZZ_CHECK(spans[i].start == spanned && spans[i].length > 0, where);
        spanned += spans[i].length;
        if (i > 0)
            FUZZ_CHECK(!(spans[i - 1].style == spans[i].style), where);
    }
    FUZZ_CHECK(spanned == static_cast<int>(line.size()), where);
}

// The start state of every line and the state after the last, scanned from the top.
std::vector<ScanState> scanFromTop(const LineColourer& styler, const LineList& lines)
{
    std::vector<ScanState> states{ScanState{}};
    for (int i = 0; i < lines.size(); ++i)
        states.push_back(styler.colourLine(lines[i], states.back(), nullptr));
    return states;
}

void colourEveryLine(const LineColourer& styler, const LineList& lines)
{
    const PieceLooks looks(styler, EditorColours{0x000000, 0, 0xFFFFFF, TCharStyle{0x0000FF, 0xFFFFFF, fsUnderline}});
    ScanState state;
    std::vector<Piece> pieces;
    std::vector<StyledSpan> spans;
    for (int i = 0; i < lines.size(); ++i) {
        const std::string where = describe(lines[i], state);
        const ScanState end = styler.colourLine(lines[i], state, &pieces);
        checkPieces(styler, lines[i], pieces, where);
        checkState(styler, end, where);
        FUZZ_CHECK(styler.colourLine(lines[i], state, nullptr) == end, "the fast path ends alike: " + where);
        FUZZ_CHECK(styler.colourLine(lines[i], state, looks, spans) == end && spans == styledSpans(pieces, looks),
                   "the way straight to spans gives the spans of the pieces: " + where);
        state = end;
    }
}

std::string lineFrom(FuzzInput& ops)
{
    return std::string(ops.text(48));
}

// Edits the lines at random, tells the cache, and compares its answers with
// a scan from the top.
void checkCache(const LineColourer& styler, LineList lines, FuzzInput& ops)
{
    StylingCache cache;
    cache.attach(&styler);
    const int steps = ops.below(kMaxCacheSteps + 1);
    for (int step = 0; step < steps && !ops.empty(); ++step) {
        const int size = lines.size();
        const int first = ops.below(size + 1);
        switch (ops.below(5)) {
        case 0:
            if (first < size) {
                lines.setLine(first, lineFrom(ops));
                cache.linesChanged(first, 1, 1);
            }
            break;
        case 1: {
            const int count = 1 + ops.below(4);
            for (int i = 0; i < count; ++i)
                lines.insertLine(first, lineFrom(ops));
            cache.linesChanged(first, 0, count);
            break;
        }
        case 2: {
            const int count = ops.below(size - first + 1);
            lines.eraseLines(first, count);
            cache.linesChanged(first, count, 0);
            break;
        }
        case 3: {
            // A block replaced by a different number of lines, as Paste over a
            // selection does.
            const int removed = ops.below(size - first + 1);
            const int inserted = ops.below(4);
            lines.eraseLines(first, removed);
            for (int i = 0; i < inserted; ++i)
                lines.insertLine(first, lineFrom(ops));
            cache.linesChanged(first, removed, inserted);
            break;
        }
        case 4: {
            const int line = ops.below(lines.size() + 1);
            const std::vector<ScanState> truth = scanFromTop(styler, lines);
            FUZZ_CHECK(cache.stateAt(line, lines) == truth[line],
                       "the cache agrees with a scan from the top at line " + std::to_string(line));
            break;
        }
        }
    }
    const std::vector<ScanState> truth = scanFromTop(styler, lines);
    for (int line = lines.size(); line >= 0; line -= 1 + line / 8)
        FUZZ_CHECK(cache.stateAt(line, lines) == truth[line],
                   "the cache agrees with a scan from the top at line " + std::to_string(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto [text, ops] = fuzz::splitTextAndOperations(data, size);
    const LineList lines = LineList::fromText(std::string(text));

    for (int set = 0; set < 2; ++set)
        colourEveryLine(colourer(set), lines);
    checkCache(colourer(ops.below(2)), lines, ops);

    // The byte scan under the colourer's pass over brackets and comments, on
    // both paths: a stop character, the separators, the first letters of web
    // addresses in either case.
    const ByteSet stop(fuzz::byteToSeek(text, ops));
    const ByteSet separators(' ', '\t', '"', '\'', ',');
    const ByteSet urlFirst = ByteSet('h', 'f', 'n', 'm', 'w').withBitsForced(0x20);
    fuzz::checkByteScanMasks(text, stop);
    fuzz::checkByteScanMasks(text, separators);
    fuzz::checkByteScanMasks(text, urlFirst);
    fuzz::checkByteScans(text, stop, ops);
    fuzz::checkByteScans(text, urlFirst, ops);
    return 0;
}
