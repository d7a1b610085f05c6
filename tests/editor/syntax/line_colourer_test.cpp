// Colouring of whole documents, line by line, checked character by character
// against the rule each stretch must fall under and its colours in both sets.

#include "editor/syntax/line_colourer.h"
#include "editor/syntax/style_sets.h"
#include "editor/syntax/styled_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {
namespace {

// What a stretch of text must look like; each maps to one rule and element style.
enum Look { Plain, Sym, Kw, Sq, Dq, Content, Num, Cmt, Url };

struct Expected {
    PieceKind kind;
    std::int8_t style;
    TCharStyle classic;
    TCharStyle twilight;
};

Expected expectedFor(Look look)
{
    // clang-format off
    switch (look) {
    case Plain: return {PieceKind::Plain, -1, {0x800000, 0xFFFFFF, 0}, {0x9B703F, 0x000000, 0}};
    case Sym: return {PieceKind::Symbol, 4, {0x0000FF, 0xFFFFFF, 0}, {0x9B703F, 0x000000, 0}};
    case Kw: return {PieceKind::Keyword, 1, {0x0000FF, 0xFFFFFF, 0}, {0x9B703F, 0x000000, 0}};
    case Sq: return {PieceKind::Bracket, 2, {0x0000FF, 0xFFFFFF, 0}, {0x7F9D6A, 0x000000, 0}};
    case Dq: return {PieceKind::Bracket, 3, {0x000000, 0xFFFFFF, fsBold}, {0x8F9D6A, 0x000000, fsBold}};
    case Content: return {PieceKind::Bracket, 5, {0x000000, 0xFFFFFF, 0}, {0xCCCCCC, 0x000000, 0}};
    case Num: return {PieceKind::Number, -1, {0x000000, 0xFFFFFF, fsBold}, {0x000000, 0xFFFFFF, fsBold}};
    case Cmt: return {PieceKind::Comment, -1, {0x808080, 0xFFFFFF, fsItalic}, {0x808080, 0x000000, fsItalic}};
    case Url: return {PieceKind::Url, -1, {0x0000FF, 0xFFFFFF, fsUnderline}, {0x0000FF, 0xFFFFFF, fsUnderline}};
    }
    // clang-format on
    return {};
}

// The editor's colours in each scheme; web addresses look the same in both.
const EditorColours kClassicEditor{0x800000, 0, 0xFFFFFF, {0x0000FF, 0xFFFFFF, fsUnderline}};
const EditorColours kTwilightEditor{0x9B703F, 0, 0x000000, {0x0000FF, 0xFFFFFF, fsUnderline}};

struct Fragment {
    std::string text;
    Look look;
};
using ExpectedLine = std::vector<Fragment>;  // the fragments spell the line

struct DocumentCase {
    const char* name;
    std::vector<ExpectedLine> lines;
    ScanState after;  // at the end of the last line
};

const ScanState kNothingOpen{};
const ScanState kInComment{true, false, -1};
ScanState inBracket(int style)
{
    return ScanState{false, false, static_cast<std::int8_t>(style)};
}

std::string textOf(const ExpectedLine& fragments)
{
    std::string text;
    for (const Fragment& f : fragments)
        text += f.text;
    return text;
}

void PrintTo(const DocumentCase& document, std::ostream* out)
{
    *out << document.name;
}

class ColourDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(ColourDocument, EveryCharacterHasItsRuleAndColours)
{
    struct Scheme {
        const char* name;
        const TAdvXMLMemoStyler& set;
        const EditorColours& editor;
        bool classic;
    };
    for (const Scheme& scheme : {Scheme{"Classic", AdvXMLMemoStyler1(), kClassicEditor, true},
                                 Scheme{"Twilight", AdvXMLMemoStyler2(), kTwilightEditor, false}}) {
        SCOPED_TRACE(scheme.name);
        const LineColourer colourer(scheme.set);
        ScanState state;
        for (std::size_t n = 0; n < GetParam().lines.size(); ++n) {
            const ExpectedLine& expectedLine = GetParam().lines[n];
            const std::string line = textOf(expectedLine);
            SCOPED_TRACE("line " + std::to_string(n + 1) + ": " + line);

            std::vector<Piece> pieces;
            const ScanState end = colourer.colourLine(line, state, &pieces);
            EXPECT_EQ(colourer.colourLine(line, state, nullptr), end) << "fast path disagrees";
            state = end;

            std::vector<PieceKind> kinds(line.size(), PieceKind::Plain);
            std::vector<int> styles(line.size(), -9);
            int covered = 0;
            for (const Piece& piece : pieces) {
                ASSERT_EQ(piece.start, covered) << "pieces must follow each other";
                ASSERT_GT(piece.length, 0);
                for (int i = piece.start; i < piece.start + piece.length; ++i) {
                    kinds[i] = piece.kind;
                    styles[i] = piece.styleIndex;
                }
                covered += piece.length;
            }
            ASSERT_EQ(covered, static_cast<int>(line.size()));
            std::vector<TCharStyle> colours(line.size());
            for (const StyledSpan& span : styledSpans(pieces, colourer, scheme.editor))
                for (int i = span.start; i < span.start + span.length; ++i)
                    colours[i] = span.style;

            int column = 0;
            for (const Fragment& fragment : expectedLine) {
                const Expected want = expectedFor(fragment.look);
                for (std::size_t k = 0; k < fragment.text.size(); ++k, ++column) {
                    SCOPED_TRACE("column " + std::to_string(column) + " in \"" + fragment.text + "\"");
                    EXPECT_EQ(kinds[column], want.kind);
                    EXPECT_EQ(styles[column], want.style);
                    EXPECT_EQ(colours[column], scheme.classic ? want.classic : want.twilight);
                }
            }
        }
        EXPECT_EQ(state, GetParam().after);
    }
}

// Documents from an empty start state, one expected line per row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ColourDocument,
    testing::Values(
        DocumentCase{"DeclarationThenTags",
                     {{{"<?", Sym}, {"xml", Plain}, {" ", Sym}, {"version", Plain}, {"=", Sym},
                       {"\"1.0\"", Dq}, {" ", Sym}, {"encoding", Kw}, {"=", Sym}, {"\"UTF-8\"", Dq},
                       {"?", Sym}, {">", Content}},
                      {{"<", Content}, {"catalog", Plain}, {">", Content}},
                      {{"  <", Content}, {"item", Plain}, {" ", Sym}, {"id", Plain}, {"=", Sym},
                       {"\"7\"", Dq}, {" ", Sym}, {"val", Kw}, {"=", Sym}, {"'x'", Sq},
                       {">Text<", Content}, {"/", Sym}, {"item", Plain}, {">", Content}}},
                     inBracket(5)},
        DocumentCase{"CommentAtDocumentStart",
                     {{{"<!-- Catalog", Cmt}},
                      {{"   data -->", Cmt}},
                      {{"<", Sym}, {"catalog", Plain}, {"/", Sym}, {">", Content}}},
                     inBracket(5)},
        // The "<" of "<!--" closes the bracket the previous line left open.
        DocumentCase{"CommentAfterMarkupIsNoComment",
                     {{{"<", Sym}, {"catalog", Plain}, {">", Content}},
                      {{"  <", Content}, {"!--", Plain}, {" ", Sym}, {"note", Plain}, {" ", Sym},
                       {"--", Num}, {">", Content}}},
                     inBracket(5)},
        // The quotes' bracket stays open across the address and the second quote closes it.
        DocumentCase{"AddressInAttribute",
                     {{{"<", Sym}, {"a", Plain}, {" ", Sym}, {"href", Plain}, {"=", Sym}, {"\"", Dq},
                       {"http://example.com/x?a=1", Url}, {"\"", Dq}, {">", Content}}},
                     inBracket(5)}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    KeyWords, ColourDocument,
    testing::Values(
        DocumentCase{"AnyCaseWholeWordAtWordStart",
                     {{{"Encoding", Kw}, {" ", Sym}, {"ENCODING", Kw}, {" ", Sym}, {"encoding", Kw},
                       {" ", Sym}, {"encodings", Plain}, {" ", Sym}, {"xencoding", Plain}}},
                     kNothingOpen},
        DocumentCase{"AfterSymbolAndUpToSemicolon",
                     {{{"a", Plain}, {"=", Sym}, {"val", Kw}, {"#", Sym}, {"VAL", Kw}, {";x", Plain}}},
                     kNothingOpen},
        // Key words cannot hold a space, and the markup key words are all symbol characters.
        DocumentCase{"NeverMatchingKeyWords",
                     {{{"xml", Plain}, {" ", Sym}, {"version", Plain}, {" ", Sym}, {"<?/", Sym},
                       {">", Content}}},
                     inBracket(5)},
        // A comma separates runs but is no symbol; a run always starts a word.
        DocumentCase{"CommaStartsAWordButIsPlain",
                     {{{"a", Plain}, {",", Plain}, {"val", Kw}, {",", Plain}, {"7", Num}}},
                     kNothingOpen}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Numbers, ColourDocument,
    testing::Values(
        DocumentCase{"ExponentsDotsAndSigns",
                     {{{"=", Sym}, {"1.5e-3", Num}, {" ", Sym}, {"1", Num}, {".2.3", Plain}, {" ", Sym},
                       {".5.6", Plain}, {" ", Sym}, {"-", Num}, {" ", Sym}, {"+", Num}, {" ", Sym},
                       {"12", Num}, {"abc", Plain}, {" ", Sym}, {"x1", Plain}, {"=", Sym}, {"7E2", Num}}},
                     kNothingOpen},
        // After a bracket closes no number may start in the same run; quotes
        // are separators, so a digit after a closing quote starts a run of its own.
        DocumentCase{"NotAfterClosedBracketInSameRun",
                     {{{"<", Sym}, {"a", Plain}, {">", Content}},
                      {{"x<", Content}, {"5", Plain}, {" ", Sym}, {"<", Sym}, {"val", Kw}, {" ", Sym},
                       {"'a'", Sq}, {"5", Num}}},
                     kNothingOpen},
        DocumentCase{"DashArrowWithoutComment", {{{"--", Num}, {">", Content}}}, inBracket(5)}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Comments, ColourDocument,
    testing::Values(
        DocumentCase{"LineCommentEndsWithItsLine",
                     {{{"a", Plain}, {" ", Sym}, {"// b --> <!-- c", Cmt}},
                      {{"<", Sym}, {"x", Plain}, {"//y", Cmt}},
                      {{"<", Sym}, {"x", Plain}, {">", Content}}},
                     inBracket(5)},
        DocumentCase{"SlashesInQuotesAndTextAreNoComment",
                     {{{"<", Sym}, {"a", Plain}, {" ", Sym}, {"b", Plain}, {"=", Sym}, {"\"//x\"", Dq},
                       {">", Content}},
                      {{"text // more<", Content}, {"/", Sym}, {"a", Plain}, {">", Content}}},
                     inBracket(5)},
        DocumentCase{"SlashesInsideMultiLineComment",
                     {{{"<!-- a // b", Cmt}},
                      {{"c -->", Cmt}, {" ", Sym}, {"d", Plain}}},
                     kNothingOpen},
        DocumentCase{"EmptyLinesPassTheState",
                     {{{"<!-- a", Cmt}}, {}, {}, {{"b -->", Cmt}}, {}},
                     kNothingOpen},
        DocumentCase{"EmptyLinePassesOpenBracket",
                     {{{"<", Sym}, {"a", Plain}, {">", Content}}, {}, {{"x<", Content}}},
                     kNothingOpen},
        // Opening and closing keep the word start, so the digit is a number.
        DocumentCase{"CommentOpenedAndClosedInOneRun", {{{"<!---->", Cmt}, {"5", Num}}}, kNothingOpen},
        // The character right after "-->" cannot open another comment.
        DocumentCase{"NoReopeningRightAfterClose",
                     {{{"<!-- a", Cmt}},
                      {{"-->", Cmt}, {"<", Sym}, {"!--", Plain}, {" ", Sym}, {"<!-- b", Cmt}}},
                     kInComment}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BracketsAndAddresses, ColourDocument,
    testing::Values(
        DocumentCase{"OpenQuoteRunsOnAcrossLines",
                     {{{"<", Sym}, {"a", Plain}, {" ", Sym}, {"b", Plain}, {"=", Sym}, {"\"x", Dq}},
                      {{"  y, 'z' <!-- // 5", Dq}},
                      {{"w\"", Dq}, {" ", Sym}, {"c", Plain}, {">", Content}}},
                     inBracket(5)},
        DocumentCase{"ApostropheInsideDoubleQuotes", {{{"\"it's\"", Dq}, {"=", Sym}}}, kNothingOpen},
        // A "-->" at the end of an address does not close the comment around it.
        DocumentCase{"AddressInsideComment",
                     {{{"<!-- see ", Cmt}, {"http://x.org/-->", Url}, {" still", Cmt}},
                      {{"-->", Cmt}}},
                     kNothingOpen},
        DocumentCase{"AddressInsideLineComment",
                     {{{"// see ", Cmt}, {"HTTPS://x.org", Url}, {" and ", Cmt}, {"ftp://y", Url}}},
                     kNothingOpen},
        // An address right after ">" is part of a run that starts with "<".
        DocumentCase{"AddressGluedToTagIsNoAddress",
                     {{{"<", Sym}, {"a", Plain}, {">http://x.org<", Content}, {"/", Sym}, {"a", Plain},
                       {">", Content}}},
                     inBracket(5)},
        // Case does not matter, and the "<" inside an address closes nothing.
        DocumentCase{"AddressSwallowsFollowingTag",
                     {{{"<", Sym}, {"p", Plain}, {">go to ", Content}, {"WWW.Example.com", Url},
                       {" or ", Content}, {"Mailto:me@x.org</p>", Url}}},
                     inBracket(5)},
        DocumentCase{"EveryAddressPrefix",
                     {{{"nntp://n", Url}, {" ", Sym}, {"https://h", Url}, {" ", Sym}, {"mailto:m", Url},
                       {" ", Sym}, {"ftp:", Plain}, {"/", Sym}, {"x", Plain}, {" ", Sym}, {"www", Plain}}},
                     kNothingOpen}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });
// clang-format on

// A set with its own key words: prepared in lower case and sorted, matched in
// any case, and a word listed by two key-word styles takes the earlier one.
TEST(LineColourer, KeyWordsMatchInListOrderAndAnyCase)
{
    TAdvXMLMemoStyler set = AdvXMLMemoStyler1();
    set.AllStyles[0].KeyWords = {"Zeta", "ALPHA", "encoding"};
    const LineColourer colourer(set);
    EXPECT_EQ(colourer.keyWords(0), (std::vector<std::string>{"alpha", "encoding", "zeta"}));
    EXPECT_EQ(colourer.keyWords(1), (std::vector<std::string>{"encoding", "val", "xml version"}));

    std::vector<Piece> pieces;
    colourer.colourLine("zeta=Encoding=val", ScanState{}, &pieces);
    EXPECT_EQ(pieces, (std::vector<Piece>{{0, 4, PieceKind::Keyword, 0},
                                          {4, 1, PieceKind::Symbol, 4},
                                          {5, 8, PieceKind::Keyword, 0},
                                          {13, 1, PieceKind::Symbol, 4},
                                          {14, 3, PieceKind::Keyword, 1}}));
}

TEST(LineColourer, RejectsStartStatesNoLineEndsIn)
{
    const LineColourer colourer(AdvXMLMemoStyler1());
    // clang-format off
    const ScanState bad[] = {
        {true, true, -1},   // line comments end with their line
        {false, false, 4},  // a symbol style is no bracket
        {false, false, 0},  // nor is a key-word style
        {false, false, 6},
        {false, false, -5},
        {true, false, 3},   // a comment inside a bracket
    };
    // clang-format on
    for (const ScanState& state : bad)
        EXPECT_THROW(colourer.colourLine("<a>", state, nullptr), std::invalid_argument);
}

TEST(LineColourer, RejectsUnusableStyleSets)
{
    TAdvXMLMemoStyler noCommentEnd = AdvXMLMemoStyler1();
    noCommentEnd.MultiCommentRight.clear();
    EXPECT_THROW(LineColourer{noCommentEnd}, std::invalid_argument);

    TAdvXMLMemoStyler tooMany = AdvXMLMemoStyler1();
    tooMany.AllStyles.resize(128);
    EXPECT_THROW(LineColourer{tooMany}, std::invalid_argument);
}

TEST(LineColourer, PieceNamingAMissingStyleIsAnError)
{
    const LineColourer colourer(AdvXMLMemoStyler1());
    EXPECT_THROW(colourer.pieceStyle(Piece{0, 1, PieceKind::Symbol, 6}, kClassicEditor), std::out_of_range);
    EXPECT_THROW(colourer.pieceStyle(Piece{0, 1, PieceKind::Bracket, -1}, kClassicEditor), std::out_of_range);
}

// Spans join pieces of different rules that look alike, and only those.
TEST(StyledSpans, JoinNeighboursThatLookAlike)
{
    const LineColourer colourer(AdvXMLMemoStyler1());
    std::vector<Piece> pieces;
    colourer.colourLine("=val'x'\"y\"", ScanState{}, &pieces);
    ASSERT_EQ(pieces.size(), 4u);  // symbol, key word, single-quoted, double-quoted
    const std::vector<StyledSpan> spans = styledSpans(pieces, colourer, kClassicEditor);
    EXPECT_EQ(spans, (std::vector<StyledSpan>{{0, 7, {0x0000FF, 0xFFFFFF, 0}}, {7, 3, {0x000000, 0xFFFFFF, fsBold}}}));
}

// A tab takes the colour a space would have in its place, so a document keeps
// the colours it had when its tabs became spaces: documents where a tab ends
// a run, starts a word, indents bracket content, or stands in a value, a
// comment or before an address.
struct TabDocument {
    const char* name;
    std::vector<std::string> lines;
};

TEST(LineColourer, ATabColoursAsASpaceInItsPlace)
{
    const TabDocument documents[] = {
        {"declaration", {"<?xml\tversion=\"1.0\"\tencoding=\"UTF-8\"?>"}},
        {"indented content", {"<catalog>", "\t<item\tid=\"7\"\tval='x'>Text\t1</item>", "\t\t<a/>"}},
        {"tab inside a value", {"<a b=\"x\ty\"\tc='\t'/>"}},
        {"key word and number after a tab", {"<a\tencoding\t-3\t1.5e-3/>"}},
        {"address after a tab", {"<a>\thttp://x.org/\tmore", "<b\thref=\"\twww.x.org\"/>"}},
        {"comments", {"\t<!--\tnote", "\tdata\t-->\t<r/>", "\t//\tline\tcomment", "\t-->"}},
        {"only tabs", {"\t", "\t\t \t", ""}},
    };
    for (const TAdvXMLMemoStyler* set : {&AdvXMLMemoStyler1(), &AdvXMLMemoStyler2()}) {
        const LineColourer colourer(*set);
        for (const TabDocument& document : documents) {
            ScanState withTabs;
            ScanState withSpaces;
            for (const std::string& line : document.lines) {
                std::string spaced = line;
                std::replace(spaced.begin(), spaced.end(), '\t', ' ');
                std::vector<Piece> tabPieces;
                std::vector<Piece> spacePieces;
                withTabs = colourer.colourLine(line, withTabs, &tabPieces);
                withSpaces = colourer.colourLine(spaced, withSpaces, &spacePieces);
                EXPECT_EQ(tabPieces, spacePieces) << document.name << ": " << spaced;
                EXPECT_EQ(withTabs, withSpaces) << document.name << ": " << spaced;
            }
        }
    }
}

}  // namespace
}  // namespace quillon
