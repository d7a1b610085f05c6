// The usual keys of a desktop editor and the menus' access keys: each runs
// its command, and none takes a key the window or the editor already uses.
#include "app/command_table.h"
#include "app/tform1.h"
#include "app/program_windows.h"
#include "dialogs/tfrm_goto.h"
#include "tests/app/drive_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace quillon {
namespace {

// The tests drive one editor session with script commands and compare the lines that the show
// commands print. A key is pressed by name, so a test passes only when the shortcut reaches its
// command. The last two tests leave the scripts and walk the menu table, comparing each row with
// the action built for it.
class UsualKeysTest : public DriveTest {
protected:
    void load(const QByteArray& text)
    {
        // The answer has to be queued before the click, because an open dialog that finds none is
        // cancelled with an error.
        run("answer open " + writeFile(QStringLiteral("keys.xml"), text) + "\nclick ToolButton1");
    }
};

TEST_F(UsualKeysTest, FileKeysRunTheirCommands)
{
    // With no answer queued, the error names the dialog that was cancelled. That shows which
    // command the key reached without loading or saving anything.
    EXPECT_EQ(joined("key Ctrl+O"), "error: open dialog shown with no answer queued; cancelled");
    EXPECT_EQ(joined("key F2"), "error: open dialog shown with no answer queued; cancelled");
    EXPECT_EQ(joined("key Ctrl+Shift+S"), "error: save dialog shown with no answer queued; cancelled");
    const QString path = writeFile(QStringLiteral("saved.xml"), "<old/>\n");
    // The first space after "type" ends the command word and the second is typed. At column 4,
    // just behind "<old", this gives <old x="1"/>.
    run("answer open " + path + "\nkey Ctrl+O\ncaret 0 4\ntype  x=\"1\"");
    run("key Ctrl+S");
    // Ctrl+S finds the path from the earlier open, as no save answer is queued here.
    EXPECT_EQ(readFile(path), QByteArray("<old x=\"1\"/>\n"));
    EXPECT_EQ(one("show status"), "status: Status: saved");
    run("key Ctrl+N");
    EXPECT_EQ(run("show lines").value(1).toStdString(), "line 1: <xml>");
}

TEST_F(UsualKeysTest, FindKeysSearchAgainDownAndUp)
{
    load("<a>\n<b/>\n<b/>\n<b/>\n</a>\n");
    // With no search yet, F3 opens the Find window as Ctrl+F does.
    run("key Ctrl+F");
    EXPECT_EQ(one("show find"), "find: open \"\" down word no case no flag yes");
    run("finddialog close");
    // The desktop gives the main window back its activation; the offscreen one does not.
    QApplication::setActiveWindow(&session.form());
    run("key F3");
    EXPECT_EQ(one("show find"), "find: open \"\" down word no case no flag yes");
    run("find b\nfinddialog close");
    EXPECT_EQ(one("show caret"), "caret: 1 1");
    run("key F3");
    EXPECT_EQ(one("show caret"), "caret: 2 1");
    run("key F3");
    EXPECT_EQ(one("show caret"), "caret: 3 1");
    run("key Shift+F3");
    EXPECT_EQ(one("show caret"), "caret: 2 1");
    run("key F3\nkey F3");
    EXPECT_EQ(one("show boxes"),
              "box info \"Information\" \"Finished searching the document. The search item was not found.\"");
}

TEST_F(UsualKeysTest, GoToIsInTheEditMenuWithCtrlG)
{
    load("<a>\n<b/>\n<c/>\n</a>\n");
    // Checked first, so that the window seen after the key was opened by the key.
    EXPECT_FALSE(session.windows().FrmGoto->isVisible());
    run("key Ctrl+G");
    EXPECT_TRUE(session.windows().FrmGoto->isVisible());
    run("answer goto 2 ok");
    EXPECT_EQ(one("show caret"), "caret: 2 0");
    EXPECT_EQ(session.form().action(QStringLiteral("Goto1"))->text().toStdString(), "&Go to line...");
    run("answer goto 0 ok\nclick Goto1\nanswer goto 3 ok");
    EXPECT_EQ(one("show caret"), "caret: 3 0");
}

// The keys the editor handles itself, which no menu key may take from it.
const QList<QKeySequence>& editorKeys()
{
    // Built on the first call and shared afterwards. Qt reports Shift+Tab as Backtab, hence the
    // last entry.
    static const QList<QKeySequence> keys = {
        QKeySequence(Qt::CTRL | Qt::Key_X),         QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        QKeySequence(Qt::CTRL | Qt::Key_Insert),    QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        QKeySequence(Qt::ALT | Qt::Key_Backspace),  QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace),
        QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::Key_Tab),
        QKeySequence(Qt::SHIFT | Qt::Key_Backtab),
    };
    return keys;
}

TEST_F(UsualKeysTest, NoKeyIsTakenTwiceOrFromTheEditor)
{
    // One set serves all the menus, so a key used in two different menus is caught as well as one
    // used twice in the same menu.
    QSet<QString> seen;
    for (const MenuRows& menu : mainMenuRows()) {
        for (const CommandRow& row : menu.items) {
            QAction* action = session.form().action(QString::fromLatin1(row.name));
            // This stops the test on a missing action, since the pointer is used next. It holds
            // for separator rows too, which also need an action under their name.
            ASSERT_NE(action, nullptr) << row.name;
            // An action can carry several shortcuts, and each of them counts as taken.
            for (const QKeySequence& key : action->shortcuts()) {
                const QString text = key.toString();
                EXPECT_FALSE(seen.contains(text)) << text.toStdString() << " twice";
                seen.insert(text);
                EXPECT_FALSE(editorKeys().contains(key)) << text.toStdString() << " is the editor's";
            }
        }
    }
    // The loops above would also pass with no shortcuts set, so the expected ones are looked up by
    // name.
    for (const char* usual : {"Ctrl+N", "Ctrl+O", "F2", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+F", "F3", "Shift+F3", "Ctrl+G"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(usual))) << usual;
}

// An access key is the letter after "&"; each menu's own are distinct, and
// the caption without the mark is the table's.
QChar accessKey(const QString& text)
{
    // "&Go to line..." gives "g". Lower case makes "&Go" and "&goto" clash, as they do for the
    // user. A text without the mark, or with the mark as its last character, gives a null QChar,
    // which the test below reports.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

TEST_F(UsualKeysTest, EveryMenuAndItemHasItsOwnAccessKey)
{
    QMenuBar& bar = *session.form().ToolBar2();
    QSet<QChar> menuKeys;
    for (const MenuRows& menu : mainMenuRows()) {
        QMenu* shown = bar.findChild<QMenu*>(QString::fromLatin1(menu.name));
        ASSERT_NE(shown, nullptr) << menu.name;
        const QChar key = accessKey(shown->title());
        EXPECT_FALSE(key.isNull()) << menu.name;
        EXPECT_FALSE(menuKeys.contains(key)) << menu.name;
        menuKeys.insert(key);
        EXPECT_EQ(QString(shown->title()).remove(QLatin1Char('&')).toStdString(), menu.caption);
        // A new set for each menu: two menus may use the same letter for their items, but two
        // items of one menu may not.
        QSet<QChar> itemKeys;
        for (const CommandRow& row : menu.items) {
            const QAction* action = session.form().action(QString::fromLatin1(row.name));
            // Separators and hidden rows cannot be chosen by letter, so they need no access key.
            if (row.isSeparator() || !row.visible)
                continue;
            const QChar itemKey = accessKey(action->text());
            EXPECT_FALSE(itemKey.isNull()) << row.name;
            EXPECT_FALSE(itemKeys.contains(itemKey)) << row.name;
            itemKeys.insert(itemKey);
            EXPECT_EQ(QString(action->text()).remove(QLatin1Char('&')).toStdString(), row.caption);
        }
    }
}

}  // namespace
}  // namespace quillon
