// The main window's document state, close question, shortcuts and loading
// rules, driven through the script runner.
#include "app/command_table.h"
#include "app/tform1.h"
#include "platform/platform.h"
#include "tests/app/drive_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace quillon {
namespace {

using MainWindowTest = DriveTest;

// The window is marked as changed before anything is typed, so the mark alone does not mean the
// user has edited. Closing goes by this mark and asks even now, while New, Open and a drop ask
// nothing as long as the template is untouched.
TEST_F(MainWindowTest, StartsWithTheTemplateMarkedAsChanged)
{
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    EXPECT_EQ(one("show status"), "status: Status: changed");
    EXPECT_EQ(one("show modified"), "modified: yes");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
              "line 1: <xml>\n"
              "line 2:     <a/>\n"
              "line 3: </xml>");
}

TEST_F(MainWindowTest, TypingMarksTheCaptionOnce)
{
    // The file ends in a line break, yet opening it leaves the document unmodified: the caption
    // has no star until the first key is typed.
    const QString path = writeFile("doc.xml", "<a/>\r\n");
    run("answer open " + path + "\nclick ToolButton1");
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
    EXPECT_EQ(one("show status"), "status: Status: openned");
    run("type x");
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString());
    EXPECT_EQ(one("show status"), "status: Status: changed");
    // Typing into a document already marked must not add a second star, so the caption is compared
    // in full.
    run("type yz");
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString());
}

TEST_F(MainWindowTest, CloseAsksWhileThereAreChanges)
{
    // The answer has to be queued before the command that raises the question, because the box is
    // answered while that command is still running.
    run("answer question no\nclose");
    EXPECT_EQ(one("show running"), "running: yes");
    EXPECT_EQ(one("show boxes"), "box question \"Unsaved chances\" \"Are you sure you wish to exit\"");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    run("answer question yes\nclose");
    EXPECT_EQ(one("show running"), "running: no");
}

TEST_F(MainWindowTest, EveryCloseRouteAsksTheQuestion)
{
    // Answering No keeps the window alive, so one session can serve all three routes. Reading the
    // boxes also empties their record, which is why each round expects exactly one.
    for (const char* route : {"click Exit1", "click ToolButton5", "key F10"}) {
        run("answer question no\n" + QString::fromLatin1(route));
        EXPECT_EQ(one("show boxes"), "box question \"Unsaved chances\" \"Are you sure you wish to exit\"") << route;
        EXPECT_EQ(one("show running"), "running: yes") << route;
    }
    // The system's log-off query asks the same question; No refuses it.
    run("answer question no");
    EXPECT_FALSE(session.form().sessionMayEnd());
}

TEST_F(MainWindowTest, EveryCloseRouteAnsweredYesEndsTheProgram)
{
    for (const char* route : {"close", "click Exit1", "click ToolButton5", "key F10"}) {
        // Yes ends the program, and an ended session accepts no more typing, so each route needs a
        // session of its own.
        DriveSession fresh;
        fresh.run("type x");
        fresh.run("answer question yes");
        fresh.run(QString::fromLatin1(route));
        EXPECT_EQ(fresh.run("show running"), QStringList{"running: no"}) << route;
        // The runner outlives the window: a later command gets an error line in reply.
        EXPECT_EQ(fresh.run("type y"), QStringList{"error: the program has ended"}) << route;
    }
}

TEST_F(MainWindowTest, NoQuestionAfterOpeningAFile)
{
    // No answer is queued for a question here: Open may replace the untouched template unasked,
    // and a file just opened counts as unchanged, so close goes straight through.
    const QString path = writeFile("doc.xml", "<a/>");
    run("answer open " + path + "\nclick ToolButton1\nclose");
    EXPECT_EQ(one("show running"), "running: no");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
}

TEST_F(MainWindowTest, LoadingRulesForBreaksAndTabs)
{
    const QString path = writeFile("mixed.xml", QByteArray("a\tb\r\nc\rd\ne\r\n"));
    run("answer open " + path + "\nclick ToolButton1");
    EXPECT_EQ(joined("show lines"), "line 0: a\\x09b\nline 1: c\nline 2: d\nline 3: e");
    EXPECT_EQ(one("show caret"), "caret: 0 0");
}

TEST_F(MainWindowTest, MenuShortcutsReachTheMainWindowFirst)
{
    run("key Ctrl+A");
    EXPECT_EQ(one("show selection"), "selection: 0 0 3 6");
    // F2 opens the open dialog: with no answer queued it is cancelled.
    EXPECT_EQ(joined("key F2"), "error: open dialog shown with no answer queued; cancelled");
    // Setting the caret first drops the selection, so the q is added at the end and does not
    // replace the whole text. The typing is one undo step: Ctrl+Z moves it to the redo side,
    // Ctrl+Alt+Z moves it back.
    run("caret 3 6\ntype q\nkey Ctrl+Z");
    EXPECT_EQ(one("show undo"), "undo: 0 redo: 1");
    run("key Ctrl+Alt+Z");
    EXPECT_EQ(one("show undo"), "undo: 1 redo: 0");
}

TEST_F(MainWindowTest, AltAloneEntersTheMenuStrip)
{
    TForm1& form = session.form();
    EXPECT_EQ(form.ToolBar2()->activeAction(), nullptr);
    run("key Alt");
    // This must be an ASSERT, as the next line dereferences the action.
    ASSERT_NE(form.ToolBar2()->activeAction(), nullptr);
    EXPECT_EQ(form.ToolBar2()->activeAction()->text().toStdString(), "&File");
}

TEST_F(MainWindowTest, DroppedFilesReplaceTheTextAndKeepTheCaption)
{
    // Both files are loaded in turn, each replacing the text before it, so the last one remains. A
    // drop gives the document no file name, and the undo history starts empty, so the template
    // cannot be brought back by Undo.
    const QString first = writeFile("one.xml", "<one/>");
    const QString second = writeFile("two.xml", "<two/>\n<more/>");
    run("drop " + first + " " + second);
    EXPECT_EQ(joined("show lines"), "line 0: <two/>\nline 1: <more/>");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    EXPECT_EQ(one("show undo"), "undo: 0 redo: 0");
}

TEST_F(MainWindowTest, DroppingAMissingFileReportsItAndKeepsTheText)
{
    const QString missing = tempPath("missing.xml");
    run("drop " + missing);
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Cannot open file \\\"" + missing.toStdString() +
                                     "\\\". No such file or directory.\"");
    // Four lines are the start-up template, still in place after the failed load.
    EXPECT_EQ(run("show lines").size(), 4);
}

TEST_F(MainWindowTest, HiddenButtonsAndMenuItemTakeNoRoom)
{
    TForm1& form = session.form();
    for (const char* name : {"ToolButton14", "ToolButton13", "ToolButton16"}) {
        QAction* action = form.action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isVisible()) << name;
        QWidget* button = form.ToolBar1()->widgetForAction(action);
        // A tool bar may have no widget for an action, so null passes as well as a hidden button.
        EXPECT_TRUE(button == nullptr || !button->isVisible()) << name;
    }
    EXPECT_FALSE(form.action("Close1")->isVisible());
    for (const CommandRow& spec : toolBarRows()) {
        // A negative picture number marks a row without a picture; the others must resolve to a
        // path.
        if (spec.picture >= 0) {
            EXPECT_FALSE(toolBarPicturePath(spec.picture).isEmpty()) << spec.name;
        }
    }
}

// Every row of the command table is a control of the window that runs a
// handler or forwards to a control that exists; only the hidden Close item
// and the separators run nothing.
TEST_F(MainWindowTest, EveryCommandOfTheTableExistsAndEveryForwardResolves)
{
    // A copy of the tool bar's rows, so that the menus' rows can be appended and both checked in
    // one loop.
    std::vector<CommandRow> rows = toolBarRows();
    for (const MenuRows& menu : mainMenuRows())
        rows.insert(rows.end(), menu.items.begin(), menu.items.end());
    for (const CommandRow& row : rows) {
        EXPECT_NE(session.form().action(QString::fromLatin1(row.name)), nullptr) << row.name;
        if (row.forwardsTo) {
            EXPECT_NE(session.form().action(QString::fromLatin1(row.forwardsTo)), nullptr) << row.name;
            // A row has either a target or a handler, not both: a forwarding row with its own
            // handler could drift from what its target does.
            EXPECT_EQ(row.handler, nullptr) << row.name;
        } else if (!row.isSeparator() && std::string(row.name) != "Close1") {
            EXPECT_NE(row.handler, nullptr) << row.name;
        }
    }
}

// A forwarding row runs exactly what its target runs.
TEST_F(MainWindowTest, ForwardingItemsRunTheirButtonsCommands)
{
    const QString path = writeFile("doc.xml", "<a/>");
    run("answer open " + path + "\nclick Open1");
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
    run("click ToolButton15");
    EXPECT_EQ(run("show lines").value(1).toStdString(), "line 1: <xml>");
}

TEST_F(MainWindowTest, UnknownCommandsAreReportedAndTheRunnerGoesOn)
{
    EXPECT_EQ(one("frobnicate"), "error: unknown command: frobnicate");
    // A reply to a second command shows that the error did not end the session.
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
}

struct FullStopCase {
    const char* message;
    const char* shown;
};

TEST(ErrorBoxText, AddsAFullStopAfterLettersAndDigitsOnly)
{
    // Only the last character decides: "Line: 12" ends in a digit and gains a full stop, while
    // "trailing " ends in a space and stays as it is. An empty message has no last character and
    // stays empty.
    const FullStopCase cases[] = {
        {"No active document", "No active document."},
        {"Line: 12", "Line: 12."},
        {"Done.", "Done."},
        {"Wow!", "Wow!"},
        {"(see above)", "(see above)"},
        {"trailing ", "trailing "},
        {"", ""},
    };
    for (const FullStopCase& c : cases)
        EXPECT_EQ(errorBoxText(QString::fromLatin1(c.message)).toStdString(), c.shown) << c.message;
}

}  // namespace
}  // namespace quillon
