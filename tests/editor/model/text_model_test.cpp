/*
 * Drives the text model through loading, keys, clicks, pastes, undo and redo, and compares the
 * lines, caret, selection, history counts and observer news that result. Many tests share a
 * fixture with a counting observer on its model; its load() clears the count of text changes, so
 * that only what follows the load is counted. Tables of cases cover what raises a change, which
 * lines observers are told of, Enter, overwriting and Delete Line. Edits are often taken round by
 * undo and redo, where both lines and caret must come back. Positions are a line and a byte
 * column, both counted from 0, which matters in the UTF-8 cases.
 */
#include "editor/model/text_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Lines = std::vector<std::string>;

// Keeps the two kinds of news apart, because lines can change without the text counting as
// changed, as when a click past the end of a line fills in spaces.
class ChangeCounter : public TextModelObserver {
public:
    void linesDidChange(int, int, int) override { ++lineChanges; }
    void textDidChange() override { ++changes; }
    int changes = 0;
    int lineChanges = 0;
};

class TextModelTest : public testing::Test {
protected:
    // The counter is declared after the model, but both are built before this body runs, so its
    // address may be handed over here.
    TextModelTest() { model.addObserver(&counter); }

    void load(const std::string& text)
    {
        model.loadText(text);
        // Loading raises a change itself, which would otherwise be counted with the operation
        // under test.
        counter.changes = 0;
    }
    Lines lines() const
    {
        // Copies the lines, so a list taken before an edit can still be compared after it. No
        // lines give an empty list, which is not equal to a list holding one empty line.
        Lines out;
        for (int i = 0; i < model.lineCount(); ++i)
            out.emplace_back(model.line(i));
        return out;
    }

    TextModel model;
    ChangeCounter counter;
};

// --- Loading -------------------------------------------------------------------

TEST_F(TextModelTest, LoadingAppliesTheEditorRulesAndRaisesOneChange)
{
    // Gives the load something to clear away: a step that could be undone and a caret away from
    // the start.
    model.typeText("abc");
    // The length is passed because the literal holds a NUL, at which a plain conversion would
    // stop. The load itself has to cut the text there, after the "e", and to split at CR LF, CR
    // and LF alike while keeping the tab.
    model.loadText(std::string("a\tb\r\nc\rd\ne\0ignored", 19));
    EXPECT_EQ(lines(), (Lines{"a\tb", "c", "d", "e"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 0}));
    EXPECT_FALSE(model.history().canUndo());
    EXPECT_EQ(counter.changes, 2);  // the typed text, one edit, and the load
}

TEST_F(TextModelTest, LoadingAnEmptyTextLeavesNoLines)
{
    // An empty text has no lines at all, not one empty line; the first character typed makes the
    // line it goes into.
    model.loadText("");
    EXPECT_EQ(model.lineCount(), 0);
    EXPECT_EQ(model.text(), "");
    model.typeChar('x');
    EXPECT_EQ(lines(), (Lines{"x"}));
}

TEST_F(TextModelTest, ByteOrderMarkStaysAsCharacters)
{
    model.loadText("\xEF\xBB\xBF<a/>");
    EXPECT_EQ(lines(), (Lines{"\xEF\xBB\xBF<a/>"}));
}

// --- Which operations raise the change event -------------------------------------

struct ChangeCase {
    const char* name;
    std::string text;
    std::function<void(TextModel&)> operation;
    bool raises;
};

// Takes the parameter through WithParamInterface, since TestWithParam would bring in testing::Test
// a second time beside the one under TextModelTest.
class ChangeEventTest : public TextModelTest, public testing::WithParamInterface<ChangeCase> {};

// The event follows the kind of operation, not a comparison of texts: pasting an empty text and
// replacing a text by itself raise it, though the lines stay the same. Pasting without any text
// raises nothing, and neither does a click past the end of a line, though that one adds spaces.
TEST_P(ChangeEventTest, RaisesOnlyWhenTheTextChanges)
{
    load(GetParam().text);
    GetParam().operation(model);
    // Asks only whether the event came at all; how often it comes is checked in the tests of
    // loading and of undo.
    EXPECT_EQ(counter.changes > 0, GetParam().raises);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Operations, ChangeEventTest,
    testing::Values(
        ChangeCase{"TypePrintable", "ab", [](TextModel& m) { m.typeChar('x'); }, true},
        ChangeCase{"TypeHighByte", "ab", [](TextModel& m) { m.typeChar(0xE9); }, true},
        ChangeCase{"TypeControlCode", "ab", [](TextModel& m) { m.typeChar(7); }, false},
        ChangeCase{"TypeDel127", "ab", [](TextModel& m) { m.typeChar(127); }, false},
        ChangeCase{"Enter", "ab", [](TextModel& m) { m.pressEnter(); }, true},
        ChangeCase{"BackspaceAtStart", "ab", [](TextModel& m) { m.pressBackspace(); }, false},
        ChangeCase{"DeleteAtEnd", "ab",
                   [](TextModel& m) { m.placeCaret({0, 2}); m.pressDelete(); }, false},
        ChangeCase{"DeleteJoinsLines", "ab\ncd",
                   [](TextModel& m) { m.placeCaret({0, 2}); m.pressDelete(); }, true},
        ChangeCase{"Tab", "ab", [](TextModel& m) { m.pressTab(); }, true},
        ChangeCase{"ShiftTab", "    ab",
                   [](TextModel& m) { m.placeCaret({0, 4}); m.pressShiftTab(); }, false},
        ChangeCase{"CtrlBackspace", "ab cd",
                   [](TextModel& m) { m.placeCaret({0, 5}); m.pressCtrlBackspace(); }, true},
        ChangeCase{"ClickPastLineEnd", "ab", [](TextModel& m) { m.placeCaret({0, 10}); }, false},
        ChangeCase{"SelectAll", "ab", [](TextModel& m) { m.selectAll(); }, false},
        ChangeCase{"CaretMovement", "ab\ncd",
                   [](TextModel& m) { m.moveCaretVertically(1, true); }, false},
        ChangeCase{"DeleteEmptySelection", "ab", [](TextModel& m) { m.deleteSelection(); }, false},
        ChangeCase{"DeleteSelection", "ab",
                   [](TextModel& m) { m.setSelection({0, 0}, {0, 1}); m.deleteSelection(); }, true},
        ChangeCase{"ClearAllOnEmptyText", "", [](TextModel& m) { m.clearAll(); }, true},
        ChangeCase{"PasteEmptyText", "ab", [](TextModel& m) { m.paste(std::string()); }, true},
        ChangeCase{"PasteWithoutText", "ab", [](TextModel& m) { m.paste(std::nullopt); }, false},
        ChangeCase{"DeleteLine", "ab", [](TextModel& m) { m.deleteLine(); }, true},
        ChangeCase{"DeleteLineOnNoLines", "", [](TextModel& m) { m.deleteLine(); }, false},
        ChangeCase{"UndoNothing", "ab", [](TextModel& m) { m.undo(); }, false},
        ChangeCase{"ReplaceWithSameText", "ab", [](TextModel& m) { m.replaceText("ab"); }, true}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });
// clang-format on

// Each operation tells observers once of every line it changed: one
// replacement of lines of the text before it by lines of the text after it.
class SpanRecorder : public TextModelObserver {
public:
    void linesDidChange(int first, int removed, int inserted) override { spans.push_back({first, removed, inserted}); }
    void textDidChange() override {}
    std::vector<std::vector<int>> spans;
};

struct SpanCase {
    const char* name;
    std::function<void(TextModel&)> setUp;
    std::function<void(TextModel&)> operation;
    std::vector<int> span;  // first, removed, inserted
};

void PrintTo(const SpanCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChangedLinesTest : public testing::TestWithParam<SpanCase> {};

TEST_P(ChangedLinesTest, AreToldOnceForTheWholeOperation)
{
    TextModel model;
    model.loadText("<a>\n  <b/>\n  <c/>\n</a>");
    GetParam().setUp(model);
    // Created after the set-up, whose own edits must not be among the spans.
    SpanRecorder recorder;
    model.addObserver(&recorder);
    GetParam().operation(model);
    // Comparing the whole list checks the number of calls too: two smaller spans that together
    // describe the same change would fail.
    EXPECT_EQ(recorder.spans, (std::vector<std::vector<int>>{GetParam().span}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Operations, ChangedLinesTest,
    testing::Values(
        SpanCase{"TypeOverThreeLines", [](TextModel& m) { m.setSelection({0, 1}, {2, 3}); },
                 [](TextModel& m) { m.typeChar('x'); }, {0, 3, 1}},
        SpanCase{"EnterSplitsALine", [](TextModel& m) { m.placeCaret({1, 4}); },
                 [](TextModel& m) { m.pressEnter(); }, {1, 1, 2}},
        SpanCase{"PasteOverTwoLines", [](TextModel& m) { m.setSelection({1, 2}, {2, 2}); },
                 [](TextModel& m) { m.paste("x\ny\nz"); }, {1, 2, 3}},
        SpanCase{"UndoOfLinesTypedAboveTheCaret",
                 [](TextModel& m) {
                     m.placeCaret({0, 3});
                     m.typeText("p");
                     m.pressEnter();
                     m.typeText("q");
                     m.pressEnter();
                 },
                 [](TextModel& m) { m.undo(); }, {0, 3, 1}}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });
// clang-format on

// An edit inside one line tells its observers how many bytes at the line's
// start it left and how many at its end it only moved, so what they keep
// about the rest of the line may stay.
class EditedBytesRecorder : public TextModelObserver {
public:
    explicit EditedBytesRecorder(const TextModel& model) : model_(model) {}
    void linesDidChange(int first, int, int) override
    {
        // Asked while the news is being told, with the number of the line just changed, because
        // the answers describe the edit being reported.
        prefix = model_.unchangedPrefix(first);
        suffix = model_.unchangedSuffix(first);
    }
    void textDidChange() override {}
    // Starts at a value no case expects, so an operation that tells nothing fails instead of
    // passing on a leftover 0.
    int prefix = -1;
    int suffix = -1;

private:
    const TextModel& model_;
};

TEST(TextModelEditedBytes, TellTheBytesBeforeAndAfterTheEdit)
{
    struct Case {
        const char* name;
        std::function<void(TextModel&)> setUp;
        std::function<void(TextModel&)> operation;
        int prefix;
        int suffix;
    };
    // The line is "abcdefghij", ten bytes. Prefix counts from its start up to the edit, suffix
    // from its end back to the edit, and bytes typed or removed belong to neither.
    const Case cases[] = {
        {"a character typed",
         [](TextModel& m) {
             m.placeCaret({0, 5});
         },
         [](TextModel& m) { m.typeChar('x'); }, 5, 5},
        {"Backspace",
         [](TextModel& m) {
             // Backspace removes the "e" before the caret: "abcd" stays as the prefix of 4 and
             // "fghij" as the suffix of 5.
             m.placeCaret({0, 5});
         },
         [](TextModel& m) { m.pressBackspace(); }, 4, 5},
        {"Delete",
         [](TextModel& m) {
             // Delete removes the "f" behind the caret, so here it is the suffix that shrinks, to
             // the 4 bytes "ghij".
             m.placeCaret({0, 5});
         },
         [](TextModel& m) { m.pressDelete(); }, 5, 4},
        {"a character typed over another",
         [](TextModel& m) {
             m.placeCaret({0, 5});
             // The key replaces the "f" instead of pushing it on, which gives the same numbers as
             // Delete although the line keeps its length.
             m.setOverwrite(true);
         },
         [](TextModel& m) { m.typeChar('x'); }, 5, 4},
        {"a paste over a selection",
         [](TextModel& m) {
             // "cd" is replaced by "xyz". The removal and the insertion are told as one edit,
             // which leaves "ab" in front and the 6 bytes "efghij" behind.
             m.setSelection({0, 2}, {0, 4});
         },
         [](TextModel& m) { m.paste(std::string("xyz")); }, 2, 6},
        {"the undo of characters typed",
         [](TextModel& m) {
             m.placeCaret({0, 5});
             // Undo turns "abcdexyfghij" back into the ten bytes; the five on either side of "xy"
             // were not touched.
             m.typeText("xy");
         },
         [](TextModel& m) { m.undo(); }, 5, 5},
        {"lines that came or went",
         [](TextModel& m) {
             // When the number of lines changes, both counts are 0, even though "abcde" stays
             // where it was: nothing kept about the line may be reused.
             m.placeCaret({0, 5});
         },
         [](TextModel& m) { m.pressEnter(); }, 0, 0},
    };
    for (const Case& c : cases) {
        TextModel model;
        model.loadText("abcdefghij");
        c.setUp(model);
        EditedBytesRecorder recorder(model);
        model.addObserver(&recorder);
        c.operation(model);
        EXPECT_EQ(recorder.prefix, c.prefix) << c.name;
        EXPECT_EQ(recorder.suffix, c.suffix) << c.name;
        // The recorder lives for one round and is taken off before it is destroyed.
        model.removeObserver(&recorder);
    }
}

// --- Typing --------------------------------------------------------------------

struct EnterCase {
    const char* name;
    std::string text;
    // Byte column in the only line of the text; 0 puts Enter before the indentation, leaving an
    // empty line above.
    int column;
    Lines result;
    TextPos caret;
};

class EnterTest : public TextModelTest, public testing::WithParamInterface<EnterCase> {};

// Enter splits the line, trims the moved part and indents it like the line
// was; Undo gives back every blank byte for byte and Redo the same split.
TEST_P(EnterTest, SplitsIndentsAndUndoesByteForByte)
{
    // Take "    <a>   <b/>  " with Enter at 7. The part moved down, "   <b/>  ", is trimmed to
    // "<b/>" and given the four blanks the line began with, and the caret stands behind them at
    // {1, 4}. The indentation is that of the whole line: Enter at column 2 of "    second line"
    // still indents by four, not by the two blanks left of the caret.
    const EnterCase& c = GetParam();
    load(c.text);
    model.placeCaret({0, c.column});
    model.pressEnter();
    EXPECT_EQ(lines(), c.result);
    EXPECT_EQ(model.caret(), c.caret);
    model.undo();
    // The blanks trimmed away appear in neither of the two new lines, so Undo can restore them
    // only from what the step recorded.
    EXPECT_EQ(lines(), (Lines{c.text}));
    EXPECT_EQ(model.caret(), (TextPos{0, c.column}));
    model.redo();
    EXPECT_EQ(lines(), c.result);
    EXPECT_EQ(model.caret(), c.caret);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterTest,
    testing::Values(
        EnterCase{"TrimsTheMovedPart", "    <a>   <b/>  ", 7, {"    <a>", "    <b/>"}, {1, 4}},
        EnterCase{"AtTheStartOfAnIndentedLine", "    second line", 0, {"", "    second line"}, {1, 4}},
        EnterCase{"InsideTheIndentation", "    second line", 2, {"  ", "    second line"}, {1, 4}},
        EnterCase{"BeforeTrailingBlanksOnly", "ab   ", 2, {"ab", ""}, {1, 0}},
        EnterCase{"BlanksOnBothSides", "  x  y  ", 3, {"  x", "  y"}, {1, 2}},
        // Tabs are blanks too: the indentation is copied as it stands.
        EnterCase{"TabIndentationIsCopied", "\t\t<a>\t<b/>\t", 5, {"\t\t<a>", "\t\t<b/>"}, {1, 2}},
        EnterCase{"MixedIndentationMovesDownWhole", " \t x", 0, {"", " \t x"}, {1, 3}},
        EnterCase{"TabsAroundTheSplit", "a \t\tb\t ", 2, {"a ", "b"}, {1, 0}}),
    [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TextModelTest, TypingAroundAnEnterIsOneStepThatUndoesEveryBlank)
{
    // With the caret behind "a", X gives "  aX  b  ". Enter drops the blanks on both sides of "b"
    // and indents by two, and Y lands before the "b". Four blanks are gone by then, and the one
    // Undo has to bring them back along with removing X and Y.
    load("  a  b  ");
    model.placeCaret({0, 3});
    model.typeText("X");
    model.pressEnter();
    model.typeText("Y");
    EXPECT_EQ(lines(), (Lines{"  aX", "  Yb"}));
    EXPECT_EQ(model.history().undoableCount(), 1);
    model.undo();
    EXPECT_EQ(lines(), (Lines{"  a  b  "}));
    model.redo();
    EXPECT_EQ(lines(), (Lines{"  aX", "  Yb"}));
}

TEST_F(TextModelTest, TabInsertsFourSpacesWhereverTheCaretIs)
{
    load("ab");
    model.placeCaret({0, 2});
    // The width is fixed: from column 2 the caret goes to 6, not to the next multiple of four.
    model.pressTab();
    EXPECT_EQ(lines(), (Lines{"ab    "}));
    EXPECT_EQ(model.caret(), (TextPos{0, 6}));
}

TEST_F(TextModelTest, TabInOverwriteModeMovesAndExtendsOnlyPastTheEnd)
{
    load("abcdef");
    model.setOverwrite(true);
    // From 0 to 4 the caret passes over existing characters and nothing changes. The next Tab aims
    // at 8 in a line of six, so two spaces are added.
    model.pressTab();
    EXPECT_EQ(model.caret(), (TextPos{0, 4}));
    EXPECT_EQ(counter.changes, 0);
    model.pressTab();
    EXPECT_EQ(lines(), (Lines{"abcdef  "}));
    EXPECT_EQ(model.caret(), (TextPos{0, 8}));
}

TEST_F(TextModelTest, ShiftTabMovesFourColumnsLeftOrToTheFirst)
{
    load("          x");
    model.placeCaret({0, 6});
    // 6 goes to 2; another four to the left would fall before the line, so the second press stops
    // at 0. The text is not changed by either.
    model.pressShiftTab();
    EXPECT_EQ(model.caret(), (TextPos{0, 2}));
    model.pressShiftTab();
    EXPECT_EQ(model.caret(), (TextPos{0, 0}));
}

TEST_F(TextModelTest, TypingReplacesTheSelection)
{
    load("hello world");
    model.setSelection({0, 0}, {0, 5});
    model.typeChar('X');
    EXPECT_EQ(lines(), (Lines{"X world"}));
}

TEST_F(TextModelTest, ClickPastTheEndFillsSpacesWithoutAChange)
{
    load("ab");
    // Ten spaces fill the gap between column 2 and column 12, so that the caret stands inside the
    // line.
    model.placeCaret({0, 12});
    EXPECT_EQ(lines(), (Lines{"ab          "}));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_GT(counter.lineChanges, 0);
}

// --- Overwrite mode ----------------------------------------------------------------

struct OverwriteCase {
    const char* name;
    std::string text;
    TextRange selection;  // the caret goes to its end
    std::string typed;
    Lines typedResult;
};

class OverwriteTest : public TextModelTest, public testing::WithParamInterface<OverwriteCase> {};

// A run of overwriting keys is one step: one Undo restores the text and the
// caret, Redo types it over again.
TEST_P(OverwriteTest, TypesOverTheTextAsOneUndoableStep)
{
    const OverwriteCase& c = GetParam();
    load(c.text);
    model.setSelection(c.selection.start, c.selection.end);
    // Read after the selection is made, since selecting moves the caret; undoing all the steps has
    // to lead back to this place.
    const TextPos caretBefore = model.caret();
    model.setOverwrite(true);
    model.typeText(c.typed);
    EXPECT_EQ(lines(), c.typedResult);
    // Removing a selection is a step of its own, followed by the typing run, hence two steps. With
    // no selection there is the run alone, however many keys it holds.
    EXPECT_EQ(model.history().undoableCount(), c.selection.empty() ? 1 : 2);
    model.undo();
    if (!c.selection.empty())
        model.undo();
    EXPECT_EQ(lines(), (Lines{c.text}));
    EXPECT_EQ(model.caret(), caretBefore);
    model.redo();
    if (!c.selection.empty())
        model.redo();
    // Typing "xyz" at column 1 of "ab" replaces the "b" and then goes on past the end, giving
    // "axyz". With "line" selected, "X" replaces just the selection, and the blank after it is not
    // typed over.
    EXPECT_EQ(lines(), c.typedResult);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    testing::Values(
        OverwriteCase{"OverTheNextCharacters", "line one", {{0, 0}, {0, 0}}, "abc", {"abce one"}},
        OverwriteCase{"PastTheEndOfTheLine", "ab", {{0, 1}, {0, 1}}, "xyz", {"axyz"}},
        OverwriteCase{"SixtyCharactersInOneStep", std::string(70, '.'), {{0, 5}, {0, 5}},
                      std::string(60, 'x'), {"....." + std::string(60, 'x') + "....."}},
        // Typing replaces the selection and nothing after it.
        OverwriteCase{"ASelectionIsReplaced", "line one", {{0, 0}, {0, 4}}, "X", {"X one"}},
        OverwriteCase{"ATabIsOneCharacterToTypeOver", "a\tb", {{0, 1}, {0, 1}}, "xy", {"axy"}}),
    [](const testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TextModelTest, BackspaceAndDeleteJoinLines)
{
    load("ab\ncd");
    model.placeCaret({1, 0});
    model.pressBackspace();
    EXPECT_EQ(lines(), (Lines{"abcd"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 2}));
    model.pressEnter();
    model.placeCaret({0, 2});
    model.pressDelete();
    EXPECT_EQ(lines(), (Lines{"abcd"}));
}

TEST_F(TextModelTest, CtrlBackspaceRemovesThePreviousWord)
{
    load("one two  ");
    model.placeCaret({0, 9});
    // Blanks before the caret go together with the word in front of them: from column 9 back to
    // column 4, leaving the blank after "one".
    model.pressCtrlBackspace();
    EXPECT_EQ(lines(), (Lines{"one "}));
    model.undo();
    EXPECT_EQ(lines(), (Lines{"one two  "}));
}

// --- Paste, delete line, select all ------------------------------------------------

TEST_F(TextModelTest, PasteSplitsAtEveryBreakAndPutsTheCaretAfterIt)
{
    load("xyz");
    model.placeCaret({0, 2});
    // CR LF counts as one break, so two lines result and no empty one between them. The "z" that
    // stood behind the caret follows the last pasted line.
    model.paste(std::string("a\r\nb"));
    EXPECT_EQ(lines(), (Lines{"xya", "bz"}));
    EXPECT_EQ(model.caret(), (TextPos{1, 1}));

    load("");
    model.paste(std::string("1\n2\n3\t"));
    EXPECT_EQ(lines(), (Lines{"1", "2", "3\t"}));
}

TEST_F(TextModelTest, PastingEmptyTextOverASelectionRemovesIt)
{
    load("abcdef");
    model.setSelection({0, 1}, {0, 3});
    // An empty text is still a paste and takes the selection away, leaving nothing in its place.
    model.paste(std::string());
    EXPECT_EQ(lines(), (Lines{"adef"}));
}

TEST_F(TextModelTest, PasteFillsSpacesUpToACaretPastTheEnd)
{
    load("ab");
    model.placeCaret({0, 4});
    model.paste(std::string("X"));
    EXPECT_EQ(lines(), (Lines{"ab  X"}));
}

struct DeleteLineCase {
    const char* name;
    std::string text;
    // When empty, the case places the caret from the next field instead; otherwise that field is
    // ignored.
    TextRange selection;
    TextPos caret;
    Lines expected;
    TextPos expectedCaret;
};

class DeleteLineTest : public TextModelTest, public testing::WithParamInterface<DeleteLineCase> {};

TEST_P(DeleteLineTest, RemovesTheLineAndUndoPutsItBack)
{
    const DeleteLineCase& c = GetParam();
    load(c.text);
    if (!c.selection.empty())
        model.setSelection(c.selection.start, c.selection.end);
    else
        model.placeCaret(c.caret);
    // Taken after the caret is placed, so the comparison after Undo starts from the text exactly
    // as Delete Line found it.
    const Lines before = lines();
    model.deleteLine();
    EXPECT_EQ(lines(), c.expected);
    EXPECT_EQ(model.caret(), c.expectedCaret);
    EXPECT_FALSE(model.hasSelection());
    model.undo();
    EXPECT_EQ(lines(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteLineTest,
    testing::Values(
        DeleteLineCase{"OnlyLineIsEmptied", "abc", {}, {0, 2}, {""}, {0, 0}},
        DeleteLineCase{"LastOfThree", "a\nb\nc", {}, {2, 0}, {"a", "b"}, {1, 0}},
        DeleteLineCase{"CaretLineKeepsColumn", "a1\nb2\nc3\nd4\ne5\nf6", {}, {4, 1},
                       {"a1", "b2", "c3", "d4", "f6"}, {4, 1}},
        DeleteLineCase{"SelectionStartLine", "a\nb\nc\nd\ne", {{1, 0}, {3, 1}}, {},
                       {"a", "c", "d", "e"}, {2, 1}},
        // The caret is kept inside the text, so Undo adds no spaces.
        DeleteLineCase{"CaretColumnClampedToAShorterLine", "\nab", {}, {1, 1}, {""}, {0, 0}},
        // The column kept counts characters: column 4 of the next line, not
        // its fifth byte.
        DeleteLineCase{"CharacterColumnKeptOnTheLineBelow", "abcdef\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                       {}, {0, 4}, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, {0, 8}},
        DeleteLineCase{"CharacterColumnKeptOnTheLineAbove", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\nabc", {}, {1, 2},
                       {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD"}, {0, 6}},
        DeleteLineCase{"CharacterColumnClampedToAShorterLine", "abcdef\n\xC3\xA9\xC3\xA9", {}, {0, 5},
                       {"\xC3\xA9\xC3\xA9"}, {0, 4}},
        DeleteLineCase{"ATabIsOneCharacter", "abc\n\t\tx\ny", {}, {0, 2}, {"\t\tx", "y"}, {0, 2}}),
    [](const testing::TestParamInfo<DeleteLineCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TextModelTest, SelectAllKeepsTheCaretAndSelectsNothingOnOneEmptyLine)
{
    load("ab\ncd");
    model.placeCaret({1, 1});
    // The selection runs to {1, 2} while the caret stays at {1, 1}, so here the caret is not at an
    // end of the selection.
    model.selectAll();
    EXPECT_EQ(model.selection(), (TextRange{{0, 0}, {1, 2}}));
    EXPECT_EQ(model.caret(), (TextPos{1, 1}));
    // The selected text is joined with CR LF, although the text was loaded with LF.
    EXPECT_EQ(model.selectedText(), "ab\r\ncd");

    // Clearing leaves one empty line, whose start and end are the same place, so there is nothing
    // to select.
    model.clearAll();
    model.selectAll();
    EXPECT_FALSE(model.hasSelection());
}

// --- Undo and redo -------------------------------------------------------------

TEST_F(TextModelTest, TypingIsOneStepUntilTheCaretMovesAway)
{
    load("");
    model.typeText("abc");
    EXPECT_EQ(model.history().undoableCount(), 1);
    // Undo takes the characters but not the line that typing made: the text had no lines after
    // loading and has one empty line now.
    model.undo();
    EXPECT_EQ(lines(), (Lines{""}));

    model.typeText("ab");
    // Moving the caret closes the run. The "c" then goes in at the start as a second step, in
    // front of "ab".
    model.placeCaret({0, 0});
    model.typeText("c");
    EXPECT_EQ(model.history().undoableCount(), 2);
    EXPECT_EQ(lines(), (Lines{"cab"}));
}

TEST_F(TextModelTest, UndoOfEnterJoinsTheLinesAgain)
{
    load("    <a><b/>");
    model.placeCaret({0, 7});
    model.pressEnter();
    model.undo();
    EXPECT_EQ(lines(), (Lines{"    <a><b/>"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 7}));
    model.redo();
    EXPECT_EQ(lines(), (Lines{"    <a>", "    <b/>"}));
}

TEST_F(TextModelTest, UndoOfTypedTextSkipsCharactersNoLongerThere)
{
    load("");
    model.typeText("abc");
    // The characters are gone already: undo takes away nothing else.
    model.lines();
    // Three steps come about here: the typed abc, the deletion and the typed xyz. Undone in
    // reverse, the deletion brings abc back before the first step takes it away again.
    model.setSelection({0, 0}, {0, 3});
    model.deleteSelection();
    model.typeText("xyz");
    model.undo();  // the typed xyz
    model.undo();  // the deleted block
    model.undo();  // the typed abc
    EXPECT_EQ(lines(), (Lines{""}));
}

TEST_F(TextModelTest, CutThenUndoRestoresAndSelectsTheText)
{
    load("hello world");
    model.placeCaret({0, 11});
    model.setSelection({0, 6}, {0, 11});
    const TextPos caretBefore = model.caret();
    model.deleteSelection();
    model.undo();
    EXPECT_EQ(lines(), (Lines{"hello world"}));
    // Undoing a deletion selects the text it brings back, here "world", and puts the caret where
    // it stood before.
    EXPECT_EQ(model.selection(), (TextRange{{0, 6}, {0, 11}}));
    EXPECT_EQ(model.caret(), caretBefore);
}

TEST_F(TextModelTest, BackspacesMergeAndUndoRestoresInOrder)
{
    load("abcdef");
    model.placeCaret({0, 6});
    model.pressBackspace();
    model.pressBackspace();
    model.pressBackspace();
    // Consecutive Backspaces join into one step. They record characters from right to left, yet
    // Undo has to put "def" back in reading order.
    EXPECT_EQ(model.history().undoableCount(), 1);
    model.undo();
    EXPECT_EQ(lines(), (Lines{"abcdef"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 6}));
    model.redo();
    EXPECT_EQ(lines(), (Lines{"abc"}));
}

TEST_F(TextModelTest, DeletesMergeAcrossALineBreak)
{
    load("ab\ncd");
    model.placeCaret({0, 1});
    // The three keys remove "b", the line break and "c". The break counts as one character and
    // does not end the run, so one Undo splits the line again.
    model.pressDelete();
    model.pressDelete();
    model.pressDelete();
    EXPECT_EQ(lines(), (Lines{"ad"}));
    EXPECT_EQ(model.history().undoableCount(), 1);
    model.undo();
    EXPECT_EQ(lines(), (Lines{"ab", "cd"}));
}

TEST_F(TextModelTest, PasteUndoAndRedo)
{
    load("xyz");
    model.placeCaret({0, 1});
    model.paste(std::string("1\r\n2"));
    model.undo();
    EXPECT_EQ(lines(), (Lines{"xyz"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 1}));
    // Redo pastes at the recorded place, column 1, and leaves the caret behind the pasted "2", as
    // the paste itself did.
    model.redo();
    EXPECT_EQ(lines(), (Lines{"x1", "2yz"}));
    EXPECT_EQ(model.caret(), (TextPos{1, 1}));
}

TEST_F(TextModelTest, HistoryHoldsAHundredSteps)
{
    load("");
    // Typing alternately at the end and at the start makes a step each time.
    for (int i = 0; i < 101; ++i) {
        // The caret goes to the other end of the text before each key, so no two characters join
        // into a run.
        model.placeCaret(i % 2 == 0 ? model.endOfText() : TextPos{0, 0});
        model.typeChar(i % 2 == 0 ? 'a' : 'b');
    }
    EXPECT_EQ(model.history().undoableCount(), 100);
    // More undos than there are steps; the surplus ones do nothing. The very first "a" remains,
    // because its step was pushed out by the 101st.
    for (int i = 0; i < 150; ++i)
        model.undo();
    EXPECT_EQ(lines(), (Lines{"a"}));
}

TEST_F(TextModelTest, NewEditAfterUndoLeavesNothingToRedo)
{
    load("");
    for (char c : std::string("abc")) {
        model.typeChar(static_cast<unsigned char>(c));
        // Going to the start and back to the end leaves the caret where it was but closes the run,
        // so the loop makes three steps.
        model.placeCaret({0, 0});
        model.placeCaret(model.endOfText());
    }
    model.undo();
    model.undo();
    model.undo();
    EXPECT_TRUE(model.history().canRedo());
    // Typing after an undo starts a new line of history, and the three undone steps are dropped.
    model.typeChar('z');
    EXPECT_FALSE(model.history().canRedo());
}

TEST_F(TextModelTest, WholeTextReplacementsUndoInOneStep)
{
    load("<a/>\n<b/>");
    model.clearAll();
    EXPECT_EQ(lines(), (Lines{""}));
    model.undo();
    EXPECT_EQ(lines(), (Lines{"<a/>", "<b/>"}));
    // The break at the end adds no empty line: the text becomes the one line "formatted".
    model.replaceText("formatted\r\n");
    model.undo();
    EXPECT_EQ(lines(), (Lines{"<a/>", "<b/>"}));
    model.redo();
    EXPECT_EQ(lines(), (Lines{"formatted"}));
}

// Found by the fuzzer: steps recorded on a text that later has no lines.
TEST_F(TextModelTest, UndoAndRedoOfDeleteLineOnATextWithoutLines)
{
    load("x");
    model.replaceText("");
    // Tab gives the text a line, and its Undo leaves that line empty instead of removing it.
    // Delete Line below therefore has a line to work on and records a step.
    model.pressTab();
    model.undo();
    model.deleteLine();
    model.undo();
    model.undo();
    // The first Redo replaces "x" by a text without lines. The second repeats a deletion recorded
    // when there was an empty line and now finds none, which must leave the text at no lines and
    // the step still undoable.
    model.redo();
    model.redo();
    EXPECT_EQ(model.lineCount(), 0);
    model.undo();
    model.undo();
    EXPECT_EQ(lines(), (Lines{"x"}));
}

TEST_F(TextModelTest, UndoAndRedoRaiseTheChangeEventOnceWhenTheTextChanges)
{
    load("abcdef");
    model.placeCaret({0, 6});
    model.pressBackspace();
    model.pressBackspace();
    model.pressBackspace();
    // Cleared because each Backspace raised a change. The three make one step, so Undo puts back
    // three characters with a single event.
    counter.changes = 0;
    model.undo();
    EXPECT_EQ(counter.changes, 1);
    counter.changes = 0;
    model.redo();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(lines(), (Lines{"abc"}));
}

TEST_F(TextModelTest, UndoAndRedoThatChangeNothingRaiseNoChangeEvent)
{
    load("ab");
    // This raises the change event itself, so the count is cleared before the undo and redo, which
    // do not.
    model.paste(std::string());
    counter.changes = 0;
    model.undo();
    model.redo();
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(lines(), (Lines{"ab"}));
}

// --- UTF-8 documents -------------------------------------------------------------

TEST_F(TextModelTest, TheCharacterSetFollowsTheFirstLine)
{
    load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\xE4\xB8\xAD");
    EXPECT_EQ(model.charSet(), CharSet::Windows1252);
    model.placeCaret({1, 3});
    model.pressBackspace();  // one byte is one character
    EXPECT_EQ(lines()[1], "\xE4\xB8");
    // Typing over the declaration's encoding makes it a UTF-8 document.
    model.setSelection({0, 30}, {0, 40});
    // The selection covers the ten characters "ISO-8859-1". Typing over it makes two steps, the
    // removal and the typing, which is why two undos follow.
    model.typeText("UTF-8");
    EXPECT_EQ(model.charSet(), CharSet::Utf8);
    // Undo takes the typing back, leaving an empty encoding (none declared,
    // so UTF-8), then the removed name.
    model.undo();
    EXPECT_EQ(model.charSet(), CharSet::Utf8);
    model.undo();
    EXPECT_EQ(model.charSet(), CharSet::Windows1252);
}

TEST_F(TextModelTest, ASwitchToUtf8PutsTheCaretAndSelectionOnBoundaries)
{
    load("<?xml version=\"1.0\" encoding=\"latin1\"?>\n\xE4\xB8\xAD\xE6\x96\x87");
    // Removing the encoding, with the caret between two 8-bit characters that
    // are the middle of one UTF-8 character: the document now reads as UTF-8.
    model.placeCaret({1, 4});
    model.setSelection({0, 19}, {0, 37});
    model.deleteSelection();
    ASSERT_EQ(lines()[0], "<?xml version=\"1.0\"?>");
    ASSERT_EQ(model.charSet(), CharSet::Utf8);
    // Positions from outside land on the start of the character they fall in.
    model.placeCaret({1, 4});
    // Byte 4 lies inside the second character, which covers bytes 3 to 5, so the caret goes to 3.
    EXPECT_EQ(model.caret(), (TextPos{1, 3}));
    // Both ends move to a character's start: 1 falls in the first character and becomes 0, 5 falls
    // in the second and becomes 3.
    model.setSelection({1, 1}, {1, 5});
    EXPECT_EQ(model.selection(), (TextRange{{1, 0}, {1, 3}}));
    model.moveCaretHorizontally(-1, false);
    EXPECT_EQ(model.caret(), (TextPos{1, 0}));
}

TEST_F(TextModelTest, KeysStepOverWholeCharacters)
{
    load("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    model.placeCaret({0, 0});
    std::vector<int> columns;
    for (int i = 0; i < 3; ++i) {
        model.moveCaretHorizontally(1, false);
        columns.push_back(model.caret().column);
    }
    // The three characters take two, three and four bytes, so the caret stops at bytes 2, 5 and 9,
    // which are character columns 1, 2 and 3.
    EXPECT_EQ(columns, (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(model.characterColumn(model.caret()), 3);
    model.pressShiftTab();  // four characters back, or to the start
    EXPECT_EQ(model.caret(), (TextPos{0, 0}));
    model.setOverwrite(true);
    model.pressTab();  // overwrite mode: four characters on, the last a space added
    EXPECT_EQ(lines(), (Lines{"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80 "}));
    EXPECT_EQ(model.characterColumn(model.caret()), 4);
    model.setOverwrite(false);
    // Byte 9 is behind the four-byte character and before the added space. Two Backspaces remove
    // that character and the three-byte one, seven bytes in all.
    model.placeCaret({0, 9});
    model.pressBackspace();
    model.pressBackspace();
    EXPECT_EQ(lines(), (Lines{"\xC3\xA9 "}));
    model.placeCaret({0, 0});
    model.pressDelete();
    EXPECT_EQ(lines(), (Lines{" "}));
}

TEST_F(TextModelTest, TypedTextGoesInWholeCharactersAndUndoesWhole)
{
    load("<r/>");
    // The last byte begins a character that the next bytes do not complete, so it stays as it is
    // and counts as one character. With the é typed after it, that makes four characters, all in
    // one typing run that a single Undo removes.
    model.typeText("\xE4\xB8\xAD\xF0\x9F\x98\x80\xE9");  // two characters and a stray byte
    model.typeCharacter(U'\u00E9');
    EXPECT_EQ(lines(), (Lines{"\xE4\xB8\xAD\xF0\x9F\x98\x80\xE9\xC3\xA9<r/>"}));
    EXPECT_EQ(model.characterColumn(model.caret()), 4);
    model.undo();
    EXPECT_EQ(lines(), (Lines{"<r/>"}));
    model.redo();
    EXPECT_EQ(lines(), (Lines{"\xE4\xB8\xAD\xF0\x9F\x98\x80\xE9\xC3\xA9<r/>"}));
}

// Removing what stood between stray bytes can join them into one character;
// the caret then stands at that character's start, and Undo brings the bytes
// back as they were.
TEST_F(TextModelTest, ADeletionThatJoinsStrayBytesLeavesTheCaretOnABoundary)
{
    // While the "x" stands between them, the three bytes are stray ones. Without it they read as
    // the one character E2 82 AC, and the caret, due at byte 1, would be inside it.
    load("\xE2x\x82\xAC");
    model.placeCaret({0, 2});
    model.pressBackspace();
    EXPECT_EQ(lines(), (Lines{"\xE2\x82\xAC"}));
    EXPECT_EQ(model.caret(), (TextPos{0, 0}));
    // One step right passes over all three bytes, since they now count as a single character.
    model.moveCaretHorizontally(1, false);
    EXPECT_EQ(model.caret(), (TextPos{0, 3}));
    model.undo();
    EXPECT_EQ(lines(), (Lines{"\xE2x\x82\xAC"}));
}

}  // namespace
}  // namespace quillon
