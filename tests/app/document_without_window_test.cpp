// The document's commands on a document and a scripted desktop alone: no
// main window and no editor are made.
#include "app/document.h"
#include "app/document_commands.h"
#include "app/long_work.h"
#include "dialogs/tfrm_config.h"
#include "platform/scripted_platform.h"
#include "xmldoc/parse_problems.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace quillon {
namespace {

// Runs open, save, new, validate and format on a real document and real files in a temporary
// folder, with a scripted platform in place of the desktop. A test writes a file, has the commands
// load it, edits through the document's text model, then compares the text, the state and the
// bytes on disk. Answers to questions are queued before the command that asks, and the boxes shown
// are read back afterwards. Problem lists reported by the commands collect in a vector, newest
// last.
class DocumentWithoutWindowTest : public ::testing::Test {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // Writing the same name again replaces the content, which is how a test plays another
        // program changing an open file.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // The marker text differs from any content the tests expect, so an unreadable file fails
        // the comparison and says why.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    // The text's lines, each ended by a line feed whatever its own break.
    std::string lines() const
    {
        std::string joined;
        const TextModel& text = document.text();
        for (int i = 0; i < text.lineCount(); ++i)
            joined.append(text.line(i)).push_back('\n');
        return joined;
    }

    // Returns the last box of a kind as "caption: text", or an empty string if none was shown.
    // Reading takes the boxes out of the log, of other kinds too, so a later call sees only newer
    // ones.
    std::string lastBox(BoxKind kind)
    {
        std::string text;
        for (const LoggedBox& box : platform.takeBoxes()) {
            if (box.kind == kind)
                text = (box.caption + QStringLiteral(": ") + box.text).toStdString();
        }
        return text;
    }

    QTemporaryDir folder;
    Document document;
    ScriptedPlatform platform{QStringLiteral("Quillon")};
    TXMLDocument xmlDoc;
    TfrmConfig config;
    WorkInPlace longWork;
    std::vector<ParseProblems> listed;
    // Declared last because members are initialised in order of declaration and the commands are
    // built from the ones above.
    DocumentCommands commands{{document, platform, nullptr, longWork},
                              xmlDoc,
                              config,
                              [this](const ParseProblems& problems) { listed.push_back(problems); }};
};

TEST_F(DocumentWithoutWindowTest, OpenThenSaveWritesTheEditInTheFilesOwnLineBreaks)
{
    const QString path = writeFile("a.xml", "<a>\r\n<b/>\r\n</a>\r\n");
    commands.openFile(path);
    EXPECT_EQ(lines(), "<a>\n<b/>\n</a>\n");
    EXPECT_EQ(document.state().currentFile(), path.toStdString());
    EXPECT_EQ(document.state().statusText(), "Status: openned");
    EXPECT_FALSE(document.text().hasUnsavedEdits());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed.front().empty());

    // Lines and columns count from zero, so the typed element lands before <b/> on the second
    // line.
    document.text().placeCaret({1, 0});
    document.text().typeText("<c/>");
    EXPECT_TRUE(document.text().hasUnsavedEdits());
    commands.save();
    EXPECT_EQ(readFile(path), QByteArray("<a>\r\n<c/><b/>\r\n</a>\r\n"));
    EXPECT_EQ(document.state().statusText(), "Status: saved");
    EXPECT_FALSE(document.text().hasUnsavedEdits());
}

TEST_F(DocumentWithoutWindowTest, AMalformedFileIsKeptAsTextAndCannotBeSaved)
{
    // The <b> is never closed, so </a> does not match and parsing fails.
    const QByteArray bytes("<a>\n  <b>\n</a>\n");
    const QString path = writeFile("bad.xml", bytes);
    // The exception comes after the text and file name are in place, as the next two checks show.
    EXPECT_THROW(commands.openFile(path), EDOMParseError);
    EXPECT_EQ(lines(), bytes.toStdString());
    EXPECT_EQ(document.state().currentFile(), path.toStdString());

    document.text().placeCaret({0, 0});
    document.text().typeText("<!-- -->");
    // Saving fails on the same mismatch, and the file must still hold its old bytes: a failed save
    // may not truncate it.
    EXPECT_THROW(commands.save(), EDOMParseError);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(DocumentWithoutWindowTest, NewAsksBeforeDiscardingEditsAndNoKeepsThem)
{
    const QString path = writeFile("a.xml", "<a/>\n");
    commands.openFile(path);
    document.text().placeCaret({0, 0});
    document.text().typeText("<!-- kept -->");
    const std::string edited = document.text().text();

    // A No must leave both the text and the file name as they were.
    platform.queueQuestionAnswer(false);
    commands.newDocument();
    EXPECT_EQ(lastBox(BoxKind::Question), "Unsaved changes: The changes to \"" + path.toStdString() +
                                              "\" have not been saved and will be lost. Continue?");
    EXPECT_EQ(document.text().text(), edited);
    EXPECT_EQ(document.state().currentFile(), path.toStdString());

    platform.queueQuestionAnswer(true);
    commands.newDocument();
    EXPECT_NE(document.text().text().find("<xml>"), std::string::npos);
    EXPECT_EQ(document.state().currentFile(), "");
    EXPECT_FALSE(document.text().hasUnsavedEdits());
    // The template is a save point: a second New asks nothing.
    platform.takeBoxes();
    // No answer is queued here, and the empty string from the check below means no question was
    // shown.
    commands.newDocument();
    EXPECT_EQ(lastBox(BoxKind::Question), "");
}

TEST_F(DocumentWithoutWindowTest, SaveAsksBeforeOverwritingAFileAnotherProgramChanged)
{
    const QString path = writeFile("a.xml", "<a/>\n");
    commands.openFile(path);
    // The rewrite must come after the open, so that the disk no longer matches what was loaded.
    writeFile("a.xml", "<other program='yes'/>\n");
    document.text().placeCaret({0, 0});
    document.text().typeText("<!-- mine -->");

    platform.queueQuestionAnswer(false);
    commands.save();
    // A search from position 0 that returns 0 means the text starts with this caption.
    EXPECT_EQ(lastBox(BoxKind::Question).rfind("File changed: ", 0), 0u);
    EXPECT_EQ(readFile(path), QByteArray("<other program='yes'/>\n"));
    EXPECT_TRUE(document.text().hasUnsavedEdits());

    // The refused save left the edit pending, so the same document can be saved again. With a Yes,
    // the editor's text replaces the other program's content entirely.
    platform.queueQuestionAnswer(true);
    commands.save();
    EXPECT_EQ(readFile(path), QByteArray("<!-- mine --><a/>\n"));
}

TEST_F(DocumentWithoutWindowTest, ValidateListsEveryProblemAndReportsTheFirst)
{
    const QByteArray invalid("<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b EMPTY>]>\n<a>\n<c/>\n<d/>\n</a>\n");
    commands.openFile(writeFile("invalid.xml", invalid));
    // A try block is used because the line number inside the exception is checked too; reaching
    // the failure line means nothing was thrown.
    try {
        commands.validate();
        ADD_FAILURE() << "an invalid document passed";
    } catch (const EDOMParseError& error) {
        EXPECT_EQ(error.record().line, 3);
    }
    ASSERT_FALSE(listed.empty());
    std::vector<int> problemLines;
    for (const ParseProblem& problem : listed.back().rows())
        problemLines.push_back(problem.line);
    EXPECT_EQ(problemLines, (std::vector<int>{3, 4, 5}));

    const QByteArray valid("<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b EMPTY>]>\n<a><b/></a>\n");
    commands.openFile(writeFile("valid.xml", valid));
    commands.validate();
    EXPECT_EQ(lastBox(BoxKind::Info), "Information: XML document is valid.");
    // The newest list must be empty, so the problems of the previous file do not linger.
    EXPECT_TRUE(listed.back().empty());
}

TEST_F(DocumentWithoutWindowTest, FormatIndentsAndUndoTakesItBack)
{
    commands.openFile(writeFile("flat.xml", "<a><b>x</b><c/></a>\n"));
    // The file has no XML declaration; the version and encoding in the formatted text come from
    // these settings, which must be set before formatting.
    config.showDocument(QStringLiteral("1.0"), QStringLiteral("UTF-8"), QStringLiteral("libxml2"));
    commands.format();
    EXPECT_EQ(lines(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>x</b>\n  <c/>\n</a>\n");
    // A single undo must restore the flat text, so formatting has to count as one edit.
    document.text().undo();
    EXPECT_EQ(lines(), "<a><b>x</b><c/></a>\n");
}

}  // namespace
}  // namespace quillon
