// Unsaved edits survive the end of the program: quillon-drive started as a
// child with a state folder of its own, killed or terminated while it holds
// edits, and started again.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace quillon {
namespace {

// Each test runs quillon-drive twice or more, or once to its end, against one temporary state
// folder. The first child is stopped by a signal with edits in hand; a later child finds the copy
// left in that folder and answers the question about it. The copies on disk are counted between
// the runs. The state and file folders belong to the fixture, so they outlive the children but not
// the test.
class CrashRecoveryTest : public testing::Test {
protected:
    // A child run of quillon-drive; `script` is fed to it, and the run goes
    // on until it ends or is stopped.
    void start(QProcess& child, const QByteArray& script)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Shared by the runs of one test, so the second child finds what the first one left, and
        // the user's own state folder stays out of it.
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
        environment.insert(QStringLiteral("QUILLON_RECOVERY_SECONDS"), recoverySeconds);
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(QUILLON_DRIVE_PROGRAM), QStringList{});
        ASSERT_TRUE(child.waitForStarted(10000));
        child.write(script);
        // With nothing to write, waitForBytesWritten returns false, so an empty script is let
        // through.
        ASSERT_TRUE(script.isEmpty() || child.waitForBytesWritten(10000));
    }
    // A whole run: the script, then the end of its input.
    QString runToEnd(const QByteArray& script)
    {
        QProcess child;
        start(child, script);
        // The end of the input is what lets the child finish by itself; without it the wait below
        // would run out.
        child.closeWriteChannel();
        EXPECT_TRUE(child.waitForFinished(60000));
        return QString::fromUtf8(child.readAllStandardOutput());
    }
    QStringList copies() const
    {
        return QDir(state.filePath(QStringLiteral("quillon"))).entryList({QStringLiteral("*.copy")}, QDir::Files);
    }
    // Waits until a copy is on disk.
    bool copyAppears()
    {
        // At most 200 rounds of 50 ms, so about 10 s before it gives up.
        for (int i = 0; i < 200 && copies().isEmpty(); ++i)
            QThread::msleep(50);
        return !copies().isEmpty();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed and flushed as it goes out of scope, before a child can be started on
        // it.
        return file.fileName();
    }

    // Passed to the child through its environment, so a test that needs another interval must set
    // it before start.
    QString recoverySeconds = QStringLiteral("0.2");
    QTemporaryDir state;
    QTemporaryDir files;
};

struct EndCase {
    const char* name;
    int signal;
    // An empty script leaves the child waiting for input, as its input channel is still open.
    const char* waitScript;  // what the child does while it is stopped
};

TEST_F(CrashRecoveryTest, EditsLeftByAnEndedProgramAreOfferedAtTheNextStart)
{
    const EndCase cases[] = {
        {"killed", SIGKILL, "sleep 20000\n"},
        {"terminated", SIGTERM, "sleep 20000\n"},
        {"terminated while it waits for input", SIGTERM, ""},
        {"hung up", SIGHUP, "sleep 20000\n"},
    };
    for (const EndCase& c : cases) {
        const QString path = writeFile(QStringLiteral("doc.xml"), "<doc/>\n");
        QProcess child;
        // Column 6 is the end of <doc/>. The sleep gives the child time to write a copy before it
        // reports on it.
        start(child, "answer open " + path.toUtf8() + "\nclick ToolButton1\ncaret 0 6\ntype <!--unsaved-->\n" +
                         "sleep 400\nshow recovery\n" + c.waitScript);
        // Must come before the signal: SIGKILL cannot be caught, so a killed child has no chance
        // to write a copy at its end.
        ASSERT_TRUE(copyAppears()) << c.name;
        ::kill(static_cast<pid_t>(child.processId()), c.signal);
        ASSERT_TRUE(child.waitForFinished(20000)) << c.name;
        // Exactly one: ending by a signal must neither remove the copy nor add a second one beside
        // it.
        ASSERT_EQ(copies().size(), 1) << c.name;

        const QString out = runToEnd("answer question yes\nshow boxes\nshow lines\nshow caption\nshow recovery\n");
        EXPECT_TRUE(out.contains("box question \"Recover\" \"Recover unsaved changes to " + path + " from "))
            << c.name << "\n"
            << out.toStdString();
        EXPECT_TRUE(out.contains("line 0: <doc/><!--unsaved-->\n")) << c.name << "\n" << out.toStdString();
        // The asterisk shows that the recovered text counts as changed, under the name of the file
        // it came from.
        EXPECT_TRUE(out.contains("caption: * Quillon - " + path + "\n")) << c.name << "\n" << out.toStdString();
        // That run ended normally with the edits unsaved, and chose to discard them.
        EXPECT_TRUE(copies().isEmpty()) << c.name;
        // Still the seven bytes of <doc/> and its line break: recovery alone does not write the
        // file.
        EXPECT_EQ(QFile(path).size(), 7);
    }
}

// Long before the next copy is due, the end of the session writes one.
TEST_F(CrashRecoveryTest, TheEndOfTheSessionWritesTheCopyAtOnce)
{
    // Far longer than the test takes, so the timer cannot be what writes the copy.
    recoverySeconds = QStringLiteral("1000");
    QProcess child;
    start(child, "type <!--now-->\nshow recovery\nsleep 20000\n");
    // Waits for the child's answer, which shows that it has taken the edit. A signal sent earlier
    // could find nothing to keep.
    for (int i = 0; i < 200 && !child.readAllStandardOutput().contains("recovery: none"); ++i)
        child.waitForReadyRead(50);
    // Nothing is on disk yet, so the copy counted below was written in answer to SIGTERM.
    EXPECT_TRUE(copies().isEmpty());
    ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    ASSERT_TRUE(child.waitForFinished(20000));
    ASSERT_EQ(copies().size(), 1);
    const QString out = runToEnd("answer question yes\nshow lines\nshow caption\n");
    EXPECT_TRUE(out.contains("line 0: <!--now-->")) << out.toStdString();
    // The text had no file, so the caption has no path, just the mark of a change.
    EXPECT_TRUE(out.contains("caption: * Quillon\n")) << out.toStdString();
}

TEST_F(CrashRecoveryTest, NoDeletesTheCopyAndSaveOfTheRecoveredTextWritesItsFile)
{
    const QString path = writeFile(QStringLiteral("doc.xml"), "<doc/>");
    const QByteArray edit = "answer open " + path.toUtf8() + "\nclick ToolButton1\ncaret 0 6\ntype <!--kept-->\n";
    // No comes first because it leaves the file at <doc/>, which the second round needs as its
    // start. Yes is followed by a save that changes it.
    for (const bool yes : {false, true}) {
        QProcess child;
        start(child, edit + "sleep 20000\n");
        ASSERT_TRUE(copyAppears());
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));
        // The save after yes gives no file name: the recovered text must still know its own path.
        const QString out = runToEnd(yes ? "answer question yes\nclick ToolButton6\nshow boxes\nshow recovery\n"
                                         : "answer question no\nshow lines\nshow recovery\n");
        EXPECT_TRUE(out.contains("recovery: none")) << out.toStdString();
        EXPECT_TRUE(copies().isEmpty()) << out.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), yes ? QByteArray("<doc/><!--kept-->") : QByteArray("<doc/>"));
    }
}

TEST_F(CrashRecoveryTest, NoCopyIsKeptForTextWithoutEditsOrOnceSaved)
{
    const QString path = writeFile(QStringLiteral("doc.xml"), "<doc/>");
    // Typing and undoing leaves no edits, so no copy may appear even after the sleep. The second
    // part makes a real edit, waits for its copy and then saves.
    const QString out = runToEnd(
        "show recovery\ntype x\nclick Undo1\nsleep 400\nshow recovery\n"
        "answer open " +
        path.toUtf8() +
        "\nclick ToolButton1\ncaret 0 6\ntype <!--a-->\n"
        "sleep 400\nshow recovery\nclick ToolButton6\nshow recovery\n");
    // Four answers in order: at the start, after the undo, with an unsaved edit and after the
    // save.
    const QStringList shown = out.split('\n').filter("recovery:");
    ASSERT_EQ(shown.size(), 4) << out.toStdString();
    EXPECT_EQ(shown[0], "recovery: none");
    EXPECT_EQ(shown[1], "recovery: none");
    EXPECT_TRUE(shown[2].startsWith("recovery: \"" + state.path())) << shown[2].toStdString();
    EXPECT_EQ(shown[3], "recovery: none");
}

}  // namespace
}  // namespace quillon
