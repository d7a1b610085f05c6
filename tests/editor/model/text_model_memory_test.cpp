// Running out of memory in the middle of an edit of the text model: for each
// edit below, the k-th allocation and every later one fail, for k = 0, 1, 2,
// ... until the edit succeeds. A failed edit throws std::bad_alloc and leaves
// everything as it was: lines, own breaks, caret, selection, the place kept
// for Up and Down, the undo and redo steps, and observers that heard nothing.
#include "editor/model/text_model.h"
#include "tests/support/failing_allocation/failing_allocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Everything about a model a user could see, as one text: a failing
// comparison shows where two states part.
std::string stateOf(const TextModel& model)
{
    // Brackets around the lines make trailing blanks and empty lines visible. A text with no lines
    // adds nothing here, while a text of one empty line adds "[]", so the two stay apart.
    std::string state;
    for (int i = 0; i < model.lineCount(); ++i) {
        state += "[";
        state += model.line(i);
        state += "]";
        // Only a line holding a break of its own gets a word after its bracket. An edit that fails
        // and drops, adds or moves such a break therefore shows up even when the characters of the
        // lines are the same.
        if (const auto own = model.lines().ownBreak(i))
            state += lineBreakText(*own) == "\r\n" ? "crlf" : lineBreakText(*own) == "\r" ? "cr" : "lf";
        state += "\n";
    }
    auto pos = [](TextPos p) { return std::to_string(p.line) + ":" + std::to_string(p.column); };
    // The history enters as two counts only; what the steps contain is left to probe(), which
    // plays them.
    state += "caret " + pos(model.caret()) + " selection " + pos(model.selection().start) + "-" +
             pos(model.selection().end) + (model.overwrite() ? " overwrite" : " insert") + " undo " +
             std::to_string(model.history().undoableCount()) + " redo " +
             std::to_string(model.history().redoableCount()) +
             (model.charSet() == CharSet::Utf8 ? " utf-8" : " windows-1252");
    return state;
}

// The state, then what Down, undoing every step and redoing them all show:
// the place kept for Up and Down and every recorded step take part.
std::vector<std::string> probe(TextModel& model)
{
    // The first entry is taken before the model is touched, and the tests rely on it being the
    // plain state after the edit. The calls below change the model, so a probe comes last in the
    // life of a model.
    std::vector<std::string> states{stateOf(model)};
    // The column kept for Up and Down is not part of stateOf(), but where the caret lands after
    // one Down gives it away. This has to come before the undo loop, since undoing moves the caret
    // itself.
    model.moveCaretVertically(1, false);
    states.push_back(stateOf(model));
    // Goes all the way back and then all the way forward, so a step that is damaged, missing or
    // doubled anywhere in the history changes one of the last two states.
    while (model.history().canUndo())
        model.undo();
    states.push_back(stateOf(model));
    while (model.history().canRedo())
        model.redo();
    states.push_back(stateOf(model));
    return states;
}

// Counts what observers hear, without allocating.
class Listener : public TextModelObserver {
public:
    // The handlers only raise an int. An allocation here would run while allocations are being
    // refused, throw from inside the observer and be mistaken for a failure of the edit itself.
    void linesDidChange(int, int, int) override { ++heard; }
    void textDidChange() override { ++heard; }
    void caretDidMove() override { ++heard; }
    void selectionDidChange() override { ++heard; }
    void focusRequested() override { ++heard; }
    int heard = 0;
};

using ModelStep = std::function<void(TextModel&)>;

struct EditCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    ModelStep setUp;  // with memory to spare
    ModelStep edit;   // runs out of memory
};

// GoogleTest finds this through the namespace of EditCase and prints the name for a failing case;
// without it the parameter would be shown as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditRunningOutOfMemory : public testing::TestWithParam<EditCase> {
protected:
    // What probe() shows of a model set up afresh, with or without the edit.
    static std::vector<std::string> probeOf(const EditCase& c, bool edited)
    {
        // A fresh model for each probe, because probing moves the caret and runs through the
        // history.
        TextModel model;
        c.setUp(model);
        if (edited)
            c.edit(model);
        return probe(model);
    }
};

// Each round builds the same model anew and lets k allocations succeed before the failures start.
// Three outcomes are possible: the edit throws and must have changed nothing; it copes with a
// refused allocation and must then end like the undisturbed edit; or no allocation was refused,
// which ends the loop.
TEST_P(EditRunningOutOfMemory, IsAppliedWholeOrNotAtAll)
{
    const EditCase& c = GetParam();
    const std::vector<std::string> untouched = probeOf(c, false);
    const std::vector<std::string> edited = probeOf(c, true);
    // If the two states were alike, an edit applied in part could pass for one not applied, and
    // the comparisons below would prove nothing.
    ASSERT_NE(untouched[0], edited[0]) << "the edit changes nothing to test";

    // Ends the test when an edit keeps failing however many allocations it is granted; the loop
    // has no other bound.
    constexpr long kMostAllocations = 5000;
    for (long k = 0;; ++k) {
        ASSERT_LT(k, kMostAllocations) << "the edit never succeeded";
        TextModel model;
        c.setUp(model);
        Listener listener;
        model.addObserver(&listener);
        bool threw = false;
        // Switched on as the last thing before the edit, so that setting up the model and adding
        // the observer neither fail nor use up any of the k allocations.
        failAllocationAfter(k, AllocationFailure::fromThen);
        try {
            c.edit(model);
        } catch (const std::bad_alloc&) {
            // Only a flag is set here, because allocations are still refused inside the handler
            // and a failing assertion would need memory for its message.
            threw = true;
        }
        // This can be true although nothing was thrown, when code below the edit catches the
        // failure and carries on. That is why it is kept apart from threw.
        const bool failed = allocationFailed();
        // Has to come before the checks: probe() and the assertions build strings and would run
        // out of memory themselves.
        stopFailingAllocations();
        // Taken off before probe(), whose caret moves, undos and redos would otherwise be counted
        // in heard as well. The listener also lives for one round only and is destroyed before the
        // model.
        model.removeObserver(&listener);
        if (threw) {
            EXPECT_EQ(listener.heard, 0) << "allocation " << k;
            ASSERT_EQ(probe(model), untouched) << "allocation " << k << " failed and the edit was applied in part";
            continue;
        }
        ASSERT_EQ(probe(model), edited) << "allocation " << k << " failed and the edit went on differently";
        // With no allocation refused, k has passed the number the edit needs, and larger values
        // would only repeat this round.
        if (!failed)
            break;
    }
}

// Follows the model's lines through what it hears, as the editor's view
// and colouring do; it allocates as it goes.
class LineMirror : public TextModelObserver {
public:
    explicit LineMirror(const TextModel& model) : model_(model)
    {
        // Starts from the lines as they are now, so the mirror has to be built after the set-up
        // and before the edit; from then on it knows only what it is told.
        for (int i = 0; i < model.lineCount(); ++i)
            lines.emplace_back(model.line(i));
    }
    void linesDidChange(int first, int removed, int inserted) override
    {
        lines.erase(lines.begin() + first, lines.begin() + first + removed);
        for (int i = first; i < first + inserted; ++i)
            lines.insert(lines.begin() + i, std::string(model_.line(i)));
    }
    void textDidChange() override {}

    std::vector<std::string> lines;

private:
    const TextModel& model_;
};

// Runs out of memory at the first news of an operation it hears.
class FailingListener : public TextModelObserver {
public:
    void linesDidChange(int, int, int) override { fail(); }
    void textDidChange() override { fail(); }
    void caretDidMove() override { fail(); }
    void selectionDidChange() override { fail(); }
    // Set before the throw, so the failure happens once. The news of the edit being taken back
    // then passes through without a second exception, and the test can see that the observer was
    // reached at all.
    bool failed = false;

private:
    void fail()
    {
        if (!failed) {
            failed = true;
            throw std::bad_alloc();
        }
    }
};

// An observer that runs out of memory has not taken the edit in: the edit
// is taken back, and an observer that heard of it hears of the way back.
TEST_P(EditRunningOutOfMemory, IsTakenBackWhenAnObserverRunsOutOfMemory)
{
    const EditCase& c = GetParam();
    const std::vector<std::string> untouched = probeOf(c, false);
    TextModel model;
    c.setUp(model);
    LineMirror mirror(model);
    FailingListener failing;
    // The mirror joins before the failing observer. When news goes round in that order, the mirror
    // has already taken the edit in at the moment of the throw and depends on being told of the
    // way back.
    model.addObserver(&mirror);
    model.addObserver(&failing);
    EXPECT_THROW(c.edit(model), std::bad_alloc);
    EXPECT_TRUE(failing.failed);
    std::vector<std::string> lines;
    for (int i = 0; i < model.lineCount(); ++i)
        lines.emplace_back(model.line(i));
    // Holds if the mirror heard both the edit and its reversal, or neither. Hearing only one of
    // them would leave its lines different from the model's.
    EXPECT_EQ(mirror.lines, lines);
    model.removeObserver(&failing);
    model.removeObserver(&mirror);
    EXPECT_EQ(probe(model), untouched);
}

// --- The texts and where the caret stands ----------------------------------------

const char* const kNested = "<a>\n    <b>  some text  </b>\n</a>";

ModelStep loaded(std::string text, TextPos caret)
{
    // Text and caret are captured by value, because the step runs long after the arguments of this
    // function are gone. The caret is placed second, since loading puts it back at the start.
    return [text, caret](TextModel& model) {
        model.loadText(text);
        model.placeCaret(caret);
    };
}

// A file whose lines end in CR LF, LF and CR.
ModelStep mixedBreaks(TextPos caret)
{
    return [caret](TextModel& model) {
        model.loadFile(FileText{"<a>\r\n<b>one</b>\n<c>two</c>\r<d/>\r\n</a>\r\n", {}});
        model.placeCaret(caret);
    };
}

ModelStep selected(std::string text, TextPos from, TextPos to)
{
    return [text, from, to](TextModel& model) {
        model.loadText(text);
        model.setSelection(from, to);
    };
}

// The caret moved down from a long line to a shorter one keeps its place
// for the next Down.
ModelStep movedDown(std::string text, TextPos from)
{
    // With "<abcdefgh>" above "<a>" and the caret at column 6, Down reaches a line of three
    // characters, so the caret's own column no longer tells the 6 that the model keeps.
    return [text, from](TextModel& model) {
        model.loadText(text);
        model.placeCaret(from);
        model.moveCaretVertically(1, false);
    };
}

ModelStep then(ModelStep first, ModelStep second)
{
    // Steps nest: then(then(a, b), c) runs a, b and c in that order on one model. Both steps are
    // copied into the result, so temporaries may be passed.
    return [first, second](TextModel& model) {
        first(model);
        second(model);
    };
}

ModelStep typing(std::string text)
{
    return [text](TextModel& model) { model.typeText(text); };
}

const ModelStep kUndo = [](TextModel& model) { model.undo(); };
const ModelStep kRedo = [](TextModel& model) { model.redo(); };
const ModelStep kEnter = [](TextModel& model) { model.pressEnter(); };
const ModelStep kBackspace = [](TextModel& model) { model.pressBackspace(); };
const ModelStep kDelete = [](TextModel& model) { model.pressDelete(); };
const ModelStep kOverwrite = [](TextModel& model) { model.setOverwrite(true); };

ModelStep pasting(std::optional<std::string> text)
{
    return [text](TextModel& model) { model.paste(text); };
}

// A full history: the next step pushes the oldest out.
const ModelStep kHundredSteps = [](TextModel& model) {
    model.loadText("<a/>");
    // The caret jumps between columns 0 and 2 before each key. After a key it stands at 1 or 3, so
    // it always has to move, which ends the typing run and makes each character a step of its own.
    for (int i = 0; i < UndoHistory::kLimit; ++i) {
        model.placeCaret({0, i % 2 == 0 ? 0 : 2});
        model.typeChar('x');
    }
};

// Each case runs in both tests above, so its edit must change what stateOf() shows and must also
// tell observers something, or the failing observer would never throw. In
// TypeChangingTheCharacterSet, column 35 is right behind the 8 of UTF-8, so one Backspace breaks
// the declared encoding.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditRunningOutOfMemory,
    testing::Values(
        // Typing
        EditCase{"TypeCharacter", loaded(kNested, {1, 7}), [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"TypeCharacterJoiningTypedRun", then(loaded(kNested, {1, 7}), typing("ab")),
                 [](TextModel& m) { m.typeChar('c'); }},
        EditCase{"TypeUtf8Character", loaded(kNested, {1, 7}), [](TextModel& m) { m.typeCharacter(U'\u00e9'); }},
        EditCase{"TypeText", loaded(kNested, {1, 7}), typing("h\xC3\xA9llo w\xC3\xB6rld")},
        EditCase{"TypeOverSelectionSpanningLines", selected(kNested, {0, 1}, {2, 2}),
                 [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"TypeWithRedoStepsWaiting", then(then(loaded(kNested, {1, 7}), typing("abc")), kUndo),
                 [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"TypeWithFullHistory", kHundredSteps, [](TextModel& m) { m.typeChar('y'); }},
        EditCase{"TypeAfterMovingDown", movedDown("<abcdefgh>\n<a>\n<abcdefgh>", {0, 6}),
                 [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"TypeIntoEmptyText", [](TextModel& m) { m.loadText(""); }, [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"TypeChangingTheCharacterSet",
                 loaded("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA9</a>", {0, 35}), kBackspace},
        EditCase{"OverwriteTyping", then(loaded(kNested, {1, 7}), kOverwrite), [](TextModel& m) { m.typeChar('x'); }},
        EditCase{"OverwriteTypingJoiningRun", then(then(loaded(kNested, {1, 7}), kOverwrite), typing("ab")),
                 [](TextModel& m) { m.typeChar('c'); }},
        // Enter and Tab
        EditCase{"EnterWithAutoIndent", loaded(kNested, {1, 9}), kEnter},
        EditCase{"EnterAfterMovingDown", movedDown("<abcdefgh>\n<a>\n<abcdefgh>", {0, 6}), kEnter},
        EditCase{"EnterOverSelection", selected(kNested, {0, 2}, {1, 12}), kEnter},
        EditCase{"EnterInMixedBreaks", mixedBreaks({1, 3}), kEnter},
        EditCase{"Tab", loaded(kNested, {1, 7}), [](TextModel& m) { m.pressTab(); }},
        EditCase{"TabOverSelection", selected(kNested, {0, 1}, {1, 3}), [](TextModel& m) { m.pressTab(); }},
        EditCase{"TabInOverwritePastTheEnd", then(loaded(kNested, {2, 2}), kOverwrite),
                 [](TextModel& m) { m.pressTab(); }},
        EditCase{"ShiftTab", movedDown("<abcdefgh>\n      <a>\n<abcdefgh>", {0, 9}),
                 [](TextModel& m) { m.pressShiftTab(); }},
        // Deleting
        EditCase{"Backspace", loaded(kNested, {1, 7}), kBackspace},
        EditCase{"BackspaceJoiningMixedBreaks", mixedBreaks({2, 0}), kBackspace},
        EditCase{"BackspaceJoiningDeletedRun", then(mixedBreaks({3, 1}), then(kBackspace, kBackspace)), kBackspace},
        EditCase{"DeleteJoiningLines", loaded(kNested, {0, 3}), kDelete},
        EditCase{"DeleteJoiningDeletedRun", then(mixedBreaks({1, 7}), then(kDelete, kDelete)), kDelete},
        EditCase{"CtrlBackspace", loaded(kNested, {1, 15}), [](TextModel& m) { m.pressCtrlBackspace(); }},
        EditCase{"DeleteSelectionSpanningLines", selected(kNested, {0, 1}, {2, 2}),
                 [](TextModel& m) { m.deleteSelection(); }},
        EditCase{"DeleteSelectionInMixedBreaks",
                 [](TextModel& m) {
                     // The step is built and run on the spot; the selection then replaces its
                     // caret. From {0, 2} to {3, 2} it covers a CR LF, an LF and a CR, and what is
                     // left joins into "<a/>".
                     mixedBreaks({0, 0})(m);
                     m.setSelection({0, 2}, {3, 2});
                 },
                 [](TextModel& m) { m.deleteSelection(); }},
        // Paste and Delete Line
        EditCase{"PasteSeveralLines", loaded(kNested, {1, 7}), pasting("one\r\ntwo\nthree\rfour")},
        EditCase{"PasteOverSelection", selected(kNested, {0, 1}, {2, 2}), pasting("x\ny\n")},
        EditCase{"PasteIntoMixedBreaks", mixedBreaks({2, 3}), pasting("x\ny")},
        EditCase{"DeleteLine", loaded(kNested, {1, 7}), [](TextModel& m) { m.deleteLine(); }},
        EditCase{"DeleteLastLine", loaded(kNested, {2, 2}), [](TextModel& m) { m.deleteLine(); }},
        EditCase{"DeleteOnlyLine", loaded("<a/>", {0, 2}), [](TextModel& m) { m.deleteLine(); }},
        EditCase{"DeleteLineWithOwnBreak", mixedBreaks({2, 1}), [](TextModel& m) { m.deleteLine(); }},
        // Undo and Redo
        EditCase{"UndoTypedStep", then(loaded(kNested, {1, 7}), typing("x")), kUndo},
        EditCase{"UndoTypingRun",
                 then(loaded(kNested, {1, 9}),
                      [](TextModel& m) {
                          // No caret move comes between these calls, so typing and Enter form one
                          // step. The single Undo has to take back two line splits together with
                          // "ab" and "  cd  ".
                          m.typeText("ab");
                          m.pressEnter();
                          m.typeText("  cd  ");
                          m.pressEnter();
                      }),
                 kUndo},
        EditCase{"RedoTypingRun",
                 then(then(loaded(kNested, {1, 9}),
                           [](TextModel& m) {
                               // One step again, holding a split. The set-up undoes it, so the
                               // edit under test is the Redo, which has to make the split and its
                               // indentation anew.
                               m.typeText("ab");
                               m.pressEnter();
                               m.typeText("cd");
                           }),
                      kUndo),
                 kRedo},
        EditCase{"RedoTypedStep", then(then(loaded(kNested, {1, 7}), typing("x")), kUndo), kRedo},
        EditCase{"UndoOverwriting", then(then(loaded(kNested, {1, 7}), kOverwrite), typing("xyz")), kUndo},
        EditCase{"RedoOverwriting", then(then(then(loaded(kNested, {1, 7}), kOverwrite), typing("xyz")), kUndo), kRedo},
        EditCase{"UndoDeletedBlockSpanningLines",
                 then(selected(kNested, {0, 1}, {2, 2}), [](TextModel& m) { m.deleteSelection(); }), kUndo},
        EditCase{"RedoDeletedBlockSpanningLines",
                 then(then(selected(kNested, {0, 1}, {2, 2}), [](TextModel& m) { m.deleteSelection(); }), kUndo),
                 kRedo},
        EditCase{"UndoBackspaceRunInMixedBreaks", then(mixedBreaks({3, 1}), then(kBackspace, kBackspace)), kUndo},
        EditCase{"RedoBackspaceRunInMixedBreaks", then(then(mixedBreaks({3, 1}), then(kBackspace, kBackspace)), kUndo),
                 kRedo},
        EditCase{"UndoPaste", then(loaded(kNested, {1, 7}), pasting("one\ntwo")), kUndo},
        EditCase{"RedoPaste", then(then(loaded(kNested, {1, 7}), pasting("one\ntwo")), kUndo), kRedo},
        EditCase{"UndoDeleteLastLine", then(loaded(kNested, {2, 2}), [](TextModel& m) { m.deleteLine(); }), kUndo},
        EditCase{"RedoDeleteLineWithOwnBreak",
                 then(then(mixedBreaks({2, 1}), [](TextModel& m) { m.deleteLine(); }), kUndo), kRedo},
        EditCase{"UndoWholeText",
                 then(loaded(kNested, {1, 7}), [](TextModel& m) { m.replaceText("<new>\n  <x/>\n</new>"); }), kUndo},
        EditCase{"RedoWholeText",
                 then(then(mixedBreaks({1, 3}), [](TextModel& m) { m.replaceText("<new>\n  <x/>\n</new>"); }), kUndo),
                 kRedo},
        // The whole text
        EditCase{"ReplaceText", mixedBreaks({1, 3}), [](TextModel& m) { m.replaceText("<new>\n  <x/>\n</new>"); }},
        EditCase{"ReplaceLinesHoldingNul", loaded(kNested, {1, 7}),
                 [](TextModel& m) { m.replaceLines(LineList::fromText(std::string("<a>\n<b>x\0y</b>\n</a>", 18))); }},
        EditCase{"ClearAll", loaded(kNested, {1, 7}), [](TextModel& m) { m.clearAll(); }},
        EditCase{"LoadText", then(loaded(kNested, {1, 7}), typing("x")),
                 [](TextModel& m) { m.loadText("<other>\r\n</other>"); }},
        EditCase{"LoadFileWithMixedBreaks", then(loaded(kNested, {1, 7}), typing("x")),
                 [](TextModel& m) { m.loadFile(FileText{"<a>\r\n<b/>\n<c/>\r</a>", {}}); }},
        EditCase{"PlaceCaretPastTheEnd", loaded(kNested, {0, 0}), [](TextModel& m) { m.placeCaret({0, 9}); }}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
