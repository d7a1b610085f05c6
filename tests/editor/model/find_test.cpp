// Find in the editor text: the line walk, the searched part of a line, case,
// whole words, and the block scanner checked against a plain loop.
#include "editor/model/find.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <utility>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

// One call of findText and the range it should give. The lines are views, so a case has to point
// at text that outlives the run; the string literals in kCases do. The name labels a failure and
// also becomes part of the test's own name, so it must be unique among the cases.
struct FindCase {
    const char* name;
    std::vector<std::string_view> lines;
    TextPos caret;
    TextRange selection;
    std::string text;
    FindOptions options;
    // Columns count bytes, and the end is the byte after the hit. No value means that nothing may
    // be found.
    std::optional<TextRange> expected;
};

// The values stand in the order down, whole word, match case, character set. kDown takes every
// default, and the cases using it expect a downward search that ignores case and folds UTF-8
// characters, so a changed default shows up as failing cases here.
constexpr FindOptions kDown{};
constexpr FindOptions kUp{false, false, false};
constexpr FindOptions kDownCase{true, false, true};
constexpr FindOptions kDownWord{true, true, false};
constexpr FindOptions kUpWord{false, true, false};
constexpr FindOptions kUpUtf8{false, false, false, CharSet::Utf8};
constexpr FindOptions kDown1252{true, false, false, CharSet::Windows1252};
constexpr FindOptions kDownCase1252{true, false, true, CharSet::Windows1252};

// A range within one line, from the first byte up to but not including `to`. The ten bytes of
// "Ångström" after "x " are at(0, 2, 12), because Å and ö take two bytes each.
TextRange at(int line, int from, int to)
{
    return {{line, from}, {line, to}};
}

// An empty selection. Cases often place it on another line than the caret, where it does not limit
// the search, so the caret's line is searched whole.
TextRange collapsed(int line, int column)
{
    return {{line, column}, {line, column}};
}

// Empty by its default constructor. It stands above kCases because the table copies it while being
// initialised, and variables of one source file are initialised in the order they are written.
const std::optional<TextRange> kNothing;

// Turns a result into text, so that one string comparison covers both a hit and no hit, and a
// failure prints readable positions: at(0, 3, 5) becomes "(0,3)-(0,5)". Every field of the range
// goes into the text, so two different ranges never compare as equal.
std::string describe(const std::optional<TextRange>& range)
{
    if (!range)
        return "nothing";
    return "(" + std::to_string(range->start.line) + "," + std::to_string(range->start.column) + ")-(" +
           std::to_string(range->end.line) + "," + std::to_string(range->end.column) + ")";
}

// clang-format off
const FindCase kCases[] = {
    // Stepping through a line: each hit's selection end is where the next find starts.
    {"first of two", {"ab ab", "ab"}, {0, 0}, collapsed(0, 0), "ab", kDown, at(0, 0, 2)},
    {"second of two", {"ab ab", "ab"}, {0, 0}, at(0, 0, 2), "ab", kDown, at(0, 3, 5)},
    {"then the next line", {"ab ab", "x", "ab"}, {0, 3}, at(0, 3, 5), "ab", kDown, at(2, 0, 2)},
    {"never wraps to the top", {"ab", "x"}, {1, 0}, collapsed(1, 0), "ab", kDown, kNothing},
    {"last hit, nothing after it", {"ab ab"}, {0, 3}, at(0, 3, 5), "ab", kDown, kNothing},

    // The selection limits only the line that holds both of its ends.
    {"caret line searched whole after Search", {"zz", "ab cd"}, {1, 4}, collapsed(0, 0), "ab", kDown, at(1, 0, 2)},
    {"after not found: the hit's line from its start", {"x", "ab", "y"}, {1, 0}, collapsed(0, 0), "ab", kDown,
     at(1, 0, 2)},
    {"selection over two lines limits neither", {"ab", "ab"}, {0, 0}, {{0, 0}, {1, 2}}, "ab", kDown, at(0, 0, 2)},
    {"selection end in the trailing blanks: next line", {"ab   ", "cab"}, {0, 3}, collapsed(0, 3), "ab", kDown,
     at(1, 1, 3)},
    {"selection end past the line: next line", {"ab", "ab"}, {0, 9}, collapsed(0, 9), "ab", kDown, at(1, 0, 2)},

    // Up: the last occurrence before the selection start, then the lines above.
    {"up: last before the hit", {"ab ab ab"}, {0, 6}, at(0, 6, 8), "ab", kUp, at(0, 3, 5)},
    {"up: then the line above", {"ab x", "ab ab"}, {1, 0}, at(1, 0, 2), "ab", kUp, at(0, 0, 2)},
    {"up: nothing above the first line", {"ab", "x"}, {0, 0}, at(0, 0, 2), "ab", kUp, kNothing},
    {"up: occurrences overlap", {"aaaa", "x"}, {1, 0}, collapsed(1, 0), "aa", kUp, at(0, 2, 4)},
    {"up: the collapsed selection at the top hides line 0", {"ab", "x"}, {0, 1}, collapsed(0, 0), "ab", kUp,
     kNothing},
    {"up: part cut at the selection start", {"abab"}, {0, 3}, at(0, 3, 4), "ab", kUp, at(0, 0, 2)},

    // Trailing blanks (spaces and control characters) are never searched.
    {"trailing spaces", {"ab  "}, {0, 0}, collapsed(0, 0), " ", kDown, kNothing},
    {"a space inside the line", {"a b  "}, {0, 0}, collapsed(0, 0), " ", kDown, at(0, 1, 2)},
    {"trailing control characters", {"ab\x01\x02"}, {0, 0}, collapsed(0, 0), "b\x01", kDown, kNothing},
    {"a line of blanks", {"  \x1f ", "x"}, {0, 0}, collapsed(0, 0), " ", kDown, kNothing},

    // Case in ASCII: A-Z fold, other bytes only match themselves.
    {"ABC finds abc", {"xabc"}, {0, 0}, collapsed(0, 0), "ABC", kDown, at(0, 1, 4)},
    {"abc finds ABC", {"xABC"}, {0, 0}, collapsed(0, 0), "abc", kDown, at(0, 1, 4)},
    {"match case: ABC misses abc", {"xabc"}, {0, 0}, collapsed(0, 0), "ABC", kDownCase, kNothing},
    {"match case: exact bytes", {"abc ABC"}, {0, 0}, collapsed(0, 0), "ABC", kDownCase, at(0, 4, 7)},
    {"accented letters match only themselves", {"\xe9t\xe9"}, {0, 0}, collapsed(0, 0), "\xc9T\xc9", kDown,
     kNothing},
    {"[ is not { (they differ in the case bit)", {"{x}"}, {0, 0}, collapsed(0, 0), "[X]", kDown, kNothing},
    {"@ is not `", {"`"}, {0, 0}, collapsed(0, 0), "@", kDown, kNothing},

    // Case in a UTF-8 document: characters fold by Unicode's simple case
    // folding, the same in both directions; an occurrence may take another
    // number of bytes than the search text.
    {"\u00E5ngstr\u00F6m finds \u00C5ngstr\u00F6m", {"x \u00C5ngstr\u00F6m"}, {0, 0}, collapsed(0, 0),
     "\u00E5ngstr\u00F6m", kDown, at(0, 2, 12)},
    {"J\u00DCRGEN finds J\u00FCrgen", {"J\u00FCrgen"}, {0, 0}, collapsed(0, 0), "J\u00DCRGEN", kDown, at(0, 0, 7)},
    {"j\u00FCrgen finds J\u00DCRGEN", {"J\u00DCRGEN"}, {0, 0}, collapsed(0, 0), "j\u00FCrgen", kDown, at(0, 0, 7)},
    {"final sigma and capital sigma", {"\u039F\u0394\u039F\u03A3"}, {0, 0}, collapsed(0, 0), "\u03BF\u03B4\u03BF\u03C2",
     kDown, at(0, 0, 8)},
    {"Cyrillic", {"x \u041C\u041E\u0421\u041A\u0412\u0410"}, {0, 0}, collapsed(0, 0),
     "\u043C\u043E\u0441\u043A\u0432\u0430", kDown, at(0, 2, 14)},
    {"k finds the kelvin sign", {"a\u212A"}, {0, 0}, collapsed(0, 0), "K", kDown, at(0, 1, 4)},
    {"the angstrom sign finds \u00E5", {"x\u00E5"}, {0, 0}, collapsed(0, 0), "\u212B", kDown, at(0, 1, 3)},
    {"up: the last folded occurrence", {"\u00C5 \u00E5 \u00C5x", "y"}, {1, 0}, collapsed(1, 0), "\u00E5", kUpUtf8, at(0, 6, 8)},
    {"ASCII search text in a line beyond ASCII", {"\u00E9t\u00E9 ABC"}, {0, 0}, collapsed(0, 0), "abc", kDown,
     at(0, 6, 9)},
    {"match case: \u00E5 misses \u00C5", {"\u00C5"}, {0, 0}, collapsed(0, 0), "\u00E5", kDownCase, kNothing},
    {"folding is one to one: \u00DF is not ss", {"SS"}, {0, 0}, collapsed(0, 0), "\u00DF", kDown, kNothing},
    {"whole word folds too", {"x\u00C5ngstr\u00F6m \u00C5NGSTR\u00D6M"}, {0, 0}, collapsed(0, 0),
     "\u00E5ngstr\u00F6m", kDownWord, kNothing},
    {"whole word folded hit", {"x \u00C5NGSTR\u00D6M y"}, {0, 0}, collapsed(0, 0), "\u00E5ngstr\u00F6m", kDownWord,
     at(0, 2, 12)},
    {"a stray byte matches only itself", {"\xC3 \xC3("}, {0, 0}, collapsed(0, 0), "\xC3(", kDown, at(0, 2, 4)},

    // Case in a Windows-1252 document: the code page's letters.
    {"1252: \xC9T\xC9 finds \xE9t\xE9", {"\xe9t\xe9"}, {0, 0}, collapsed(0, 0), "\xC9T\xC9", kDown1252, at(0, 0, 3)},
    {"1252: S caron and Y diaeresis", {"x\x9a\xff"}, {0, 0}, collapsed(0, 0), "\x8a\x9f", kDown1252, at(0, 1, 3)},
    {"1252: match case keeps the bytes", {"\xe9"}, {0, 0}, collapsed(0, 0), "\xC9", kDownCase1252, kNothing},
    {"1252: the multiplication sign has no case", {"\xf7"}, {0, 0}, collapsed(0, 0), "\xD7", kDown1252, kNothing},

    // Whole word: only the one occurrence the direction picks is tried.
    {"whole word: xab ab has no hit", {"xab ab"}, {0, 0}, collapsed(0, 0), "ab", kDownWord, kNothing},
    {"whole word: goes on to the next line", {"xab ab", "c ab d"}, {0, 0}, collapsed(0, 0), "ab", kDownWord,
     at(1, 2, 4)},
    {"whole word: only spaces separate", {"ab, ab"}, {0, 0}, collapsed(0, 0), "ab", kDownWord, kNothing},
    {"whole word: the part's start counts", {"xab ab"}, {0, 1}, collapsed(0, 1), "ab", kDownWord, at(0, 1, 3)},
    {"whole word: the part's end counts (up)", {"abx"}, {0, 2}, collapsed(0, 2), "ab", kUpWord, at(0, 0, 2)},
    {"whole word: before trailing blanks", {"x ab   "}, {0, 0}, collapsed(0, 0), "ab", kDownWord, at(0, 2, 4)},
    {"whole word up: last occurrence fails", {"ab abx"}, {0, 0}, collapsed(1, 0), "ab", kUpWord, kNothing},

    // Tabs: one character each, a blank between words, never found at a line's end.
    {"whole word: tabs separate", {"x\tab\ty"}, {0, 0}, collapsed(0, 0), "ab", kDownWord, at(0, 2, 4)},
    {"whole word up: a tab before it", {"ab\tab"}, {0, 6}, collapsed(0, 6), "ab", kUpWord, at(0, 3, 5)},
    {"a hit after tabs selects its own bytes", {"\t\t<a b='1'/>"}, {0, 0}, collapsed(0, 0), "b=", kDown,
     at(0, 5, 7)},
    {"a tab inside the search text", {"a \tb", "a\tb"}, {0, 0}, collapsed(0, 0), "a\tb", kDown, at(1, 0, 3)},
    {"trailing tabs", {"ab\t \t"}, {0, 0}, collapsed(0, 0), "\t", kDown, kNothing},

    // Limits.
    {"empty search text", {"ab"}, {0, 0}, collapsed(0, 0), "", kDown, kNothing},
    {"caret line outside the text", {"ab"}, {3, 0}, collapsed(3, 0), "ab", kUp, kNothing},
    {"no lines", {}, {0, 0}, collapsed(0, 0), "ab", kDown, kNothing},
    {"text longer than the line", {"ab"}, {0, 0}, collapsed(0, 0), "abc", kDown, kNothing},
    {"long line, hit near its end",
     {"0123456789012345678901234567890123456789 needle 01"}, {0, 0}, collapsed(0, 0), "NEEDLE", kDown,
     at(0, 41, 47)},
    {"long line up, hit near its start",
     {"x needle 012345678901234567890123456789012345678901234567890123456789"}, {0, 0}, collapsed(1, 0), "needle",
     kUp, at(0, 2, 8)},
};
// clang-format on

class FindCases : public testing::TestWithParam<FindCase> {};

// Runs once for each entry of kCases. The case's name is added to the message because the test's
// own name has lost its punctuation.
TEST_P(FindCases, FindsTheExpectedRange)
{
    const FindCase& c = GetParam();
    const LineList lines = LineList::fromLines(c.lines);
    const std::optional<TextRange> found = findText(lines, c.caret, c.selection, c.text, c.options);
    EXPECT_EQ(describe(found), describe(c.expected)) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Find, FindCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and stops on duplicates. "up: last before the hit"
                             // becomes "up__last_before_the_hit", so two case names that differ
                             // only in punctuation would clash.
                             std::string name;
                             // The cast in this loop is needed because isalnum is undefined for
                             // negative values other than EOF, and the bytes of names such as
                             // those with Å are negative where char is signed.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
// clang-format on

// A plain loop over every start position, for comparison with the scanner.
std::optional<std::size_t> referenceOccurrence(std::string_view part, std::string_view text, bool down, bool matchCase)
{
    // Folds A to Z only, by adding 32: 'B' (66) becomes 'b' (98), while '[' (91) stays apart from
    // '{' (123). This is enough for the lines compared below, whose bytes beyond ASCII never form
    // a whole UTF-8 character and so match only themselves.
    auto fold = [matchCase](char c) { return !matchCase && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    std::optional<std::size_t> found;
    // The sum is compared, not a difference of the two sizes, because unsigned subtraction would
    // wrap when the text is longer than the part. In that case the loop does not run and nothing
    // is found.
    for (std::size_t at = 0; at + text.size() <= part.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = fold(part[at + i]) == fold(text[i]);
        if (same) {
            // Going down stops at the first hit; going up lets later hits overwrite earlier ones,
            // so the last start remains, overlaps included. For "aa" in "aaaa", down gives 0 and
            // up gives 2.
            found = at;
            if (down)
                break;
        }
    }
    return found;
}

// Lines of every length around the scanner's 16-byte blocks, from a small
// alphabet whose letters differ from their neighbours only in the case bit.
TEST(FindScanner, AgreesWithAPlainLoop)
{
    // The fixed seed and the plain remainder, in place of a library distribution, give the same
    // lines in every run and with every standard library, so a failure can be repeated.
    std::mt19937 random(20240611);
    // No blanks or control characters belong in here: findText does not search those at a line's
    // end, but the plain loop does, and the two would disagree.
    const std::string alphabet = "aAbB[{@`\xe9\xc9";
    auto pick = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i)
            s += alphabet[random() % alphabet.size()];
        return s;
    };
    // Counts the rounds with a hit. Without a lower bound at the end, the test could pass with
    // both sides finding nothing in nearly every round.
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        // Lengths run from 0 to 69, so lines range from empty through less than one block to four
        // full blocks and five bytes over. The search text has 1 to 4 bytes and is never empty.
        const std::string line = pick(random() % 70);
        const std::string text = pick(1 + random() % 4);
        const bool down = random() % 2;
        const bool matchCase = random() % 2;
        const LineList lines = LineList::fromLines({line});
        // A selection on another line, so the whole line is searched.
        const std::optional<TextRange> found = findText(lines, {0, 0}, collapsed(5, 0), text, {down, false, matchCase});
        const std::optional<std::size_t> expected = referenceOccurrence(line, text, down, matchCase);
        // Checked before the values are read: a missed hit and a false hit both end the test here,
        // so `found` holds a value whenever `expected` does.
        ASSERT_EQ(found.has_value(), expected.has_value()) << line << " / " << text << " down " << down;
        if (expected) {
            ASSERT_EQ(found->start.column, static_cast<int>(*expected)) << line << " / " << text;
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);  // the alphabet is small enough for plenty of hits
}

// Lines of characters with several case forms of different lengths, and
// stray bytes, searched without match case in a UTF-8 document, against a
// plain loop over the characters with a folding of their own.
TEST(FindFolded, AgreesWithAPlainLoopOverCharacters)
{
    // One character or stray byte, with a tag shared by all its case forms: å, Å and the angstrom
    // sign all carry 'o'. No piece ends in an unfinished sequence, so joining pieces never makes a
    // character that is not in the table. A new piece must keep to that.
    struct Piece {
        std::string_view bytes;
        char folded;  // what the piece folds to; strays to themselves
    };
    // clang-format off
    const Piece pieces[] = {
        {"a", 'a'}, {"A", 'a'}, {"\u00E5", 'o'}, {"\u00C5", 'o'}, {"\u212B", 'o'}, {"k", 'k'},
        {"K", 'k'}, {"\u212A", 'k'}, {"\u00DF", 's'}, {"\xFF", '1'}, {"\x80", '2'}, {"x", 'x'},
    };
    // clang-format on
    std::mt19937 random(20240612);
    // A piece's place in the built string, in bytes. Offset and length are both kept because forms
    // of one letter differ in size: k takes one byte, the kelvin sign three.
    struct Placed {
        std::size_t at;
        std::size_t length;
        char folded;
    };
    auto make = [&](std::size_t count, std::vector<Placed>* placed) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            const Piece& piece = pieces[random() % std::size(pieces)];
            // Recorded before the bytes are appended, while the string's size is still the offset
            // at which the piece will start.
            if (placed)
                placed->push_back({bytes.size(), piece.bytes.size(), piece.folded});
            bytes += piece.bytes;
        }
        return bytes;
    };
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<Placed> lineChars;
        std::vector<Placed> textChars;
        const std::string line = make(random() % 24, &lineChars);
        const std::string text = make(1 + random() % 3, &textChars);
        const bool down = random() % 2;
        std::optional<std::pair<std::size_t, std::size_t>> expected;
        // Steps over characters, not bytes, so a hit can never start inside one. The text has at
        // least one character, which keeps the index of its last character below from wrapping.
        for (std::size_t start = 0; start + textChars.size() <= lineChars.size(); ++start) {
            bool same = true;
            for (std::size_t i = 0; i < textChars.size() && same; ++i)
                same = lineChars[start + i].folded == textChars[i].folded;
            if (!same)
                continue;
            const Placed& last = lineChars[start + textChars.size() - 1];
            // The length comes from the line's characters, not from the search text. Searching "k"
            // in "a" followed by the kelvin sign expects offset 1 and length 3, though the search
            // text has one byte.
            expected = {lineChars[start].at, last.at + last.length - lineChars[start].at};
            if (down)
                break;
        }
        const LineList lines = LineList::fromLines({line});
        const std::optional<TextRange> found =
            findText(lines, {0, 0}, collapsed(5, 0), text, {down, false, false, CharSet::Utf8});
        ASSERT_EQ(found.has_value(), expected.has_value()) << line << " / " << text << " down " << down;
        if (expected) {
            ASSERT_EQ(found->start.column, static_cast<int>(expected->first)) << line << " / " << text;
            // The end is checked as well as the start, since a search that assumed the hit to be
            // as long as the text would still get the start right.
            ASSERT_EQ(found->end.column - found->start.column, static_cast<int>(expected->second))
                << line << " / " << text;
            ++compared;
        }
    }
    // As in the scanner's test, makes sure that enough rounds compared a real hit.
    EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace quillon
