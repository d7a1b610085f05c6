// Any bytes at all: colouring never fails on text, and on random lines it
// agrees character by character with a slow, literal reading of the rules.

#include "editor/syntax/line_colourer.h"
#include "editor/syntax/style_sets.h"
#include "editor/syntax/styled_spans.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {
namespace {

// Both colourers start each line from the same ScanState and must end it in the same one, which
// then starts the next line, so comments and brackets opened by chance reach over later lines. The
// reference writes one CharRule per character; the real colourer's pieces are spread out to that
// form and compared. Its state-only call and its call that writes spans directly are held to the
// result of the call that fills pieces. A rule changed in the real colourer must change in the
// reference too, or the test stops at the first line where they differ.
struct CharRule {
    PieceKind kind = PieceKind::Plain;
    // Index into AllStyles for symbols, key words and brackets; -1 for the other kinds, which have
    // no element style.
    std::int8_t style = -1;
    bool operator==(const CharRule&) const = default;
};

// The colouring rules taken one character at a time, with no shortcuts, as a
// reference for the real colourer.
class ReferenceColourer {
public:
    explicit ReferenceColourer(const TAdvXMLMemoStyler& set) : set_(set) {}

    // Cuts the line into runs, then walks each run and takes the first rule that fits, so the
    // order of the checks is their precedence. The state comes in by value and goes back as it
    // stands after the line; an empty line empties out and passes an open comment or bracket on.
    ScanState colour(std::string_view line, ScanState state, std::vector<CharRule>& out) const
    {
        const int n = static_cast<int>(line.size());
        out.assign(n, CharRule{});
        auto mark = [&](int from, int to, PieceKind kind, int style = -1) {
            for (int k = from; k < to; ++k)
                out[k] = CharRule{kind, static_cast<std::int8_t>(style)};
        };
        int i = 0;
        while (i < n) {
            int end = i + 1;
            // Different separators share a run: a, "b splits into three runs, the middle one being
            // comma, space and quote.
            while (end < n && isSeparator(line[end]) == isSeparator(line[i]))
                ++end;
            const std::string_view run = line.substr(i, end - i);
            // Tested before the state is looked at, so an address inside a comment or bracket is
            // still a Url, and nothing in it can close either.
            if (!isSeparator(line[i]) && isAddress(run)) {
                mark(i, end, PieceKind::Url);
                i = end;
                continue;
            }
            bool wordStart = true;
            int j = i;
            while (j < end) {
                if (state.inLineComment) {
                    mark(j, j + 1, PieceKind::Comment);
                    ++j;
                    continue;
                }
                if (state.openBracket < 0 && state.inComment) {
                    // No separator occurs in "-->", so it cannot straddle two runs and searching
                    // this run is enough.
                    const std::size_t close = run.find("-->", j - i);
                    if (close == std::string_view::npos) {
                        mark(j, end, PieceKind::Comment);
                        break;
                    }
                    // close counts from the start of the run, hence i and not j: with i = 10 and
                    // run "ab-->c", close is 2 and after is 15, the index of "c".
                    const int after = i + static_cast<int>(close) + 3;
                    mark(j, after, PieceKind::Comment);
                    state.inComment = false;
                    j = after;
                    // Without this, line[j] would belong to the next run or lie past the line.
                    // Otherwise control falls through below the "<!--" test, so in "--><!--" the
                    // second "<" gets no chance to open a comment.
                    if (j >= end)
                        break;
                } else if (state.openBracket < 0 && run.substr(j - i).starts_with("<!--")) {
                    mark(j, j + 4, PieceKind::Comment);
                    state.inComment = true;
                    // Skipping all four characters keeps the opening dashes from counting towards
                    // a close: "<!-->" leaves the comment open.
                    j += 4;
                    continue;
                }
                if (!state.inComment && state.openBracket < 0 && run.substr(j - i).starts_with("//")) {
                    state.inComment = state.inLineComment = true;
                    continue;  // the rest is marked above
                }
                const char c = line[j];
                if (!state.inComment) {
                    if (state.openBracket >= 0) {
                        mark(j, j + 1, PieceKind::Bracket, state.openBracket);
                        // The end character still has the bracket's look. Clearing wordStart keeps
                        // a digit or key word directly behind it, in the same run, plain.
                        if (asSpace(c) == set_.AllStyles[state.openBracket].BracketEnd) {
                            state.openBracket = -1;
                            wordStart = false;
                        }
                        ++j;
                        continue;
                    }
                    // Comes before the symbol test, so a character that is both opens the bracket.
                    if (const int b = bracketOpenedBy(c); b >= 0) {
                        mark(j, j + 1, PieceKind::Bracket, b);
                        state.openBracket = static_cast<std::int8_t>(b);
                        ++j;
                        continue;
                    }
                }
                if (const int s = symbolStyle(c); s >= 0) {
                    mark(j, j + 1, PieceKind::Symbol, s);
                    wordStart = true;
                    ++j;
                    continue;
                }
                if (wordStart) {
                    if (const int length = numberLength(run.substr(j - i)); length > 0) {
                        mark(j, j + length, PieceKind::Number);
                        wordStart = false;
                        j += length;
                        continue;
                    }
                    // The first character is taken unchecked, so a word is never empty, even when
                    // it starts with ";".
                    int wordEnd = j + 1;
                    while (wordEnd < end && !endsWord(line[wordEnd]))
                        ++wordEnd;
                    if (const int k = keyWordStyle(line.substr(j, wordEnd - j)); k >= 0) {
                        mark(j, wordEnd, PieceKind::Keyword, k);
                        j = wordEnd;
                        continue;
                    }
                }
                mark(j, j + 1, PieceKind::Plain);
                ++j;
                // After a plain character a word can begin only at a space or symbol, so "val"
                // inside "xval" is not tried as a key word.
                wordStart = j < end && (asSpace(line[j]) == ' ' || symbolStyle(line[j]) >= 0);
            }
            i = end;
        }
        if (state.inLineComment)
            state.inComment = state.inLineComment = false;
        return state;
    }

private:
    // A tab reads as a space wherever the rules look at a character.
    static char asSpace(char c) { return c == '\t' ? ' ' : c; }
    static bool isSeparator(char c)
    {
        c = asSpace(c);
        return c == ' ' || c == '"' || c == '\'' || c == ',';
    }
    // The cast matters for bytes such as 0xC9: where char is signed they are negative, and
    // std::tolower is undefined for those.
    static char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

    static bool isAddress(std::string_view run)
    {
        std::string low;
        for (char c : run)
            low += lower(c);
        for (const char* prefix : {"http://", "https://", "ftp://", "nntp://", "mailto:", "www."})
            if (low.starts_with(prefix))
                return true;
        return false;
    }

    // Needs a non-empty rest. A second dot cuts the number before the first one: "1.2.3" gives 1,
    // and ".5.6" gives 0, no number at all.
    static int numberLength(std::string_view rest)
    {
        auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
        if (std::string_view("+-.0123456789").find(upper(rest[0])) == std::string_view::npos)
            return 0;
        int length = 1;
        while (length < static_cast<int>(rest.size()) &&
               std::string_view("+-.0123456789E").find(upper(rest[length])) != std::string_view::npos)
            ++length;
        const std::string_view number = rest.substr(0, length);
        const std::size_t firstDot = number.find('.');
        if (firstDot != std::string_view::npos && number.find('.', firstDot + 1) != std::string_view::npos)
            return static_cast<int>(firstDot);
        return length;
    }

    int symbolStyle(char c) const
    {
        c = asSpace(c);
        for (std::size_t s = 0; s < set_.AllStyles.size(); ++s)
            if (set_.AllStyles[s].StyleType == TStyleType::stSymbol &&
                set_.AllStyles[s].Symbols.find(c) != std::string::npos)
                return static_cast<int>(s);
        return -1;
    }

    int bracketOpenedBy(char c) const
    {
        c = asSpace(c);
        for (std::size_t s = 0; s < set_.AllStyles.size(); ++s) {
            const TElementStyle& style = set_.AllStyles[s];
            // A bracket style without an end character never opens; among several with the same
            // start, the earliest in the set wins.
            if (style.StyleType == TStyleType::stBracket && style.BracketEnd != '\0' && style.BracketStart == c)
                return static_cast<int>(s);
        }
        return -1;
    }

    // ";" and ":" end a word even when no style lists them as symbols, so "val;x" still has the
    // key word "val".
    bool endsWord(char c) const { return asSpace(c) == ' ' || c == ';' || c == ':' || symbolStyle(c) >= 0; }

    // Compares whole words, ignoring case; a word listed by two styles goes to the earlier.
    int keyWordStyle(std::string_view word) const
    {
        for (std::size_t s = 0; s < set_.AllStyles.size(); ++s) {
            if (set_.AllStyles[s].StyleType != TStyleType::stKeyword)
                continue;
            for (const std::string& keyWord : set_.AllStyles[s].KeyWords) {
                bool same = keyWord.size() == word.size();
                for (std::size_t k = 0; same && k < word.size(); ++k)
                    same = lower(keyWord[k]) == lower(word[k]);
                if (same)
                    return static_cast<int>(s);
            }
        }
        return -1;
    }

    // Not owned: the set must outlive this object.
    const TAdvXMLMemoStyler& set_;
};

std::string randomLine(std::mt19937& random)
{
    static const char* const kFragments[] = {"<!--",     "-->",     "--",      "//",          "/",    "<",
                                             ">",        "\"",      "'",       ",",           " ",    "  ",
                                             "=",        "?",       "#",       ";",           ":",    "http://",
                                             "HTTPS://", "ftp://x", "nntp://", "mailto:",     "Www.", "www",
                                             "encoding", "VAL",     "val;",    "xml version", "1",    "1.5e-3",
                                             "1.2.3",    ".",       "+",       "e",           "E5",   "a",
                                             "text",     "\t",      " \t",     "\t\t",        "\xC9", "\xFF"};
    std::uniform_int_distribution<int> length(0, 14);
    // The upper bound is inclusive, so one value lies past the last fragment and stands for a
    // random byte instead.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kFragments)));
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::string line;
    for (int n = length(random); n > 0; --n) {
        const int k = pick(random);
        if (k == static_cast<int>(std::size(kFragments)))
            line += static_cast<char>(anyByte(random));
        else
            line += kFragments[k];
    }
    return line;
}

TEST(LineColourerRobustness, AgreesWithTheRulesReadLiterally)
{
    // A fixed seed makes a failing line come back on the next run with the same library.
    std::mt19937 random(20240611);
    for (const TAdvXMLMemoStyler* set : {&AdvXMLMemoStyler1(), &AdvXMLMemoStyler2()}) {
        const LineColourer colourer(*set);
        const ReferenceColourer reference(*set);
        const PieceLooks looks(colourer, EditorColours{0x800000, 0, 0xFFFFFF, {0x0000FF, 0xFFFFFF, fsUnderline}});
        ScanState state;
        // These vectors are reused for each line, so the checks also require a call to replace
        // what they held.
        std::vector<Piece> pieces;
        std::vector<StyledSpan> spans;
        std::vector<CharRule> expected;
        for (int n = 0; n < 30000; ++n) {
            const std::string line = randomLine(random);
            SCOPED_TRACE("line \"" + line + "\"");
            const ScanState end = colourer.colourLine(line, state, &pieces);
            ASSERT_EQ(reference.colour(line, state, expected), end);
            ASSERT_EQ(colourer.colourLine(line, state, nullptr), end) << "fast path disagrees";
            ASSERT_EQ(colourer.colourLine(line, state, looks, spans), end) << "the way straight to spans disagrees";
            ASSERT_EQ(spans, styledSpans(pieces, looks));

            std::vector<CharRule> actual;
            for (const Piece& piece : pieces) {
                // Pieces may leave no gap and not overlap; the comparison with expected then shows
                // that they reach the line's end.
                ASSERT_EQ(piece.start, static_cast<int>(actual.size())) << "pieces must follow each other";
                ASSERT_GT(piece.length, 0);
                actual.insert(actual.end(), piece.length, CharRule{piece.kind, piece.styleIndex});
            }
            ASSERT_EQ(actual, expected);
            // Moved on only after all the calls, since each needs the state the line started in.
            state = end;
        }
    }
}

}  // namespace
}  // namespace quillon
