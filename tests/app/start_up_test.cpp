// A file named on the command line: the program starts as usual and then
// opens it exactly as the Open command would, through quillon-drive's session.
#include "app/command_line.h"
#include "app/main_controller.h"
#include "app/product.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "platform/scripted_platform.h"
#include "tools/drive_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quillon {
namespace {

// What the window shows once a command has run: everything Open touches.
const QString kLookAtEverything = QStringLiteral(
    "show caption\nshow status\nshow modified\nshow lines\nshow xml\nshow boxes\nshow undo\nshow caret\nshow config");

class StartUpTest : public testing::Test {
protected:
    // Starts the program with these arguments after the program's name and
    // returns what the script prints.
    QStringList startWith(const QStringList& arguments, const QString& script)
    {
        const CommandLine commandLine = parseCommandLine(QStringList{QStringLiteral("quillon")} + arguments, {});
        EXPECT_FALSE(commandLine.exitCode.has_value());
        session.reset();
        session = std::make_unique<DriveSession>(commandLine.file);
        return run(script);
    }
    QStringList run(const QString& script)
    {
        QStringList out;
        for (const QString& line : script.split(QLatin1Char('\n')))
            out << session->run(line);
        return out;
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(temp.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir temp;
    std::unique_ptr<DriveSession> session;
};

// Every kind of file Open handles, opened once from the command line and
// once with the Open command in a program started without one: the window
// must end up the same.
TEST_F(StartUpTest, AFileArgumentLeavesWhatTheOpenCommandLeaves)
{
    struct Case {
        const char* name;
        QString path;
    };
    QDir(temp.path()).mkdir(QStringLiteral("folder.xml"));
    const QString unreadable = writeFile(QStringLiteral("unreadable.xml"), "<r/>");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const Case cases[] = {
        {"WellFormed", writeFile(QStringLiteral("doc.xml"), "<a>\r\n\t<b/>\r\n</a>\r\n")},
        {"Empty", writeFile(QStringLiteral("empty.xml"), "")},
        {"NotWellFormed", writeFile(QStringLiteral("bad.xml"), "<a>\n<b></a>\n")},
        {"Missing", temp.filePath(QStringLiteral("missing.xml"))},
        {"Folder", temp.filePath(QStringLiteral("folder.xml"))},
        {"Unreadable", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList fromCommandLine = startWith({c.path}, kLookAtEverything);
        startWith({}, QStringLiteral("answer open \"%1\"\nclick ToolButton1").arg(c.path));
        EXPECT_EQ(fromCommandLine.join(QLatin1Char('\n')).toStdString(),
                  run(kLookAtEverything).join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(StartUpTest, AFileArgumentIsWhatTheUserSees)
{
    const QString path = writeFile(QStringLiteral("doc.xml"), "<a>\r\n\t<b/>\r\n</a>\r\n");
    EXPECT_EQ(startWith({path}, QStringLiteral("show caption\nshow status\nshow modified\nshow lines\nshow boxes"))
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "caption: Quillon - " + path.toStdString() +
                  "\nstatus: Status: openned\nmodified: no\n"
                  "line 0: <a>\nline 1: \\x09<b/>\nline 2: </a>");
    // The template came first: New filled in the configuration dialog.
    EXPECT_EQ(run(QStringLiteral("show config")).join(QLatin1Char('\n')).toStdString(),
              "config: \"1.0\" \"ISO-8859-1\" \"libxml2\"");
}

// An empty argument names no file, and is reported like a missing one.
TEST_F(StartUpTest, AMissingFileShowsTheOpenErrorAndKeepsTheTemplate)
{
    for (const QString& missing : {temp.filePath(QStringLiteral("missing.xml")), QString()}) {
        SCOPED_TRACE(missing.toStdString());
        EXPECT_EQ(startWith({missing}, QStringLiteral("show boxes\nshow caption\nshow status\nshow lines"))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "box error \"Quillon\" \"Cannot open file \\\"" + missing.toStdString() +
                      "\\\". No such file or directory.\"\n"
                      "caption: * Quillon\nstatus: Status: changed\n"
                      "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
                      "line 1: <xml>\nline 2:     <a/>\nline 3: </xml>");
    }
}

TEST_F(StartUpTest, ARelativePathIsTakenFromTheCurrentFolder)
{
    QDir(temp.path()).mkdir(QStringLiteral("sub"));
    const QString path = writeFile(QStringLiteral("sub/rel.xml"), "<rel/>");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.filePath(QStringLiteral("sub"))));
    const QString expected = QDir::current().filePath(QStringLiteral("rel.xml"));
    const QStringList out = startWith({QStringLiteral("rel.xml")}, QStringLiteral("show caption\nshow lines"));
    // Later changes of the current folder do not move the document.
    QDir::setCurrent(previous);
    EXPECT_EQ(out.join(QLatin1Char('\n')).toStdString(),
              "caption: Quillon - " + expected.toStdString() + "\nline 0: <rel/>");
    run(QStringLiteral("caret 0 6\ntype <!--c-->\nclick ToolButton6"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("<rel/><!--c-->"));
}

// On a real desktop the window manager activates the window some time after
// it is shown; the file must wait for that activation, or New would then
// replace it with the template.
TEST_F(StartUpTest, TheFileWaitsForTheFirstActivation)
{
    const QString path = writeFile(QStringLiteral("doc.xml"), "<waited/>");
    ScriptedPlatform platform(productName());
    ProgramWindows windows(platform);
    TForm1& main = *windows.Form1;
    windows.controller().openAfterStartUp(path);
    QApplication::processEvents();
    EXPECT_EQ(main.AdvMemo1()->model().line(0), "");
    EXPECT_EQ(main.windowTitle().toStdString(), "Quillon");

    main.FormActivate();
    QApplication::processEvents();
    ASSERT_EQ(main.AdvMemo1()->model().lineCount(), 1);
    EXPECT_EQ(main.AdvMemo1()->model().line(0), "<waited/>");
    EXPECT_EQ(main.windowTitle().toStdString(), "Quillon - " + path.toStdString());
    // Later activations neither bring the template back nor open it again.
    main.AdvMemo1()->model().loadText("<edited/>");
    main.FormActivate();
    QApplication::processEvents();
    EXPECT_EQ(main.AdvMemo1()->model().line(0), "<edited/>");
}

TEST_F(StartUpTest, OnlyTheFirstOfSeveralFilesIsOpened)
{
    const QString first = writeFile(QStringLiteral("one.xml"), "<one/>");
    const QString second = writeFile(QStringLiteral("two.xml"), "<two/>");
    EXPECT_EQ(
        startWith({first, second}, QStringLiteral("show caption\nshow lines")).join(QLatin1Char('\n')).toStdString(),
        "caption: Quillon - " + first.toStdString() + "\nline 0: <one/>");
}

}  // namespace
}  // namespace quillon
