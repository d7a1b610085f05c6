// Nothing discards the user's edits unasked: New, Open and a drop ask while
// the text holds edits; New leaves no file behind; Save as asks before it
// replaces another file; Save asks before it overwrites a file that another
// program changed since it was read.
#include "tests/app/drive_fixture.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillon {
namespace {

using KeepEditsTest = DriveTest;

const char* const kNewDocumentQuestion =
    "box question \"Unsaved changes\" \"The changes to the new document have not been saved and will be lost. "
    "Continue?\"";

enum class Replacing { New, Open, Drop };

struct DiscardCase {
    Replacing command;
    const char* edits;  // a script run on the start-up template first
    bool asks;
    bool yes;  // the answer, when it asks
};

std::vector<DiscardCase> discardCases()
{
    const std::pair<const char*, bool> edits[] = {
        {"", false},  // the start-up template is no edit of the user's
        {"type x", true},
        {"type x\nclick Undo1", false},  // undone back to the text as made
        {"type x\nclick Undo1\nclick Redo1", true},
        {"click ToolButton2", true},  // Format
        {"click Delete1", true},
    };
    std::vector<DiscardCase> cases;
    for (const Replacing command : {Replacing::New, Replacing::Open, Replacing::Drop}) {
        for (const auto& [script, asks] : edits) {
            cases.push_back({command, script, asks, false});
            if (asks)
                cases.push_back({command, script, asks, true});
        }
    }
    return cases;
}

class DiscardQuestionTest : public DriveTest, public testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardQuestionTest, AskedOnlyForEditsAndNoKeepsEverything)
{
    const DiscardCase& c = GetParam();
    const QString file = writeFile("other.xml", "<other/>");
    QString command = "click New1";
    std::string replacedFirstLine = "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>";
    if (c.command != Replacing::New) {
        command = c.command == Replacing::Open ? "answer open " + file + "\nclick ToolButton1" : "drop " + file;
        replacedFirstLine = "line 0: <other/>";
    }
    run(QString::fromLatin1(c.edits));
    session.run("show boxes");
    const QStringList linesBefore = session.run("show lines");
    const std::string captionBefore = one("show caption");
    if (c.asks)
        run(c.yes ? "answer question yes" : "answer question no");
    run(command);

    const QStringList boxes = session.run("show boxes");
    if (!c.asks) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    } else {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].toStdString(), kNewDocumentQuestion);
    }
    if (c.asks && !c.yes) {
        EXPECT_EQ(session.run("show lines"), linesBefore);
        EXPECT_EQ(one("show caption"), captionBefore);
    } else {
        EXPECT_EQ(session.run("show lines").value(0).toStdString(), replacedFirstLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DiscardQuestionTest, testing::ValuesIn(discardCases()));

// The question names the file the edits belong to; after New, the document
// belongs to no file, so Save cannot write the template over that file.
TEST_F(KeepEditsTest, NewLeavesTheFileItFollows)
{
    const QString path = writeFile("kept.xml", "<kept/>");
    run("answer open " + path + "\nclick ToolButton1\ntype x\nanswer question yes\nclick New1");
    EXPECT_EQ(one("show boxes"), "box question \"Unsaved changes\" \"The changes to \\\"" + path.toStdString() +
                                     "\\\" have not been saved and will be lost. Continue?\"");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    run("click ToolButton6");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"No file name given.\"");
    EXPECT_EQ(readFile(path), QByteArray("<kept/>"));
    // Save as names the new document's file; Save then writes there.
    const QString other = tempPath("new.xml");
    run("answer save " + other + "\nclick Saveas1\ncaret 1 0\ntype <!--x-->\nclick ToolButton6");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_TRUE(readFile(other).contains("<!--x-->"));
    EXPECT_EQ(readFile(path), QByteArray("<kept/>"));
}

struct SaveAsCase {
    const char* name;
    const char* existing;  // the file's bytes beforehand; nullptr: none
    const char* answer;    // to the replace question; nullptr: none asked
    bool written;
};

TEST_F(KeepEditsTest, SaveAsAsksBeforeReplacingAnotherFile)
{
    const SaveAsCase cases[] = {
        {"new.xml", nullptr, nullptr, true},
        {"other.xml", "old bytes", "no", false},
        {"other.xml", "old bytes", "yes", true},
        {"noext", "old bytes", "no", false},  // the question is for noext.XML, the name written
    };
    for (const SaveAsCase& c : cases) {
        const QString chosen = tempPath(c.name);
        const QString target = chosen.contains('.') ? chosen : chosen + ".XML";
        QFile::remove(target);
        if (c.existing)
            writeFile(QFileInfo(target).fileName(), c.existing);
        if (c.answer)
            run(QStringLiteral("answer question ") + c.answer);
        run("answer save " + chosen + "\nclick Saveas1");
        const QStringList boxes = session.run("show boxes");
        if (c.answer) {
            ASSERT_EQ(boxes.size(), 1) << c.name;
            EXPECT_EQ(boxes[0].toStdString(),
                      "box question \"Save as\" \"" + target.toStdString() + " already exists. Replace it?\"");
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << c.name;
        }
        EXPECT_EQ(readFile(target).startsWith("<?xml"), c.written) << c.name;
        EXPECT_EQ(one("show caption").find(target.toStdString()) != std::string::npos, c.written) << c.name;
        EXPECT_FALSE(QFileInfo::exists(chosen + ".XML.XML"));
    }
    // Save as onto the document's own file is a Save: no question.
    run("answer save " + tempPath("other.xml") + "\nclick Saveas1\ntype x\nanswer save " + tempPath("other.xml") +
        "\nclick Saveas1");
    EXPECT_TRUE(session.run("show boxes").filter("question").isEmpty());
}

TEST_F(KeepEditsTest, SaveAsRefusesAFolderOrADeviceAsItIs)
{
    const QString folder = tempPath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString pipe = tempPath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString chosen;
        const char* reason;
    } cases[] = {
        {folder, "it is a folder"},
        {pipe, "it is not a file but a device, a pipe or a socket"},
        {QStringLiteral("/dev/null"), "it is not a file but a device, a pipe or a socket"},
    };
    for (const auto& c : cases) {
        run("answer save " + c.chosen + "\nclick Saveas1");
        EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Cannot save file \\\"" + c.chosen.toStdString() +
                                         "\\\": " + c.reason + ".\"");
        EXPECT_FALSE(QFileInfo::exists(c.chosen + ".XML")) << c.chosen.toStdString();
        EXPECT_EQ(one("show caption"), "caption: * Quillon");
    }
}

// What another program may do to the open file before Save.
struct DiskChangeCase {
    const char* name;
    std::function<void(const QString& path)> change;
    bool asks;
};

void rewrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file's time set a second later, with the bytes as they were.
void touchLater(const QString& path)
{
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST_F(KeepEditsTest, SaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    const DiskChangeCase cases[] = {
        {"left alone", [](const QString&) {}, false},
        {"touched, the bytes unchanged", touchLater, false},
        {"rewritten",
         [](const QString& p) {
             rewrite(p, "<theirs/>");
             touchLater(p);
         },
         true},
        {"rewritten with bytes of the same length", [](const QString& p) { rewrite(p, "<mine/>"), touchLater(p); },
         true},
        {"replaced by a rename",
         [](const QString& p) {
             rewrite(p + ".new", "<theirs/>");
             ASSERT_EQ(std::rename(QFile::encodeName(p + ".new").constData(), QFile::encodeName(p).constData()), 0);
         },
         true},
        {"deleted", [](const QString& p) { QFile::remove(p); }, true},
    };
    for (const DiskChangeCase& c : cases) {
        for (const bool yes : {false, true}) {
            if (!c.asks && yes)
                continue;
            const QString path = writeFile("disk.xml", "<ours/>");
            discardingEdits();
            run("answer open " + path + "\nclick ToolButton1\ncaret 0 7\ntype <!--x-->");
            session.run("show boxes");
            c.change(path);
            const QByteArray onDisk = QFileInfo::exists(path) ? readFile(path) : QByteArray();
            if (c.asks)
                run(yes ? "answer question yes" : "answer question no");
            run("click ToolButton6");
            const QStringList boxes = session.run("show boxes");
            const std::string where = std::string(c.name) + (yes ? ", yes" : ", no");
            if (!c.asks) {
                EXPECT_TRUE(boxes.isEmpty()) << where;
            } else {
                ASSERT_EQ(boxes.size(), 1) << where;
                EXPECT_EQ(boxes[0].toStdString(), "box question \"File changed\" \"" + path.toStdString() +
                                                      " was changed by another program since it was opened. "
                                                      "Overwrite it?\"");
            }
            if (c.asks && !yes) {
                EXPECT_EQ(QFileInfo::exists(path) ? readFile(path) : QByteArray(), onDisk) << where;
                EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString()) << where;
                continue;
            }
            EXPECT_EQ(readFile(path), QByteArray("<ours/><!--x-->")) << where;
            EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString()) << where;
            // What Save wrote is the file as now known: the next Save asks nothing.
            run("type <!--y-->\nclick ToolButton6");
            EXPECT_TRUE(session.run("show boxes").isEmpty()) << where;
        }
    }
}

// While the file is open, another program's change to it shows in the bar
// above the editor: Reload opens it again, Keep goes on with the text.
TEST_F(KeepEditsTest, AChangeOnDiskShowsInTheBar)
{
    const DiskChangeCase cases[] = {
        {"rewritten", [](const QString& p) { rewrite(p, "<theirs/>"); }, true},
        {"replaced by a rename",
         [](const QString& p) {
             rewrite(p + ".new", "<theirs/>");
             ASSERT_EQ(std::rename(QFile::encodeName(p + ".new").constData(), QFile::encodeName(p).constData()), 0);
         },
         true},
        {"deleted", [](const QString& p) { QFile::remove(p); }, false},
    };
    for (const DiskChangeCase& c : cases) {
        const QString path = writeFile("watched.xml", "<ours/>");
        discardingEdits();
        run("answer open " + path + "\nclick ToolButton1");
        EXPECT_EQ(one("show bar"), "bar: none") << c.name;
        c.change(path);
        run("sleep 300");
        const bool reloadable = c.asks;  // the case's flag: the file is there to reload
        EXPECT_EQ(one("show bar"), "bar: \"" + path.toStdString() + " was " + (reloadable ? "changed" : "deleted") +
                                       " by another program.\"" + (reloadable ? " reload keep" : " keep"))
            << c.name;
        if (reloadable) {
            run("type x\nanswer question yes\nbar reload");
            EXPECT_EQ(one("show lines"), "line 0: <theirs/>") << c.name;
            EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString()) << c.name;
        } else {
            run("bar keep");
            EXPECT_EQ(one("show lines"), "line 0: <ours/>") << c.name;
        }
        EXPECT_EQ(one("show bar"), "bar: none") << c.name;
        session.run("show boxes");
    }
    // Keep holds until the file changes again; the program's own Save shows nothing.
    const QString path = writeFile("kept.xml", "<ours/>");
    discardingEdits();
    run("answer open " + path + "\nclick ToolButton1");
    rewrite(path, "<theirs/>");
    run("sleep 300\nbar keep\nsleep 200");
    EXPECT_EQ(one("show bar"), "bar: none");
    rewrite(path, "<theirs again/>");
    run("sleep 300");
    EXPECT_NE(one("show bar"), "bar: none");
    run("bar keep\nanswer question yes\nclick ToolButton6\nsleep 300");
    EXPECT_EQ(one("show bar"), "bar: none");
    EXPECT_EQ(readFile(path), QByteArray("<ours/>"));
}

QStringList recentEntries(DriveSession& session, QList<QAction*>* actions = nullptr)
{
    auto* menu = session.form().ToolBar2()->findChild<QMenu*>(QStringLiteral("RecentFiles1"));
    EXPECT_NE(menu, nullptr);
    if (!menu)
        return {};
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* entry : menu->actions()) {
        entries << entry->text() + (entry->isEnabled() ? "" : " (greyed)");
        if (actions)
            *actions << entry;
    }
    return entries;
}

// A configuration folder of the test's own, set before the window is made.
class OwnConfigFolder {
protected:
    OwnConfigFolder() : before_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    ~OwnConfigFolder() { qputenv("XDG_CONFIG_HOME", before_); }

private:
    QByteArray before_;
    QTemporaryDir folder_;
};

class RecentFilesTest : public OwnConfigFolder, public DriveTest {};

// Recent files: the last eight opened or saved, newest first, kept across
// runs; each entry opens its file with the question about unsaved edits.
TEST_F(RecentFilesTest, TheLastFilesOpenedOrSavedAreListed)
{
    EXPECT_EQ(recentEntries(session).join('|').toStdString(), "No recent files (greyed)");
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths << writeFile(QStringLiteral("r%1.xml").arg(i), "<r/>");
        openDiscarding(paths.back());
    }
    const QString saved = tempPath("saved&named.xml");
    run("answer save " + saved + "\nclick Saveas1\nanswer open " + paths[9] + "\nclick ToolButton1");
    QStringList expected = {"&1 " + paths[9], "&2 " + QString(saved).replace("&", "&&")};
    for (int i = 8; i >= 3; --i)
        expected << QStringLiteral("&%1 ").arg(expected.size() + 1) + paths[i];
    EXPECT_EQ(recentEntries(session).join('|').toStdString(), expected.join('|').toStdString());

    // A missing file is greyed out; the list is the same in the next run.
    QFile::remove(paths[8]);
    expected[2] += " (greyed)";
    {
        DriveSession next;
        EXPECT_EQ(recentEntries(next).join('|').toStdString(), expected.join('|').toStdString());
    }
    session.form().activateWindow();
    QApplication::setActiveWindow(&session.form());

    QList<QAction*> entries;
    recentEntries(session, &entries);
    run("type x\nanswer question no");
    entries[1]->trigger();
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + paths[9].toStdString());
    session.run("show boxes");
    run("answer question yes");
    entries[1]->trigger();
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + saved.toStdString());
}

}  // namespace
}  // namespace quillon
