// New, Config, Open, Save and Save as on the real main window.
#include "app/document_commands.h"
#include "app/save_target.h"
#include "tests/app/drive_fixture.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using DocumentCommandsTest = DriveTest;

// Plays whole command scripts against the main window and compares what it shows and what it
// leaves on disk. An answer line sets the reply to a dialog or question and so stands before the
// click that raises it; the show lines then report text, caption, status, boxes and undo steps.
// Failing commands are checked from both sides: the error box must appear, and the text, the name
// and the file must stay as they were. This template is the text of a new document, with its
// quotes escaped as show lines prints them.
const char* const kTemplate =
    "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
    "line 1: <xml>\n"
    "line 2:     <a/>\n"
    "line 3: </xml>";

// --- New and the configuration dialog --------------------------------------------

TEST_F(DocumentCommandsTest, NewTwiceGivesTheSameTemplateAndFillsTheBoxes)
{
    // The boxes are first given other values and the text gets junk, so the results below can come
    // just from New putting everything back.
    run("answer config 2.0 UTF-8 Other apply\nclick DocConfiguration1\ntype junk\nanswer question yes\nclick New1\n"
        "click ToolButton15");
    EXPECT_EQ(joined("show lines"), kTemplate);
    EXPECT_EQ(one("show config"), "config: \"1.0\" \"ISO-8859-1\" \"libxml2\"");
    // No undo steps are left, so the junk typed before New cannot be brought back.
    EXPECT_EQ(one("show undo"), "undo: 0 redo: 0");
    // The parsed document must hold the same lines as the editor. line followed by a space occurs
    // in the template just as the prefix, so replacing it is enough.
    EXPECT_EQ(joined("show xml"),
              std::string("active: yes\n") + QString::fromLatin1(kTemplate).replace("line ", "xml ").toStdString());
}

TEST_F(DocumentCommandsTest, DocConfigurationAloneChangesNothing)
{
    // A dash leaves that box as it is. The dialog alone changes the encoding box, while the
    // declaration in the text keeps ISO-8859-1.
    run("answer config - UTF-8 - apply\nclick DocConfiguration1");
    EXPECT_EQ(joined("show lines"), kTemplate);
    EXPECT_EQ(one("show config"), "config: \"1.0\" \"UTF-8\" \"libxml2\"");
}

struct ConfigCase {
    // The values for the three boxes, then the way the dialog is closed.
    const char* answer;
    const char* declaration;
};

TEST_F(DocumentCommandsTest, ConfigAppliesTheEncodingBoxWhicheverWayTheDialogCloses)
{
    // Cancel and close apply the box just as apply does. An empty encoding removes the encoding
    // from the declaration instead of writing an empty one.
    const ConfigCase cases[] = {
        {"- UTF-8 - apply", "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>"},
        {"- UTF-8 - cancel", "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>"},
        {"- ISO-8859-1 - close", "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>"},
        {"- \"\" - apply", "line 0: <?xml version=\\\"1.0\\\"?>"},
    };
    for (const ConfigCase& c : cases) {
        // Each round leaves the text modified, so the next New must be free to drop those edits.
        discardingEdits();
        run("click New1\nanswer config " + QString::fromLatin1(c.answer) + "\nclick ToolButton18");
        const QStringList lines = session.run("show lines");
        ASSERT_EQ(lines.size(), 4) << c.answer;
        EXPECT_EQ(lines[0].toStdString(), c.declaration) << c.answer;
        // The indentation must survive: the command changes the declaration and does not lay the
        // text out afresh.
        EXPECT_EQ(lines[2].toStdString(), "line 2:     <a/>") << c.answer;
        EXPECT_EQ(one("show modified"), "modified: yes");
    }
}

TEST_F(DocumentCommandsTest, ConfigKeepsTextTypedSinceTheLastCommand)
{
    // Column 8 is the end of the template's third line, four spaces and <a/>. No command has run
    // since the typing, so Config must take the text from the editor and not from an older parse.
    run("caret 2 8\ntype <b/>\nanswer config - UTF-8 - apply\nclick ToolButton18");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
              "line 1: <xml>\n"
              "line 2:     <a/><b/>\n"
              "line 3: </xml>");
    // One undo takes back the new declaration and leaves the typed <b/>, so the typing and the
    // command are separate steps.
    run("click Undo1");
    EXPECT_EQ(run("show lines").value(2).toStdString(), "line 2:     <a/><b/>");
    EXPECT_EQ(run("show lines").value(0).toStdString(),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>");
}

TEST_F(DocumentCommandsTest, ConfigOnAMalformedTextShowsTheParseErrorAndKeepsTheText)
{
    // <a> without its end tag is not well formed, so the command has to stop before it changes
    // anything.
    run("click Delete1\ntype <a>\nanswer config - UTF-8 - apply\nclick ToolButton18");
    const std::string boxes = joined("show boxes");
    // Parts of the box are searched for, so the wording around libxml2's message is left open.
    EXPECT_NE(boxes.find("box error \"Quillon\""), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("Premature end of data in tag a"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("\\nLine: "), std::string::npos) << boxes;
    EXPECT_EQ(joined("show lines"), "line 0: <a>");
}

// --- Open ------------------------------------------------------------------------

TEST_F(DocumentCommandsTest, OpenSameLinesWhateverTheLineEnds)
{
    // The file ends with a break in each round, yet three lines are expected: the final break does
    // not show as an empty fourth line.
    for (const char* ending : {"\r\n", "\n", "\r"}) {
        const QByteArray bytes = QByteArray("<r>") + ending + "  <a/>" + ending + "</r>" + ending;
        const QString path = writeFile("ends.xml", bytes);
        run("answer open " + path + "\nclick Open1");
        EXPECT_EQ(joined("show lines"), "line 0: <r>\nline 1:   <a/>\nline 2: </r>") << ending;
        EXPECT_EQ(one("show modified"), "modified: no");
        // The first 11 characters are the words active: yes, which show that the text was parsed;
        // the rest of the answer is left aside.
        EXPECT_EQ(joined("show xml").substr(0, 11), "active: yes");
    }
}

TEST_F(DocumentCommandsTest, OpenKeepsTheByteOrderMarkAsCharacters)
{
    const QString path = writeFile("bom.xml", "\xEF\xBB\xBF<a>\xC3\xA9</a>");
    run("answer open " + path + "\nclick ToolButton1");
    // Bytes outside ASCII are printed as \x escapes. The mark's three bytes stay in front of <a>,
    // and the é stays as its two.
    EXPECT_EQ(one("show lines"), "line 0: \\xEF\\xBB\\xBF<a>\\xC3\\xA9</a>");
    EXPECT_EQ(one("show status"), "status: Status: openned");
}

TEST_F(DocumentCommandsTest, OpenAnEmptyFile)
{
    const QString path = writeFile("empty.xml", "");
    run("answer open " + path + "\nclick ToolButton1");
    EXPECT_TRUE(session.run("show lines").isEmpty());
    // An empty file counts as opened, whereas a malformed one ends with the status changed.
    EXPECT_EQ(one("show status"), "status: Status: openned");
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
}

// The caption is the window's real title, where Qt gives "[*]" a meaning of
// its own.
TEST_F(DocumentCommandsTest, CaptionShowsThePathExactly)
{
    // Qt puts its modified mark in place of [*] in a title and reads a doubled [*][*] as a literal
    // one, so the single, the doubled and the bare form are each tried.
    for (const QString name : {"a[*]b.xml", "a[*][*]b.xml", "[*].xml"}) {
        const QString path = writeFile(name, "<a/>");
        openDiscarding(path);
        EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
        run("type x");
        EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString());
    }
}

TEST_F(DocumentCommandsTest, OpenAMalformedFileShowsTheErrorAndKeepsTheText)
{
    // <b> is still open when </a> comes on the third line, which is the line that the box must
    // name and quote.
    const QString path = writeFile("bad.xml", "<a>\r\n  <b>\r\n</a>\r\n");
    run("answer open " + path + "\nclick ToolButton1");
    const std::string boxes = joined("show boxes");
    EXPECT_NE(boxes.find("Line: 3\\n</a>"), std::string::npos) << boxes;
    EXPECT_EQ(joined("show lines"), "line 0: <a>\nline 1:   <b>\nline 2: </a>");
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
    // The status says changed although the text is unmodified: it is exactly what the file holds,
    // but it did not parse.
    EXPECT_EQ(one("show status"), "status: Status: changed");
    EXPECT_EQ(one("show modified"), "modified: no");
    // Save reports the same error until the text is corrected.
    run("click ToolButton6");
    EXPECT_NE(joined("show boxes").find("Line: 3\\n</a>"), std::string::npos);
    // The CRLF breaks are still there, so the refused save did not rewrite the file.
    EXPECT_EQ(readFile(path), QByteArray("<a>\r\n  <b>\r\n</a>\r\n"));
}

TEST_F(DocumentCommandsTest, OpenAMissingFileLeavesEverythingAsItWas)
{
    const QString saved = tempPath("kept.xml");
    // Save as gives the document a name, and the x makes it modified, so that there is both a name
    // and an edit to lose.
    run("answer save " + saved + "\nclick Saveas1\ntype x");
    const QString missing = tempPath("nothere.xml");
    run("answer question yes\nanswer open " + missing + "\nclick ToolButton1");
    // The second box: the first is the question about the unsaved edit, which comes before the
    // file is tried.
    EXPECT_EQ(session.run("show boxes").value(1).toStdString(), "box error \"Quillon\" \"Cannot open file \\\"" +
                                                                    missing.toStdString() +
                                                                    "\\\". No such file or directory.\"");
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + saved.toStdString());
    EXPECT_EQ(one("show status"), "status: Status: changed");
    // The document keeps its name: Save still writes the file it came from.
    run("click ToolButton6");
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(DocumentCommandsTest, CancelledDialogsChangeNothing)
{
    run("answer open cancel\nclick ToolButton1\nanswer save cancel\nclick Saveas1");
    EXPECT_EQ(joined("show lines"), kTemplate);
    // The mark is there without any typing, as a new document counts as unsaved from the start.
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
}

// Qt's own dialog ignores the case of a pattern, but some desktops' native
// dialogs do not: the open dialog's patterns must list .xml files there too.
TEST_F(DocumentCommandsTest, OpenDialogListsXmlFilesOfEitherCaseWhereMatchingIsExact)
{
    run("answer open cancel\nclick ToolButton1\nanswer save cancel\nclick Saveas1");
    const QStringList dialogs = session.run("show dialogs");
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].toStdString(), "dialog open \"XML Files (*.XML *.xml)\"");
    EXPECT_EQ(dialogs[1].toStdString(), "dialog save \"XML File (*.XML) (*.XML)\"");

    const QString filter = dialogs[0].section('"', 1, 1);
    // Takes the text after the last opening bracket and drops the closing one: XML Files (*.XML
    // *.xml) gives the patterns *.XML and *.xml.
    const QStringList patterns = filter.section('(', -1).chopped(1).split(' ');
    // The names that must not match show that the pattern covers the whole name and needs the dot:
    // doc.xml.bak goes on after .xml, and xml has no dot.
    const std::pair<const char*, bool> names[] = {
        {"doc.xml", true},      {"DOC.XML", true},  {"a.b.xml", true},
        {"doc.xml.bak", false}, {"doc.txt", false}, {"xml", false},
    };
    for (const auto& [name, listed] : names) {
        // QRegularExpression minds case unless told otherwise, so it stands in for a dialog that
        // matches exactly. One matching pattern is enough.
        bool matched = false;
        for (const QString& pattern : patterns)
            matched = matched || QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                                     .match(QString::fromLatin1(name))
                                     .hasMatch();
        EXPECT_EQ(matched, listed) << name;
    }
}

// --- Save, Save as ------------------------------------------------------------------

TEST_F(DocumentCommandsTest, SaveAtStartFailsWithoutWritingAnything)
{
    run("click ToolButton6");
    const QStringList boxes = session.run("show boxes");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("box error \"Quillon\""));
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    EXPECT_EQ(one("show modified"), "modified: yes");
    // The busy state must be left on the failing path too, or the window would go on looking busy.
    EXPECT_EQ(session.platform().busyDepth(), 0);
}

TEST_F(DocumentCommandsTest, SaveAsAddsTheExtensionAndSaveWritesThereAgain)
{
    const QString typed = tempPath("plain");
    run("answer save " + typed + "\nclick Saveas1");
    // The name was typed without an extension, and the caption and the file must both carry the
    // one that was added.
    const QString path = typed + ".XML";
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + path.toStdString());
    EXPECT_EQ(one("show status"), "status: Status: saved");
    // A document never read from a file is written with LF line breaks.
    EXPECT_EQ(readFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xml>\n    <a/>\n</xml>\n"));
    // Save asks for no name here and goes to the file that Save as chose.
    run("caret 2 8\ntype <b/>\nclick Save1");
    EXPECT_TRUE(readFile(path).contains("<a/><b/>")) << joined("show lines\nshow boxes");
    EXPECT_EQ(one("show modified"), "modified: no");
}

TEST_F(DocumentCommandsTest, RoundTripKeepsTabsAndLatin1Accents)
{
    // E9 is é in Latin-1. Written as UTF-8 it would become two bytes, and the comparison below
    // would fail.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\tcaf\xE9</r>\r\n";
    const QString path = writeFile("latin.xml", latin1);
    run("answer open " + path + "\nclick ToolButton1\nclick ToolButton6");
    EXPECT_EQ(readFile(path), latin1);
}

// --- Save writes the text as it stands ---------------------------------------------

struct RoundTripCase {
    // Becomes part of the test's name, where GoogleTest accepts letters and digits but no spaces.
    const char* name;
    QByteArray bytes;
};

class SaveRoundTripTest : public DriveTest, public testing::WithParamInterface<RoundTripCase> {};

// Open then Save as of a well-formed file without tabs gives the same bytes:
// its line breaks, its final break or none, and every character as written.
TEST_P(SaveRoundTripTest, OpenThenSaveAsGivesTheSameBytes)
{
    const QString path = writeFile("in.xml", GetParam().bytes);
    // A second name, so the file that was read cannot pass for the one that was written.
    const QString copy = tempPath("copy.xml");
    run("answer open " + path + "\nclick ToolButton1\nanswer save " + copy + "\nclick Saveas1");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_EQ(readFile(copy), GetParam().bytes);
}

// The layout case holds what writing out a parsed document would lose: single quotes, a line break
// between attributes, the space before /> and the references. The others vary the line breaks, the
// final break and the encoding.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveRoundTripTest,
    testing::Values(
        RoundTripCase{"LineFeeds", "<?xml version=\"1.0\"?>\n<r>\n  <a/>\n</r>\n"},
        RoundTripCase{"CarriageReturnLineFeeds", "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a/>\r\n</r>\r\n"},
        RoundTripCase{"LoneCarriageReturns", "<r>\r  <a/>\r</r>\r"}, RoundTripCase{"NoFinalBreak", "<r>\n  <a/>\n</r>"},
        RoundTripCase{"OneLineWithoutBreak", "<r/>"},
        RoundTripCase{"ReferencesAndLayout",
                      "<!DOCTYPE svg [\n  <!ENTITY e \"x\">\n]>\n"
                      "<svg height=\"10\"\n     xmlns=\"http://www.w3.org/2000/svg\" title='a&apos;b&#09;c'>\n"
                      "  <path d=\"M0 0\" />\n  <a />&e;\n</svg>\n"},
        RoundTripCase{"Latin1Accents", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>caf\xE9</r>\n"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, EditingOneLineChangesOnlyThatLine)
{
    const QByteArray before = "<r>\n  <a x=\"1\"/>\n  <b/>\n</r>\n";
    const QString path = writeFile("edit.xml", before);
    // In the second line columns 0 and 1 are spaces and the quote is at 7, so 8 to 9 selects just
    // the 1.
    run("answer open " + path + "\nclick ToolButton1\nselect 1 8 1 9\ntype 2\nclick ToolButton6");
    EXPECT_EQ(readFile(path), QByteArray("<r>\n  <a x=\"2\"/>\n  <b/>\n</r>\n"));
}

TEST_F(DocumentCommandsTest, FormatThenSaveWritesTheFormattedLinesInTheFilesBreaks)
{
    // One line with a single CRLF: formatting makes four lines of it, and each new break must be
    // CRLF as well. The file has no declaration, but the formatted text gets one.
    const QString path = writeFile("format.xml", "<r><a/></r>\r\n");
    run("answer open " + path +
        "\nanswer config - UTF-8 - apply\nclick ToolButton1\nclick ToolButton2\nclick ToolButton6");
    EXPECT_EQ(readFile(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\r\n  <a/>\r\n</r>\r\n"));
}

TEST_F(DocumentCommandsTest, ConfigThenSaveAsKeepsCharacterReferencesOfLineBreaksAndTabs)
{
    // The references have to stay references. Under XML's rule for line ends a bare carriage
    // return would be read back as a line feed.
    const QString path = writeFile("refs.xml", "<doc>a&#13;b&#9;c</doc>\n");
    const QString copy = tempPath("refs-copy.xml");
    run("answer open " + path + "\nclick ToolButton1\nanswer config - UTF-8 - apply\nclick ToolButton18");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
              "line 1: <doc>a&#13;b&#9;c</doc>");
    run("answer save " + copy + "\nclick Saveas1");
    EXPECT_EQ(readFile(copy), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc>a&#13;b&#9;c</doc>\n"));
}

TEST_F(DocumentCommandsTest, SaveOfMalformedTextReportsTheParseErrorFirst)
{
    const QString path = writeFile("doc.xml", "<a/>");
    // Column 4 is the end of <a/>, so the lone < follows the root element and the text no longer
    // parses.
    run("answer open " + path + "\nclick ToolButton1\ncaret 0 4\ntype <");
    run("click ToolButton6");
    EXPECT_NE(joined("show boxes").find("Line: 1"), std::string::npos);
    // The parse comes before the writing, so the file still holds what was opened.
    EXPECT_EQ(readFile(path), QByteArray("<a/>"));
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString());
}

TEST_F(DocumentCommandsTest, FailedSaveAsKeepsTheStateAndWritesNothing)
{
    const QString path = writeFile("doc.xml", "<old/>");
    // A comment after the root is well formed, so the parse passes and the failures below come
    // from the writing.
    run("answer open " + path + "\nclick ToolButton1\ncaret 0 6\ntype <!-- c -->");
    QDir(temp.path()).mkdir("folder.xml");
    // Two ways to fail: a folder already has the target's name, or the target's own folder does
    // not exist.
    for (const QString& target : {tempPath("folder.xml"), tempPath("missing/doc.xml")}) {
        run("answer save " + target + "\nclick Saveas1");
        const std::string boxes = joined("show boxes");
        EXPECT_EQ(boxes.substr(0, 19), "box error \"Quillon\"") << boxes;
        EXPECT_EQ(one("show caption"), "caption: * Quillon - " + path.toStdString());
        EXPECT_EQ(one("show modified"), "modified: yes");
        EXPECT_EQ(session.platform().busyDepth(), 0);
    }
    EXPECT_EQ(readFile(path), QByteArray("<old/>"));
    // Just doc.xml, so a failed save leaves no temporary file beside it.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(tempPath("folder.xml")).isEmpty());
}

TEST_F(DocumentCommandsTest, SaveUnderAFileSizeLimitKeepsTheOldFile)
{
    const QByteArray old = "<old>" + QByteArray(10, 'x') + "</old>";
    const QString path = writeFile("limited.xml", old);
    run("answer open " + path + "\nclick ToolButton1\ncaret 0 5");
    // Column 5 is right behind <old>, so the text stays well formed. With 3000 more characters it
    // is 3021 bytes long, well past the limit of 1024.
    run("type " + QString(3000, 'y'));
    // Lower the soft limit for this save only; writing past it fails.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the program can report.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // The hard limit stays, as a process without privileges could not raise it again afterwards.
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    run("click ToolButton6");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    // Checked after the limit and the handler are back, so that a failing check cannot leave them
    // in force for later tests.
    EXPECT_EQ(joined("show boxes").substr(0, 19), "box error \"Quillon\"");
    // The old 21 bytes are whole, so the save did not cut the file short before it failed.
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(one("show modified"), "modified: yes");
}

TEST(DefaultExtension, OnlyANameWithoutOneGetsXml)
{
    EXPECT_EQ(withDefaultExtension("/tmp/a").toStdString(), "/tmp/a.XML");
    EXPECT_EQ(withDefaultExtension("/tmp/a.xml").toStdString(), "/tmp/a.xml");
    // The dot in the folder's name does not count as an extension of the file. In the case above,
    // an extension in small letters is kept as typed.
    EXPECT_EQ(withDefaultExtension("/tmp/dir.d/a").toStdString(), "/tmp/dir.d/a.XML");
}

}  // namespace
}  // namespace quillon
