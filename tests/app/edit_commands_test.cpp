// The Edit menu, the editor's own keys, the context menu and the Go to window
// on the real main window.
#include "app/tform1.h"
#include "tests/app/drive_fixture.h"

#include <QAction>

namespace quillon {
namespace {

// Drives the main window with short scripts and compares what its show commands print with exact
// text, so a change in an output format breaks these tests as surely as a change in editing. SetUp
// empties the editor and selects all, and tests that need a text then call load, which writes a
// file and opens it. Positions are line and column, both from 0. A script runs from top to bottom
// in one session, so later steps build on the text, caret, clipboard and undo history left by
// earlier ones.
class EditCommandsTest : public DriveTest {
protected:
    void SetUp() override { run("click Delete1\nclick SelectAll1"); }
    // Reading the boxes here also clears them. ClipboardThatCannotBeOpened loads "abc", which is
    // not XML, and then expects exactly two boxes, so one left over from the load would fail it.
    void load(const QString& text)
    {
        const QString path = writeFile("edit.xml", text.toUtf8());
        openDiscarding(path);
        session.run("show boxes");  // a text that is not XML reports its parse error
    }
};

// The first paste splits "xyz" at column 2: "xy" takes the "a" before the CR LF, and "b" goes in
// front of "z". The caret ends behind the pasted text at 1 1, where the second paste starts; its
// lone LF splits again and its tab stays a tab, shown as \x09.
TEST_F(EditCommandsTest, PasteSplitsAtEveryKindOfLineBreak)
{
    load("xyz");
    run("caret 0 2\nset clipboard a\\r\\nb\nclick Paste1");
    EXPECT_EQ(joined("show lines"), "line 0: xya\nline 1: bz");
    EXPECT_EQ(one("show caret"), "caret: 1 1");
    run("set clipboard 1\\n2\\t.\nkey Shift+Ins");
    EXPECT_EQ(joined("show lines"), "line 0: xya\nline 1: b1\nline 2: 2\\x09.z");
}

// Copy with nothing selected replaces the old clipboard text with an empty one instead of leaving
// it alone, so the Paste that follows inserts nothing.
TEST_F(EditCommandsTest, CopyWithoutSelectionLeavesAnEmptyClipboard)
{
    load("abc");
    run("set clipboard old\nclick Copy1");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"\"");
    run("click Paste1");
    EXPECT_EQ(joined("show lines"), "line 0: abc");
}

TEST_F(EditCommandsTest, CutAndUndoRestoreAndReselect)
{
    load("hello world\nsecond");
    run("caret 1 3\nselect 0 6 1 2\nkey Ctrl+X");
    // Other programs of the desktop get its own line break.
    EXPECT_EQ(one("show clipboard"), "clipboard: \"world\\nse\"");
    EXPECT_EQ(joined("show lines"), "line 0: hello cond");
    run("key Alt+Backspace");
    EXPECT_EQ(joined("show lines"), "line 0: hello world\nline 1: second");
    EXPECT_EQ(one("show selection"), "selection: 0 6 1 2");
    run("key Alt+Shift+Backspace");
    EXPECT_EQ(joined("show lines"), "line 0: hello cond");
}

TEST_F(EditCommandsTest, EditorKeysForTheClipboard)
{
    load("one two");
    run("select 0 0 0 3\nkey Ctrl+Ins");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"one\"");
    run("select 0 4 0 7\nkey Shift+Del");
    EXPECT_EQ(joined("show lines"), "line 0: one ");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"two\"");
}

// Cut must not delete what it failed to copy, and Paste must not remove the selection it would
// have replaced. Each command reports its own failure, hence two equal boxes.
TEST_F(EditCommandsTest, ClipboardThatCannotBeOpened)
{
    load("abc");
    run("select 0 0 0 1\nset clipboard-fails yes\nclick Cut1\nclick Paste1");
    EXPECT_EQ(joined("show boxes"),
              "box error \"Quillon\" \"Cannot open clipboard.\"\nbox error \"Quillon\" \"Cannot open clipboard.\"");
    EXPECT_EQ(joined("show lines"), "line 0: abc");
}

TEST_F(EditCommandsTest, TypingMergesIntoOneStep)
{
    run("type abc\nclick Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: ");
    // Moving the caret ends the run of typing, so the "c" typed at the start is a step of its own.
    // The next undo takes back only that "c", and the one after it the whole "abc".
    run("click Redo1\ncaret 0 0\ntype c");
    EXPECT_EQ(joined("show lines"), "line 0: cabc");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: abc");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: ");
}

TEST_F(EditCommandsTest, OverwriteTypingReplacesASelectionAndUndoesInOneStep)
{
    load("line one");
    // Ins switches to overwriting. With "line" selected, X replaces all four characters, not just
    // the one under the caret. Without a selection, "abc" overwrites "lin" and leaves "abce one",
    // and a single undo restores all three letters.
    run("key Ins\nselect 0 0 0 4\ntype X");
    EXPECT_EQ(joined("show lines"), "line 0: X one");
    run("click Undo1\nclick Undo1\ncaret 0 0\ntype abc");
    EXPECT_EQ(joined("show lines"), "line 0: abce one");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: line one");
}

// The four spaces stay with <b/> and the new line above is left empty: Enter at column 0 neither
// adds indentation to the moved line nor takes any from it.
TEST_F(EditCommandsTest, EnterAtTheStartOfAnIndentedLineMovesItDownWhole)
{
    load("<a>\n    <b/>\n</a>");
    run("caret 1 0\nkey Return");
    EXPECT_EQ(joined("show lines"), "line 0: <a>\nline 1: \nline 2:     <b/>\nline 3: </a>");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: <a>\nline 1:     <b/>\nline 2: </a>");
}

// Pasting an empty clipboard leaves the text as it was, so an undo after the Save has nothing to
// change. It must not set the modified flag or alter the caption of a document that equals its
// file.
TEST_F(EditCommandsTest, UndoThatChangesNothingLeavesTheDocumentUnmodified)
{
    load("<a/>");
    run("set clipboard \"\"\nclick Paste1\nclick Save1");
    EXPECT_EQ(one("show modified"), "modified: no");
    const QString caption = session.form().caption();
    run("click Undo1");
    EXPECT_EQ(one("show modified"), "modified: no");
    EXPECT_EQ(session.form().caption(), caption);
}

// Qt can report Shift+Tab as Tab with the Shift modifier or as its own Backtab key, and both must
// act alike. Each press moves the caret four columns left, from 10 to 6 to 2, and removes no
// spaces.
TEST_F(EditCommandsTest, ShiftTabMovesLeftHoweverTheKeyboardSendsIt)
{
    load("<a>          x</a>");
    run("caret 0 10\nkey Shift+Tab");
    EXPECT_EQ(one("show caret"), "caret: 0 6");
    run("key Backtab");
    EXPECT_EQ(one("show caret"), "caret: 0 2");
    EXPECT_EQ(joined("show lines"), "line 0: <a>          x</a>");
}

// Ctrl+Del clears the whole text even though only one character is selected, unlike Delete in the
// context menu, which removes just the selection.
TEST_F(EditCommandsTest, DeleteEmptiesTheEditorAndUndoBringsItBack)
{
    load("<a>\n  <b/>\n</a>");
    run("select 0 1 0 2\nkey Ctrl+Del");
    EXPECT_EQ(joined("show lines"), "line 0: ");
    EXPECT_EQ(one("show caret"), "caret: 0 0");
    EXPECT_EQ(one("show modified"), "modified: yes");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: <a>\nline 1:   <b/>\nline 2: </a>");
}

TEST_F(EditCommandsTest, WholeTextCommandsUndoInOneStep)
{
    discardingEdits();
    const QString templateLines = QString::fromStdString(joined("click New1\nshow lines"));
    for (const char* command : {"click ToolButton2", "answer config - UTF-8 - apply\nclick ToolButton18",
                                "addnode open\naddnode name b\naddnode add"}) {
        discardingEdits();
        run("click New1");
        run(QString::fromLatin1(command));
        // The command has to change the template first; otherwise the comparison after the undo
        // would pass without proving anything.
        EXPECT_NE(joined("show lines"), templateLines.toStdString()) << command;
        run("click Undo1");
        EXPECT_EQ(joined("show lines"), templateLines.toStdString()) << command;
    }
}

TEST_F(EditCommandsTest, DeleteLineCases)
{
    load("a\nb\nc\nd\ne\nf");
    run("caret 4 0\nkey Ctrl+Y");
    EXPECT_EQ(joined("show lines"), "line 0: a\nline 1: b\nline 2: c\nline 3: d\nline 4: f");
    run("select 1 0 3 1\nclick DeleteLine1");
    EXPECT_EQ(joined("show lines"), "line 0: a\nline 1: c\nline 2: d\nline 3: f");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: a\nline 1: b\nline 2: c\nline 3: d\nline 4: f");
}

TEST_F(EditCommandsTest, SelectAllOnOneEmptyLineSelectsNothing)
{
    run("key Ctrl+A");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 0");
}

// Going to the end and the start in turn keeps neighbouring letters from merging, so the 101
// letters are 101 steps. The history is capped at 100.
TEST_F(EditCommandsTest, HundredAndOneStepsKeepAHundred)
{
    for (int i = 0; i < 101; ++i)
        run(i % 2 == 0 ? "key Ctrl+End\ntype a" : "key Ctrl+Home\ntype b");
    EXPECT_EQ(one("show undo"), "undo: 100 redo: 0");
}

// After a load Undo and Redo are greyed, with no selection Copy, Cut and Delete are, and with no
// clipboard text Paste is. The second half supplies an edit, a selection and a text, and only Redo
// stays greyed.
TEST_F(EditCommandsTest, ContextMenuItemsFollowTheState)
{
    load("abc");
    run("set clipboard none\nrightclick 0 1");
    EXPECT_EQ(joined("show menu"),
              "menu: \"Undo\" greyed\nmenu: \"Redo\" greyed\nmenu: -\n"
              "menu: \"Copy\\tCtrl-C\" greyed\nmenu: \"Cut\\tCtrl-X\" greyed\n"
              "menu: \"Paste\\tCtrl-V\" greyed\nmenu: \"Delete\" greyed\nmenu: -\n"
              "menu: \"Select All\\tCtrl-A\" enabled\nmenu: \"Copy XPath\" enabled");
    run("type x\nselect 0 0 0 2\nset clipboard y\nrightclick 0 1");
    EXPECT_EQ(joined("show menu"),
              "menu: \"Undo\" enabled\nmenu: \"Redo\" greyed\nmenu: -\n"
              "menu: \"Copy\\tCtrl-C\" enabled\nmenu: \"Cut\\tCtrl-X\" enabled\n"
              "menu: \"Paste\\tCtrl-V\" enabled\nmenu: \"Delete\" enabled\nmenu: -\n"
              "menu: \"Select All\\tCtrl-A\" enabled\nmenu: \"Copy XPath\" enabled");
}

TEST_F(EditCommandsTest, ContextMenuDeleteRemovesOnlyTheSelection)
{
    load("abcdef");
    // The choice is queued before the right click because the menu is answered while that click is
    // handled. Columns 1 to 3 of "abcdef" are "bc", which leaves "adef".
    session.platform().queueMenuChoice("Delete");
    run("select 0 1 0 3\nrightclick 0 1");
    EXPECT_EQ(joined("show lines"), "line 0: adef");
}

// The number typed is the line counted from 0, so 3 gives caret 3 0. A line past the end, 99 of 5,
// goes to the start of the text. Input that is not a number gives a box and leaves the caret where
// it was, as Cancel does.
TEST_F(EditCommandsTest, GoToMovesTheCaretOrReportsTheField)
{
    load("a\nb\nc\nd\ne");
    run("click ToolButton16\nanswer goto 3 ok");
    EXPECT_EQ(one("show caret"), "caret: 3 0");
    run("answer goto 99 ok");
    EXPECT_EQ(one("show caret"), "caret: 0 0");
    run("caret 2 1\nanswer goto abc ok");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"'abc' is not a valid integer value.\"");
    EXPECT_EQ(one("show caret"), "caret: 2 1");
    run("answer goto 1 cancel");
    EXPECT_EQ(one("show caret"), "caret: 2 1");
    // Coming back to the main window keeps the document.
    EXPECT_EQ(run("show lines").value(0).toStdString(), "line 0: a");
}

TEST_F(EditCommandsTest, WordWrapTogglesItsCheckMark)
{
    TForm1& form = session.form();
    EXPECT_FALSE(form.action("WordWrap1")->isChecked());
    run("click WordWrap1");
    EXPECT_TRUE(form.action("WordWrap1")->isChecked());
    run("click WordWrap1");
    EXPECT_FALSE(form.action("WordWrap1")->isChecked());
}

}  // namespace
}  // namespace quillon
