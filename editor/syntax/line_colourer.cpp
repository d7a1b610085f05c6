// The character-driven XML colouring: a line is cut into runs at separators,
// web addresses are taken whole, and every other run is scanned character by
// character for comments, brackets, symbols, numbers and key words.

#include "editor/syntax/line_colourer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace quillon {

namespace {

// Character classes, one bit each.
constexpr std::uint8_t kSeparator = 1;      // space, double quote, apostrophe, comma
constexpr std::uint8_t kWordEnd = 2;        // space, ";", ":" and every symbol character
constexpr std::uint8_t kNumberStart = 4;
constexpr std::uint8_t kNumberChar = 8;
constexpr std::uint8_t kKeyWordFirst = 16;  // could begin a key word
constexpr std::uint8_t kUrlFirst = 32;      // could begin a web address

constexpr std::string_view kSeparators = " \"',";
constexpr std::string_view kUrlPrefixes[] = {"http://", "https://", "ftp://", "nntp://", "mailto:", "www."};

// Case mapping of the 8-bit code page (Windows-1252).
struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

constexpr CaseTables makeCaseTables()
{
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
        t.lower[c] = static_cast<unsigned char>(c);
        t.upper[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int upperCase, int lowerCase) {
        t.lower[upperCase] = static_cast<unsigned char>(lowerCase);
        t.upper[lowerCase] = static_cast<unsigned char>(upperCase);
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)  // the multiplication sign has no case
            pair(c, c + 32);
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    return t;
}

constexpr CaseTables kCase = makeCaseTables();

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
    return out;
}

bool startsWith(const unsigned char* text, int pos, int end, const std::string& prefix)
{
    return !prefix.empty() && end - pos >= static_cast<int>(prefix.size())
        && std::memcmp(text + pos, prefix.data(), prefix.size()) == 0;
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
class LineColourer::Sink {
public:
    explicit Sink(std::vector<Piece>* pieces) : pieces_(pieces) {}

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

LineColourer::LineColourer(const TAdvXMLMemoStyler& styles) : styles_(styles)
{
    if (styles_.AllStyles.size() > static_cast<std::size_t>(INT8_MAX))
        throw std::invalid_argument("A style set may hold at most 127 element styles");
    if (!styles_.MultiCommentLeft.empty() && styles_.MultiCommentRight.empty())
        throw std::invalid_argument("The style set opens comments but has nothing that closes them");

    symbolStyle_.fill(-1);
    bracketOpenedBy_.fill(-1);
    const int count = static_cast<int>(styles_.AllStyles.size());
    keyWords_.resize(count);
    bracketEnd_.assign(count, '\0');

    for (int index = count - 1; index >= 0; --index) {  // backwards, so the first style wins
        const TElementStyle& style = styles_.AllStyles[index];
        const auto styleIndex = static_cast<std::int8_t>(index);
        switch (style.StyleType) {
        case TStyleType::stKeyword: {
            std::vector<std::string>& words = keyWords_[index];
            for (const std::string& word : style.KeyWords)
                if (!word.empty())
                    words.push_back(xml_styling::kCaseSensitive ? word : lowerCase(word));
            std::sort(words.begin(), words.end());
            words.erase(std::unique(words.begin(), words.end()), words.end());
            break;
        }
        case TStyleType::stBracket:
            if (style.BracketEnd != '\0') {
                bracketEnd_[index] = style.BracketEnd;
                bracketOpenedBy_[static_cast<unsigned char>(style.BracketStart)] = styleIndex;
            }
            break;
        case TStyleType::stSymbol:
            for (char c : style.Symbols)
                symbolStyle_[static_cast<unsigned char>(c)] = styleIndex;
            break;
        }
    }

    // One lookup for all key-word styles: a word takes the first style that lists it.
    for (int index = 0; index < count; ++index)
        for (const std::string& word : keyWords_[index])
            keyWordIndex_.emplace_back(word, static_cast<std::int8_t>(index));
    std::stable_sort(keyWordIndex_.begin(), keyWordIndex_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    keyWordIndex_.erase(std::unique(keyWordIndex_.begin(), keyWordIndex_.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        keyWordIndex_.end());

    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        const char ch = static_cast<char>(c);
        const char upper = static_cast<char>(kCase.upper[c]);
        if (kSeparators.find(ch) != std::string_view::npos)
            bits |= kSeparator;
        if (ch == ' ' || ch == ';' || ch == ':' || symbolStyle_[c] >= 0)
            bits |= kWordEnd;
        if (xml_styling::kNumberStartChars.find(upper) != std::string_view::npos)
            bits |= kNumberStart;
        if (xml_styling::kNumberChars.find(upper) != std::string_view::npos)
            bits |= kNumberChar;
        for (std::string_view prefix : kUrlPrefixes)
            if (kCase.lower[c] == static_cast<unsigned char>(prefix[0]))
                bits |= kUrlFirst;
        charClass_[c] = bits;
    }
    for (const auto& [word, style] : keyWordIndex_) {
        longestKeyWord_ = std::max(longestKeyWord_, static_cast<int>(word.size()));
        const auto first = static_cast<unsigned char>(word[0]);
        for (int c = 0; c < 256; ++c)
            if (c == first || (!xml_styling::kCaseSensitive && kCase.lower[c] == first))
                charClass_[c] |= kKeyWordFirst;
    }
}

void LineColourer::checkStartState(ScanState state) const
{
    if (state.inLineComment)
        throw std::invalid_argument("A line cannot start inside a line comment");
    if (state.openBracket == -1)
        return;
    if (state.openBracket < 0 || state.openBracket >= static_cast<int>(bracketEnd_.size())
        || bracketEnd_[state.openBracket] == '\0')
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
        Sink none(nullptr);
        return scanLine<false>(line, atStart, none);
    }
    pieces->clear();
    Sink sink(pieces);
    return scanLine<true>(line, atStart, sink);
}

template <bool kEmit>
ScanState LineColourer::scanLine(std::string_view line, ScanState state, Sink& sink) const
{
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    const int size = static_cast<int>(line.size());
    int pos = 0;
    while (pos < size) {
        const std::uint8_t separator = charClass_[text[pos]] & kSeparator;
        int end = pos + 1;
        while (end < size && (charClass_[text[end]] & kSeparator) == separator)
            ++end;
        // A web address is taken whole: nothing inside it opens or closes anything.
        if (!separator && (charClass_[text[pos]] & kUrlFirst) && isUrlRun(text + pos, end - pos)) {
            if constexpr (kEmit)
                sink.add(pos, end - pos, PieceKind::Url);
        } else {
            scanRun<kEmit>(text, pos, end, state, sink);
        }
        pos = end;
    }
    // A line comment ends with its line.
    if (state.inLineComment) {
        state.inComment = false;
        state.inLineComment = false;
    }
    return state;
}

template <bool kEmit>
void LineColourer::scanRun(const unsigned char* text, int pos, int end, ScanState& state, Sink& sink) const
{
    auto emit = [&sink](int start, int length, PieceKind kind, std::int8_t style = -1) {
        if constexpr (kEmit)
            sink.add(start, length, kind, style);
    };
    bool wordStart = true;  // a key word or a number may begin here
    int i = pos;
    while (i < end) {
        if (state.inLineComment) {
            emit(i, end - i, PieceKind::Comment);
            return;
        }
        // Multi-line comments, only outside brackets.
        if (state.openBracket < 0 && !styles_.MultiCommentLeft.empty()) {
            if (state.inComment) {
                const int close = find(text, i, end, styles_.MultiCommentRight);
                if (close < 0) {
                    emit(i, end - i, PieceKind::Comment);
                    return;
                }
                const int after = close + static_cast<int>(styles_.MultiCommentRight.size());
                emit(i, after - i, PieceKind::Comment);
                state.inComment = false;
                i = after;
                if (i >= end)
                    return;
                // The character after the comment goes straight to the rules
                // below: a comment cannot reopen on it.
            } else if (startsWith(text, i, end, styles_.MultiCommentLeft)) {
                const int length = static_cast<int>(styles_.MultiCommentLeft.size());
                emit(i, length, PieceKind::Comment);
                state.inComment = true;
                i += length;
                continue;
            }
        }
        // Line comment: the rest of the line, whatever follows.
        if (!state.inComment && state.openBracket < 0 && startsWith(text, i, end, styles_.LineComment)) {
            state.inComment = true;
            state.inLineComment = true;
            emit(i, end - i, PieceKind::Comment);
            return;
        }
        const unsigned char c = text[i];
        if (!state.inComment) {
            if (state.openBracket >= 0) {
                const std::int8_t open = state.openBracket;
                const void* close = std::memchr(text + i, bracketEnd_[open], end - i);
                if (close == nullptr) {
                    emit(i, end - i, PieceKind::Bracket, open);
                    return;
                }
                const int after = static_cast<int>(static_cast<const unsigned char*>(close) - text) + 1;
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
            emit(i, 1, PieceKind::Symbol, symbol);
            wordStart = true;
            ++i;
            continue;
        }
        if (wordStart) {
            if (charClass_[c] & kNumberStart) {
                if (const int length = numberLength(text, i, end); length > 0) {
                    emit(i, length, PieceKind::Number);
                    wordStart = false;
                    i += length;
                    continue;
                }
            }
            if (charClass_[c] & kKeyWordFirst) {
                std::int8_t style = -1;
                if (const int length = keyWordLength(text, i, end, &style); length > 0) {
                    emit(i, length, PieceKind::Keyword, style);
                    i += length;
                    continue;  // a key word leaves the word start as it was
                }
            }
        }
        emit(i, 1, PieceKind::Plain);
        ++i;
        wordStart = i < end && (text[i] == ' ' || symbolStyle_[text[i]] >= 0);
    }
}

bool LineColourer::isUrlRun(const unsigned char* text, int length) const
{
    for (std::string_view prefix : kUrlPrefixes) {
        if (length < static_cast<int>(prefix.size()))
            continue;
        bool same = true;
        for (std::size_t k = 0; k < prefix.size() && same; ++k)
            same = kCase.lower[text[k]] == static_cast<unsigned char>(prefix[k]);
        if (same)
            return true;
    }
    return false;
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

int LineColourer::keyWordLength(const unsigned char* text, int pos, int end, std::int8_t* style) const
{
    int j = pos + 1;
    while (j < end && !(charClass_[text[j]] & kWordEnd) && j - pos <= longestKeyWord_)
        ++j;
    const int length = j - pos;
    if (length > longestKeyWord_)
        return 0;
    char word[128];
    std::string longWord;
    char* out = word;
    if (length > static_cast<int>(sizeof word)) {
        longWord.resize(length);
        out = longWord.data();
    }
    for (int k = 0; k < length; ++k)
        out[k] = static_cast<char>(xml_styling::kCaseSensitive ? text[pos + k] : kCase.lower[text[pos + k]]);
    const std::string_view key(out, length);
    const auto found = std::lower_bound(keyWordIndex_.begin(), keyWordIndex_.end(), key,
                                        [](const auto& entry, std::string_view k) { return entry.first < k; });
    if (found == keyWordIndex_.end() || found->first != key)
        return 0;
    *style = found->second;
    return length;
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
