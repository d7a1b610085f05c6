// Long commands run their work off the window's thread: Esc stops them with
// everything as it was and no box, and keys pressed meanwhile reach nothing.
#include "tests/app/drive_fixture.h"
#include "tests/app/large_catalogue.h"

namespace quillon {
namespace {

class LongWorkTest : public DriveTest {
protected:
    void SetUp() override
    {
        path = writeFile("catalogue.xml", largeCatalogue(600000));
        other = writeFile("other.xml", largeCatalogue(600000));
        openDiscarding(path);
        // An unsaved edit, so that Save has something to write.
        run("caret 1 0\ntype <!-- mine -->");
        session.platform().takeBoxes();
    }

    // Everything a cancelled command must leave as it was; the file is
    // compared apart.
    std::string state()
    {
        return joined(
            "show lines 0 4\nshow undo\nshow caption\nshow status\nshow modified\nshow xml 0 4\nshow problems\n"
            "show results");
    }

    // The boxes shown since the last look, but for the question about
    // unsaved edits that Open asks before its long step.
    std::string boxesButQuestions()
    {
        QStringList shown = run("show boxes");
        shown.removeIf([](const QString& box) { return box.startsWith(QLatin1String("box question")); });
        return shown.join(QLatin1Char('\n')).toStdString();
    }

    QString path;
    QString other;  // for Open
};

struct CancelCase {
    const char* name;
    const char* script;
};

TEST_F(LongWorkTest, EscDuringTheLongStepLeavesEverythingAsItWas)
{
    const CancelCase commands[] = {
        {"Format", "click ToolButton2"},
        {"Validate", "click ToolButton9"},
        {"Save", "click ToolButton6"},
        {"Config", "answer config - UTF-8 - apply\nclick ToolButton18"},
        {"XPath", "xpath \"//book[@id='b599999']\""},
        {"Open", "answer question yes\nanswer open OTHER\nclick ToolButton1"},
        {"Add Node", "addnode open"},
        {"Add", "addnode name extra\naddnode add"},
    };
    const QByteArray file = readFile(path);
    for (const CancelCase& command : commands) {
        for (const int milliseconds : {0, 25, 60}) {
            SCOPED_TRACE(std::string(command.name) + " cancelled after " + std::to_string(milliseconds) + " ms");
            const std::string before = state();
            run(QStringLiteral("cancel after %1\n").arg(milliseconds) +
                QString::fromLatin1(command.script).replace(QStringLiteral("OTHER"), other));
            // A step quicker than the moment is over before Esc could stop it.
            if (milliseconds > 0 && one("show cancel") == "cancel: late") {
                run("show boxes");
                continue;
            }
            EXPECT_EQ(one("show cancel"), "cancel: pressed");
            EXPECT_EQ(state(), before);
            EXPECT_EQ(boxesButQuestions(), "");
            EXPECT_TRUE(readFile(path) == file) << "the file was written";
            EXPECT_EQ(one("show progress").rfind("progress: ", 0), 0u);
        }
    }
    // Not stopped, the same commands do their work.
    run("click ToolButton6");
    EXPECT_EQ(one("show modified"), "modified: no");
    EXPECT_FALSE(readFile(path) == file) << "Save wrote nothing";
}

// Find's scan of the text runs as a long step too; the caret and the
// selection only move once it is over. (Print's is stopped in the print
// test, which has a printer.)
TEST_F(LongWorkTest, EscDuringFindLeavesTheSelectionAndShowsNoBox)
{
    run("find b599999\nshow boxes\ncaret 2 0");
    const std::string before = state() + joined("show caret\nshow selection");
    run("cancel after 0\nfind b599999");
    EXPECT_EQ(state() + joined("show caret\nshow selection"), before);
    EXPECT_EQ(boxesButQuestions(), "");

    // Not stopped, it finds the last book, near the end.
    run("find b599999");
    EXPECT_EQ(boxesButQuestions(), "");
    const QStringList caret = QString::fromStdString(one("show caret")).split(QLatin1Char(' '));
    EXPECT_GT(caret.value(1).toInt(), 590000) << caret.join(QLatin1Char(' ')).toStdString();
}

TEST_F(LongWorkTest, KeysPressedDuringTheLongStepReachNothing)
{
    // Config's new text is written on its step too; each command's text
    // comes whole, after the step, with nothing typed in it.
    const struct {
        const char* name;
        const char* script;
        const char* lines;  // 0 to 3
    } commands[] = {
        {"Format", "click ToolButton2",
         "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
         "line 1: <!-- mine -->\n"
         "line 2: <catalog>\n"
         "line 3:   <book id=\\\"b0\\\">"},
        {"Config", "answer config - UTF-8 - apply\nclick ToolButton18",
         "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
         "line 1: <!-- mine -->\n"
         "line 2: <catalog>\n"
         "line 3: <book id=\\\"b0\\\"><title>Title 0</title><price>0.50</price></book>"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // Each starts from the text as it was opened and edited.
        if (one("show undo") != "undo: 1 redo: 0")
            run("click Undo1");
        // Letters for the editor, Undo's shortcut and Open's key.
        run(QStringLiteral("key during Q, Ctrl+Z, Q, F2\n") + QString::fromLatin1(command.script));
        EXPECT_EQ(joined("show lines 0 3"), command.lines);
        EXPECT_EQ(one("show undo"), "undo: 2 redo: 0");
        EXPECT_EQ(joined("show boxes"), "");
    }
    // Keys after the command reach the editor as ever.
    run("caret 0 0\nkey Q");
    EXPECT_EQ(one("show lines 0 0").substr(0, 10), "line 0: q<");
}

}  // namespace
}  // namespace quillon
