// Search and Print on the real main window through the script runner: the
// Find window, each Find Next press, and the Print command's errors.
#include "app/tform1.h"
#include "dialogs/find_dialog.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillon {
namespace {

// Drives the Find window and the Print command with script lines and compares the state they print
// with exact strings. A test usually loads a document, runs commands and then reads the selection,
// caret, dialog or message boxes. Steps within a test build on each other, since a search
// continues from where the last one left the caret and the dialog keeps its options.
class SearchPrintTest : public DriveTest {
protected:
    void load(const QByteArray& text) { run("drop " + writeFile("doc.xml", text)); }
    // Looked up by object name and dereferenced at once, so the form must already own a child with
    // that name.
    FindDialog& dialog() { return *session.form().findChild<FindDialog*>(QStringLiteral("AdvMemoFindDialog1")); }
    TAdvMemo& memo() { return *session.form().AdvMemo1(); }

    const std::string notFound =
        "box info \"Information\" \"Finished searching the document. The search item was not found.\"";
};

TEST_F(SearchPrintTest, FindStepsThroughALineThenOnAndReportsTheEnd)
{
    load("ab ab\r\nx\r\nab\r\n");
    // Taken after the load, so the comparison at the end covers the searches alone.
    const std::string undoBefore = one("show undo");
    const std::string captionBefore = one("show caption");

    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 2");
    EXPECT_EQ(one("show caret"), "caret: 0 0");
    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 0 3 0 5");
    EXPECT_EQ(one("show caret"), "caret: 0 3");
    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 2 0 2 2");
    EXPECT_EQ(one("show find"), "find: open \"ab\" down word no case no flag yes");
    EXPECT_TRUE(session.run("show boxes").isEmpty());

    // Past the last hit: the selection goes to the top, the caret stays.
    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 0");
    EXPECT_EQ(one("show caret"), "caret: 2 0");
    EXPECT_EQ(one("show boxes"), notFound);
    EXPECT_EQ(one("show find"), "find: open \"ab\" down word no case no flag yes");

    // The next press starts on the caret's line, from its start.
    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 2 0 2 2");

    // Finding changes nothing in the document.
    EXPECT_EQ(one("show undo"), undoBefore);
    EXPECT_EQ(one("show caption"), captionBefore);
}

TEST_F(SearchPrintTest, UpTakesTheLastOccurrenceBeforeTheHitThenTheLinesAbove)
{
    load("ab\r\nab ab ab\r\n");
    // Column 8 is the end of "ab ab ab", so the hit at 6 to 8 lies wholly before the caret.
    run("caret 1 8");
    run("find ab up");
    EXPECT_EQ(one("show selection"), "selection: 1 6 1 8");
    run("find ab up");
    EXPECT_EQ(one("show selection"), "selection: 1 3 1 5");
    run("find ab up\nfind ab up");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 2");
    run("find ab up");
    EXPECT_EQ(one("show boxes"), notFound);
    EXPECT_EQ(one("show caret"), "caret: 0 0");
}

TEST_F(SearchPrintTest, WholeWordAndMatchCaseComeFromTheDialog)
{
    load("xab ab\r\nAB\r\nab\r\n");
    run("find ab word");  // line 0 offers only "xab", which is no whole word
    EXPECT_EQ(one("show selection"), "selection: 1 0 1 2");
    // With case on, the search leaves the "AB" it stands on and skips to the lower-case line.
    run("find ab word case");
    EXPECT_EQ(one("show selection"), "selection: 2 0 2 2");
    run("caret 0 0\nfind AB case");
    EXPECT_EQ(one("show selection"), "selection: 1 0 1 2");
}

TEST_F(SearchPrintTest, SearchCollapsesTheSelectionAtTheTopAndKeepsTheCaret)
{
    load("one\r\ntwo ab\r\n");
    // Selecting leaves the caret at the far end, 1 3. The button then moves the selection to the
    // top without moving the caret, so the two are checked separately.
    run("select 1 0 1 3");
    run("click ToolButton11");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 0");
    EXPECT_EQ(one("show caret"), "caret: 1 3");
    EXPECT_EQ(one("show find"), "find: open \"\" down word no case no flag yes");

    // Pressed again while open: the field keeps its text, the selection goes again.
    run("find ab");
    EXPECT_EQ(one("show selection"), "selection: 1 4 1 6");
    run("click ToolButton11");
    EXPECT_EQ(one("show selection"), "selection: 0 0 0 0");
    EXPECT_EQ(one("show caret"), "caret: 1 4");
    EXPECT_EQ(one("show find"), "find: open \"ab\" down word no case no flag yes");
}

// Closing keeps both the text and the options; it is opening from the closed state that empties
// the field. The flag follows whether the dialog is open.
TEST_F(SearchPrintTest, OptionsLastTheRunAndAReopenedDialogHasAnEmptyField)
{
    run("find AB up word case");
    EXPECT_EQ(one("show find"), "find: open \"AB\" up word yes case yes flag yes");
    run("finddialog cancel");
    EXPECT_EQ(one("show find"), "find: closed \"AB\" up word yes case yes flag no");
    run("click ToolButton11");
    EXPECT_EQ(one("show find"), "find: open \"\" up word yes case yes flag yes");
    run("finddialog close");
    EXPECT_EQ(one("show find"), "find: closed \"\" up word yes case yes flag no");
}

TEST_F(SearchPrintTest, EmptyAndOverlongSearchTexts)
{
    load("ab\r\n");
    // An empty text matches nowhere and is reported as not found.
    run("find \"\"");
    EXPECT_EQ(one("show boxes"), notFound);
    // The 300 letters exceed what the field takes, so the text is cut to the limit.
    run("find " + QString(300, QLatin1Char('a')));
    EXPECT_EQ(dialog().searchText().size(), FindDialog::kMaxTextLength);
}

TEST_F(SearchPrintTest, TheSelectionShowsWhileTheDialogIsOpen)
{
    // Focus is taken away first, so that the open dialog is the only thing that changes between
    // the checks.
    memo().clearFocus();
    ASSERT_FALSE(memo().hasFocus());
    EXPECT_FALSE(memo().selectionShown());
    run("click ToolButton11");
    EXPECT_TRUE(memo().selectionShown());
    run("finddialog cancel");
    // Cleared again in case closing the dialog gave the focus back to the editor.
    memo().clearFocus();
    EXPECT_FALSE(memo().selectionShown());
}

TEST_F(SearchPrintTest, TheDialogOpensBesideTheEditorOrAtTheDesktopCorner)
{
    TForm1& form = session.form();
    form.move(40, 30);
    const QPoint editorOffset = memo().mapTo(&form, QPoint(0, 0));
    ASSERT_GT(editorOffset.y(), 0);  // the editor lies below the bars
    run("click ToolButton11");
    // The editor's offset counts twice: once within its global corner and once added on top. With
    // the editor 60 pixels below the form's top, the dialog opens 60 pixels below the editor's own
    // corner.
    EXPECT_EQ(dialog().pos(), memo().mapToGlobal(memo().contentsRect().topLeft()) + editorOffset);

    // Raised again while open, it stays where the user left it.
    dialog().move(dialog().pos() + QPoint(7, 9));
    const QPoint moved = dialog().pos();
    run("click ToolButton11");
    EXPECT_EQ(dialog().pos(), moved);

    // The dialog has to be closed here, because raising an open one keeps its position and would
    // not place it anew.
    run("finddialog cancel");
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The form's corner lies beyond the right and bottom edges of the whole desktop, so a place
    // beside the editor would be out of sight and the desktop's top left corner is used.
    form.move(desktop.right() + 50, desktop.bottom() + 50);
    run("click ToolButton11");
    EXPECT_EQ(dialog().pos(), desktop.topLeft());
}

TEST_F(SearchPrintTest, PrintErrorsGoToTheErrorBox)
{
    run("printer none\nprint");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"There is no default printer currently selected.\"");
    // The menu item must report the same error as the script's print command.
    run("click Print1");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"There is no default printer currently selected.\"");
    run("printer NoSuchPrinter\nprint");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"The printer \\\"NoSuchPrinter\\\" is not available.\"");
    // The print status repeats the box's message without its final full stop.
    EXPECT_EQ(one("show print"), "print: error: The printer \\\"NoSuchPrinter\\\" is not available");
}

TEST_F(SearchPrintTest, RunnerCommandsRefuseBadArguments)
{
    // A refused command answers with its own error line, which one() returns directly, so no
    // message box is read here.
    EXPECT_EQ(one("find ab sideways"), "error: unknown find option: sideways");
    EXPECT_EQ(one("find"), "error: find takes a search text and then up, word or case");
    EXPECT_EQ(one("finddialog open"), "error: finddialog takes cancel or close");
    EXPECT_EQ(one("print now"), "error: print takes nothing");
    EXPECT_EQ(one("printer"), "error: printer takes none, system or a printer name");
}

}  // namespace
}  // namespace quillon
