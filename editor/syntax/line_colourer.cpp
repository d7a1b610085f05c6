// The character-driven XML colouring: a line is cut into runs at separators,
// web addresses are taken whole, and every other run is scanned character by
// character for comments, brackets, symbols, numbers and key words.

#include "editor/syntax/line_colourer.h"

#include "text/byte_scan.h"
#include "text/code_page_case.h"
#include "editor/syntax/styled_spans.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <climits>
#include <stdexcept>

namespace quillon {

namespace {

// Character classes, one bit each.
constexpr std::uint8_t kSeparator = 1;  // space, tab, double quote, apostrophe, comma
constexpr std::uint8_t kWordEnd = 2;    // space, tab, ";", ":" and every symbol character
constexpr std::uint8_t kNumberStart = 4;
constexpr std::uint8_t kNumberChar = 8;
constexpr std::uint8_t kKeyWordFirst = 16;   // could begin a key word
constexpr std::uint8_t kUrlFirst = 32;       // could begin a web address
constexpr std::uint8_t kInert = 64;          // after a plain character, plain as well
constexpr std::uint8_t kCommentFirst = 128;  // begins a comment delimiter that opens one

constexpr std::string_view kSeparators = " \t\"',";
constexpr std::string_view kUrlPrefixes[] = {"http://", "https://", "ftp://", "nntp://", "mailto:", "www."};

// The block scan in skipInside spells out the separators and the first
// letters of web addresses (either case: 0x20 is the lower-case bit).
// Copy-initialised, as GCC then folds their bytes into the scan's constants.
constexpr ByteSet kSeparatorBytes = ByteSet(' ', '\t', '"', '\'', ',');
constexpr ByteSet kUrlFirstBytes = ByteSet('h', 'f', 'n', 'm', 'w').withBitsForced(0x20);

constexpr bool blockScanSetsAreExact()
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        bool urlFirst = false;
        for (std::string_view prefix : kUrlPrefixes)
            urlFirst |= kCodePageCase.lower[byte] == static_cast<unsigned char>(prefix[0]);
        if (kSeparatorBytes.contains(byte) != (kSeparators.find(static_cast<char>(byte)) != std::string_view::npos) ||
            kUrlFirstBytes.contains(byte) != urlFirst)
            return false;
    }
    return true;
}
static_assert(blockScanSetsAreExact());

bool startsWith(const unsigned char* text, int pos, int end, const std::string& prefix)
{
    const int length = static_cast<int>(prefix.size());
    if (length == 0 || end - pos < length)
        return false;
    // Delimiters are a few characters long: a plain loop beats a call.
    for (int k = 0; k < length; ++k)
        if (text[pos + k] != static_cast<unsigned char>(prefix[k]))
            return false;
    return true;
}

int find(const unsigned char* text, int pos, int end, const std::string& needle)
{
    const auto* begin = reinterpret_cast<const char*>(text);
    std::string_view haystack(begin + pos, end - pos);
    std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? -1 : pos + static_cast<int>(at);
}

}  // namespace

// Collects pieces, joining a piece to the one before when nothing tells them apart.
class LineColourer::PieceSink {
public:
    explicit PieceSink(std::vector<Piece>* pieces) : pieces_(pieces) {}

    void add(int start, int length, PieceKind kind, std::int8_t styleIndex = -1)
    {
        if (!pieces_->empty()) {
            Piece& last = pieces_->back();
            if (last.kind == kind && last.styleIndex == styleIndex && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        pieces_->push_back(Piece{start, length, kind, styleIndex});
    }

private:
    std::vector<Piece>* pieces_;
};

LineColourer::LineColourer(const TAdvXMLMemoStyler& styles) : styles_(styles), keyWords_(styles.AllStyles)
{
    if (styles_.AllStyles.size() > static_cast<std::size_t>(INT8_MAX))
        throw std::invalid_argument("A style set may hold at most 127 element styles");
    if (!styles_.MultiCommentLeft.empty() && styles_.MultiCommentRight.empty())
        throw std::invalid_argument("The style set opens comments but has nothing that closes them");
    // Delimiters are found inside runs, which separators end.
    for (const std::string* delimiter : {&styles_.LineComment, &styles_.MultiCommentLeft, &styles_.MultiCommentRight})
        if (delimiter->find_first_of(kSeparators) != std::string::npos)
            throw std::invalid_argument("Comment delimiters cannot hold spaces, tabs, quotes or commas");

    symbolStyle_.fill(-1);
    bracketOpenedBy_.fill(-1);
    const int count = static_cast<int>(styles_.AllStyles.size());
    bracketEnd_.assign(count, '\0');
    for (int index = count - 1; index >= 0; --index) {  // backwards, so the first style wins
        const TElementStyle& style = styles_.AllStyles[index];
        const auto styleIndex = static_cast<std::int8_t>(index);
        if (style.StyleType == TStyleType::stBracket && style.BracketEnd != '\0') {
            bracketEnd_[index] = style.BracketEnd;
            bracketOpenedBy_[static_cast<unsigned char>(style.BracketStart)] = styleIndex;
        } else if (style.StyleType == TStyleType::stSymbol) {
            for (char c : style.Symbols)
                symbolStyle_[static_cast<unsigned char>(c)] = styleIndex;
        }
    }

    auto opens = [](const std::string& delimiter, char c) { return !delimiter.empty() && delimiter[0] == c; };
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        const char ch = static_cast<char>(c);
        const char upper = static_cast<char>(kCodePageCase.upper[c]);
        if (kSeparators.find(ch) != std::string_view::npos)
            bits |= kSeparator;
        if (ch == ' ' || ch == ';' || ch == ':' || symbolStyle_[c] >= 0)
            bits |= kWordEnd;
        if (xml_styling::kNumberStartChars.find(upper) != std::string_view::npos)
            bits |= kNumberStart;
        if (xml_styling::kNumberChars.find(upper) != std::string_view::npos)
            bits |= kNumberChar;
        if (keyWords_.mayBegin(static_cast<unsigned char>(c)))
            bits |= kKeyWordFirst;
        for (std::string_view prefix : kUrlPrefixes)
            if (kCodePageCase.lower[c] == static_cast<unsigned char>(prefix[0]))
                bits |= kUrlFirst;
        if (ch != ' ' && symbolStyle_[c] < 0 && bracketOpenedBy_[c] < 0 && !opens(styles_.LineComment, ch) &&
            !opens(styles_.MultiCommentLeft, ch))
            bits |= kInert;
        if (opens(styles_.LineComment, ch) || opens(styles_.MultiCommentLeft, ch))
            bits |= kCommentFirst;
        for (std::size_t k = 0; k < std::size(kUrlPrefixes); ++k)
            if (kCodePageCase.lower[c] == static_cast<unsigned char>(kUrlPrefixes[k][0]))
                urlPrefixesFrom_[c] |= static_cast<std::uint8_t>(1u << k);
        charClass_[c] = bits;
    }
    // A tab is coloured as a space in its place would be, so a document
    // keeps the colours it had when tabs became spaces.
    constexpr unsigned char kTab = '\t';
    constexpr unsigned char kSpace = ' ';
    charClass_[kTab] = charClass_[kSpace];
    symbolStyle_[kTab] = symbolStyle_[kSpace];
    bracketOpenedBy_[kTab] = bracketOpenedBy_[kSpace];
}

void LineColourer::checkStartState(ScanState state, Start start) const
{
    if (state.inLineComment && (start == Start::line || !state.inComment))
        throw std::invalid_argument("A line cannot start inside a line comment");
    if (state.inComment && styles_.MultiCommentLeft.empty())
        throw std::invalid_argument("This style set has no comments that span lines");
    if (state.openBracket == -1)
        return;
    if (state.openBracket < 0 || state.openBracket >= static_cast<int>(bracketEnd_.size()) ||
        bracketEnd_[state.openBracket] == '\0')
        throw std::invalid_argument("The open bracket of a scan state is not a bracket style of this set");
    if (state.inComment)
        throw std::invalid_argument("A scan state cannot be inside a comment and a bracket at once");
}

ScanState LineColourer::colourLine(std::string_view line, ScanState atStart, std::vector<Piece>* pieces) const
{
    checkStartState(atStart);
    if (line.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    if (pieces == nullptr) {
        PieceSink none(nullptr);
        return scanLine<false>(line, atStart, none);
    }
    pieces->clear();
    PieceSink sink(pieces);
    return scanLine<true>(line, atStart, sink);
}

ScanState LineColourer::colourLine(std::string_view line, ScanState atStart, const PieceLooks& looks,
                                   std::vector<StyledSpan>& spans) const
{
    checkStartState(atStart);
    if (line.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    SpanJoiner sink(looks, spans);
    return scanLine<true>(line, atStart, sink);
}

ScanState LineColourer::colourPart(std::string_view part, ScanState atStart, std::vector<Piece>* pieces) const
{
    checkStartState(atStart, Start::run);
    if (part.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    pieces->clear();
    PieceSink sink(pieces);
    return scanLine<true>(part, atStart, sink);
}

ScanState LineColourer::colourPart(std::string_view part, ScanState atStart, const PieceLooks& looks,
                                   std::vector<StyledSpan>& spans) const
{
    checkStartState(atStart, Start::run);
    if (part.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    SpanJoiner sink(looks, spans);
    return scanLine<true>(part, atStart, sink);
}

ScanState LineColourer::stateAfter(std::string_view part, ScanState atStart) const
{
    checkStartState(atStart, Start::run);
    if (part.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    PieceSink none(nullptr);
    return scanRuns<false>(part, atStart, none);
}

ScanState LineColourer::stateAtLineEnd(std::string_view part, ScanState atStart) const
{
    checkStartState(atStart, Start::run);
    if (part.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("Line is too long to colour");
    PieceSink none(nullptr);
    return scanLine<false>(part, atStart, none);
}

bool LineColourer::runStartsAt(std::string_view line, std::size_t byte) const
{
    if (byte == 0 || byte >= line.size())
        return true;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    return ((charClass_[text[byte - 1]] ^ charClass_[text[byte]]) & kSeparator) != 0;
}

template <bool kEmit, class Sink>
ScanState LineColourer::scanLine(std::string_view line, ScanState state, Sink& sink) const
{
    state = scanRuns<kEmit, Sink>(line, state, sink);
    // A line comment ends with its line.
    if (state.inLineComment) {
        state.inComment = false;
        state.inLineComment = false;
    }
    return state;
}

template <bool kEmit, class Sink>
ScanState LineColourer::scanRuns(std::string_view line, ScanState state, Sink& sink) const
{
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    const int size = static_cast<int>(line.size());
    int pos = 0;  // always the start of a run
    while (pos < size) {
        if (state.openBracket >= 0 || state.inComment) {
            // Most text inside a bracket or a comment changes nothing; pass
            // over it whole, up to what could end it or a web address.
            const int stop = skipInside(text, pos, size, state);
            if (stop > pos) {
                if constexpr (kEmit) {
                    if (state.openBracket >= 0)
                        sink.add(pos, stop - pos, PieceKind::Bracket, state.openBracket);
                    else
                        sink.add(pos, stop - pos, PieceKind::Comment);
                }
                if (stop == size)
                    break;
                if (!startsRun(text, stop)) {
                    // It may end here: scan the rest of this run by the rules.
                    pos = scanRun<kEmit, Sink>(text, stop, size, state, sink);
                    continue;
                }
                pos = stop;
            }
        }
        // A web address is taken whole: nothing inside it opens or closes anything.
        if ((charClass_[text[pos]] & kUrlFirst) && startsUrl(text, pos, size)) {
            const int end = runEnd(text, pos, size);
            if constexpr (kEmit)
                sink.add(pos, end - pos, PieceKind::Url);
            pos = end;
        } else {
            pos = scanRun<kEmit, Sink>(text, pos, size, state, sink);
        }
    }
    return state;
}

bool LineColourer::startsRun(const unsigned char* text, int pos) const
{
    return pos == 0 || ((charClass_[text[pos - 1]] ^ charClass_[text[pos]]) & kSeparator);
}

int LineColourer::runEnd(const unsigned char* text, int pos, int size) const
{
    const std::uint8_t separator = charClass_[text[pos]] & kSeparator;
    int end = pos + 1;
    while (end < size && (charClass_[text[end]] & kSeparator) == separator)
        ++end;
    return end;
}

int LineColourer::skipInside(const unsigned char* text, int pos, int size, const ScanState& state) const
{
    // What could end the bracket or the comment; a line comment only ends with the line.
    int stopChar = -1;
    if (state.openBracket >= 0)
        stopChar = static_cast<unsigned char>(bracketEnd_[state.openBracket]);
    else if (!state.inLineComment)
        stopChar = static_cast<unsigned char>(styles_.MultiCommentRight[0]);
    const bool inComment = state.inComment;
    auto endsHere = [&](int j) {
        return text[j] == stopChar && (!inComment || startsWith(text, j, size, styles_.MultiCommentRight));
    };
    // Web addresses start only where a run does. A run that only looks like
    // one at its first character is passed over here: scanned by the rules
    // inside a bracket or a comment, it would change nothing either.
    auto urlHere = [&](int j) { return (charClass_[text[j]] & kUrlFirst) && startsUrl(text, j, size); };
    if ((pos == 0 || (charClass_[text[pos - 1]] & kSeparator)) && urlHere(pos))
        return pos;
    // The stop character, or past pos a web address after a separator.
    auto stopsAt = [&](int j) {
        return endsHere(j) || (j > pos && (charClass_[text[j - 1]] & kSeparator) && urlHere(j));
    };
    // Sixteen characters at a time, keeping only the candidates: the stop
    // character, and a letter that could begin a web address right after a
    // separator. Each candidate is then tested exactly.
    const bool hasStop = stopChar >= 0;
    const ByteSet stopBytes(static_cast<unsigned char>(hasStop ? stopChar : 0));
    auto candidatesAt = [&](std::size_t block) {
        const ByteBlock<kNativeScanPath> bytes(text + block);
        const unsigned stops = hasStop ? bytes.matching(stopBytes) : 0;
        // At `pos` itself or before it no web address counts (see stopsAt).
        const unsigned separatorBefore =
            block > static_cast<std::size_t>(pos) && (charClass_[text[block - 1]] & kSeparator) ? 1 : 0;
        const unsigned afterSeparator = (bytes.matching(kSeparatorBytes) << 1) | separatorBefore;
        return stops | (afterSeparator & bytes.matching(kUrlFirstBytes));
    };
    const std::size_t stop = firstAccepted(static_cast<std::size_t>(pos), static_cast<std::size_t>(size), candidatesAt,
                                           [&](std::size_t at) { return stopsAt(static_cast<int>(at)); });
    return stop == kNoPosition ? size : static_cast<int>(stop);
}

// Runs are short and many; the call itself would cost as much as the scan.
// The run's end is found on the way rather than in a pass of its own: a run
// goes on while the characters stay on the same side of separator or not.
// Returns where the run ends.
template <bool kEmit, class Sink>
[[gnu::always_inline]] inline int LineColourer::scanRun(const unsigned char* text, int pos, int size, ScanState& state,
                                                        Sink& sink) const
{
    auto emit = [&sink](int start, int length, PieceKind kind, std::int8_t style = -1) {
        if constexpr (kEmit)
            sink.add(start, length, kind, style);
        else
            (void)sink;
    };
    const std::uint8_t separator = charClass_[text[pos]] & kSeparator;
    auto inRun = [&](int j) { return j < size && (charClass_[text[j]] & kSeparator) == separator; };
    // Comment delimiters hold no separators, so one that starts inside the
    // run lies inside it, and so do numbers and web address prefixes.
    bool wordStart = true;  // a key word or a number may begin here
    int i = pos;
    while (inRun(i)) {
        if (state.inLineComment) {
            const int end = runEnd(text, i, size);
            emit(i, end - i, PieceKind::Comment);
            return end;
        }
        // Multi-line comments, only outside brackets.
        if (state.openBracket < 0 && !styles_.MultiCommentLeft.empty()) {
            if (state.inComment) {
                const int end = runEnd(text, i, size);
                const int close = find(text, i, end, styles_.MultiCommentRight);
                if (close < 0) {
                    emit(i, end - i, PieceKind::Comment);
                    return end;
                }
                const int after = close + static_cast<int>(styles_.MultiCommentRight.size());
                emit(i, after - i, PieceKind::Comment);
                state.inComment = false;
                i = after;
                if (i >= end)
                    return end;
                // The character after the comment goes straight to the rules
                // below: a comment cannot reopen on it.
            } else if ((charClass_[text[i]] & kCommentFirst) && startsWith(text, i, size, styles_.MultiCommentLeft)) {
                const int length = static_cast<int>(styles_.MultiCommentLeft.size());
                emit(i, length, PieceKind::Comment);
                state.inComment = true;
                i += length;
                continue;
            }
        }
        // Line comment: the rest of the line, whatever follows.
        if (!state.inComment && state.openBracket < 0 && (charClass_[text[i]] & kCommentFirst) &&
            startsWith(text, i, size, styles_.LineComment)) {
            state.inComment = true;
            state.inLineComment = true;
            const int end = runEnd(text, i, size);
            emit(i, end - i, PieceKind::Comment);
            return end;
        }
        const unsigned char c = text[i];
        if (!state.inComment) {
            if (state.openBracket >= 0) {
                const std::int8_t open = state.openBracket;
                const auto closing = static_cast<unsigned char>(bracketEnd_[open]);
                int close = i;
                while (inRun(close) && text[close] != closing)
                    ++close;
                if (!inRun(close)) {
                    emit(i, close - i, PieceKind::Bracket, open);
                    return close;
                }
                const int after = close + 1;
                emit(i, after - i, PieceKind::Bracket, open);
                state.openBracket = -1;
                wordStart = false;
                i = after;
                continue;
            }
            if (const std::int8_t opens = bracketOpenedBy_[c]; opens >= 0) {
                emit(i, 1, PieceKind::Bracket, opens);
                state.openBracket = opens;
                ++i;
                continue;
            }
        }
        if (const std::int8_t symbol = symbolStyle_[c]; symbol >= 0) {
            // The same symbol again (an indentation's spaces) takes the same
            // way through the rules as long as it cannot open a comment or a
            // bracket: one piece for the lot.
            int end = i + 1;
            if (!(charClass_[c] & kCommentFirst) && bracketOpenedBy_[c] < 0)
                while (end < size && text[end] == c)
                    ++end;
            emit(i, end - i, PieceKind::Symbol, symbol);
            wordStart = true;
            i = end;
            continue;
        }
        if (wordStart) {
            if (charClass_[c] & kNumberStart) {
                if (const int length = numberLength(text, i, size); length > 0) {
                    emit(i, length, PieceKind::Number);
                    wordStart = false;
                    i += length;
                    continue;
                }
            }
            if (charClass_[c] & kKeyWordFirst) {
                std::int8_t style = -1;
                if (const int length = keyWordLength(text, i, size, separator, &style); length > 0) {
                    emit(i, length, PieceKind::Keyword, style);
                    i += length;
                    continue;  // a key word leaves the word start as it was
                }
            }
        }
        // A plain character takes the word start away, so the characters after
        // it that no other rule reacts to are plain too.
        const std::uint8_t plainInRun = kInert | separator;
        int plainEnd = i + 1;
        while (plainEnd < size && (charClass_[text[plainEnd]] & (kInert | kSeparator)) == plainInRun)
            ++plainEnd;
        emit(i, plainEnd - i, PieceKind::Plain);
        i = plainEnd;
        wordStart = inRun(i) && (text[i] == ' ' || text[i] == '\t' || symbolStyle_[text[i]] >= 0);
    }
    return i;
}

bool LineColourer::isUrlRun(const unsigned char* text, int length) const
{
    if (length <= 0)
        return false;
    // Only the prefixes that begin with this letter can match.
    for (unsigned candidates = urlPrefixesFrom_[text[0]]; candidates != 0; candidates &= candidates - 1) {
        const std::string_view prefix = kUrlPrefixes[std::countr_zero(candidates)];
        if (length < static_cast<int>(prefix.size()))
            continue;
        bool same = true;
        for (std::size_t k = 1; k < prefix.size() && same; ++k)
            same = kCodePageCase.lower[text[k]] == static_cast<unsigned char>(prefix[k]);
        if (same)
            return true;
    }
    return false;
}

bool LineColourer::startsUrl(const unsigned char* text, int pos, int size) const
{
    // No prefix holds a separator, so one that matches lies inside the run.
    return isUrlRun(text + pos, size - pos);
}

int LineColourer::numberLength(const unsigned char* text, int pos, int end) const
{
    int firstDot = text[pos] == '.' ? pos : -1;
    int j = pos + 1;
    for (; j < end && (charClass_[text[j]] & kNumberChar); ++j) {
        if (text[j] != '.')
            continue;
        if (firstDot >= 0)  // a second "." cuts the number back before the first
            return firstDot - pos;
        firstDot = j;
    }
    return j - pos;
}

int LineColourer::keyWordLength(const unsigned char* text, int pos, int size, std::uint8_t separator,
                                std::int8_t* style) const
{
    // A key word ends at a word end or where its run does.
    const int longest = keyWords_.longest();
    int wordEnd = pos + 1;
    while (wordEnd < size && (charClass_[text[wordEnd]] & (kWordEnd | kSeparator)) == separator &&
           wordEnd - pos <= longest)
        ++wordEnd;
    const int length = wordEnd - pos;
    if (length > longest)
        return 0;
    *style = keyWords_.styleOf(std::string_view(reinterpret_cast<const char*>(text) + pos, length));
    return *style >= 0 ? length : 0;
}

TCharStyle LineColourer::pieceStyle(const Piece& piece, const EditorColours& editor) const
{
    auto elementStyle = [this, &piece]() {
        if (piece.styleIndex < 0 || piece.styleIndex >= static_cast<int>(styles_.AllStyles.size()))
            throw std::out_of_range("A piece names an element style this set does not have");
        const TElementStyle& style = styles_.AllStyles[piece.styleIndex];
        return TCharStyle{style.Font.Color, style.BGColor, style.Font.Style};
    };
    switch (piece.kind) {
    case PieceKind::Url:
        return editor.urlStyle;
    case PieceKind::Comment:
        return styles_.CommentStyle;
    case PieceKind::Number:
        return styles_.NumberStyle;
    case PieceKind::Bracket:
    case PieceKind::Symbol:
    case PieceKind::Keyword:
        return elementStyle();
    case PieceKind::Plain:
        break;
    }
    return TCharStyle{editor.fontColor, editor.background, editor.fontStyle};
}

}  // namespace quillon
