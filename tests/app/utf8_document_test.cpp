// UTF-8 documents in the real main window: every well-formed sequence is one
// character for the caret, deleting, selecting, the clipboard, Find, Go to and
// Word Wrap; a stray byte is a character of its own; a document declaring an
// 8-bit encoding keeps one byte per character.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>

#include <ostream>

namespace quillon {
namespace {

// Printed lines escape every byte outside ASCII: "\xC3\xA9" is "é".
struct ScriptCase {
    // One row of the table below becomes one test. Its file is opened, its script is run, and what
    // the script prints is compared as a whole. The name becomes part of the test's name, so it
    // has to be made of letters and digits.
    const char* name;
    QByteArray file;      // opened first
    const char* script;   // commands, one a line
    const char* printed;  // what the script's show commands print, one a line
};

// googletest finds this by argument type and prints the case's name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the driven main window with the table's parameter, so that GetParam() works in the test
// body. The class further down derives from it just to share open().
class Utf8Document : public DriveTest, public testing::WithParamInterface<ScriptCase> {
protected:
    void open(const QByteArray& bytes)
    {
        run("answer open " + writeFile("doc.xml", bytes) + "\nclick ToolButton1");
        // Reading the boxes also empties their list, so a later "show boxes" prints just what came
        // after the opening.
        session.run("show boxes");  // a text that is not well-formed reports its parse error
    }
};

TEST_P(Utf8Document, ScriptPrints)
{
    open(GetParam().file);
    // The script is decoded as UTF-8 before it runs, so the characters it types, pastes or
    // searches for arrive whole. A script may hold several show commands, and their output must
    // match in order. For "<r>cafe café 中文 文</r>", searching "文" twice selects 14 to 15 and then
    // 16 to 17, since the second search starts from the first match.
    EXPECT_EQ(joined(QString::fromUtf8(GetParam().script)), GetParam().printed);
}

// Caret columns count characters: é is at 3, 中 at 4, 😀 at 5, x at 6, and the line ends at 11
// although it holds 17 bytes. When editing such literals, remember that a \x escape takes in every
// hex digit that follows, so a letter from a to f may not stand directly behind one.
const QByteArray kMixed = "<r>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80x</r>";  // é (2 bytes), 中 (3), 😀 (4)
// The two bytes that mean é in UTF-8 are two characters here, Ã and ©, because the declaration
// says ISO-8859-1. With the caret between them, typing é stores the single byte E9, and pasting 中,
// which the encoding lacks, stores "?". The line becomes C3 E9 ? A9. Copying its first two
// characters gives Ã and é as UTF-8 on the clipboard.
const QByteArray kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\xC3\xA9</r>";

// Chinese characters take two cells, which the Up and Down case relies on. From column 6 of
// "abcdefgh", Up lands behind three wide characters, at column 3 of the line above. The next Up
// stops at the end of "<r>", also column 3. Two Downs return to column 6, so the wanted cell is
// remembered across the short line. In the Overwrite case, "y文" replaces 中 and 😀 one for one, and
// a single Undo brings both back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Document,
    testing::Values(
        ScriptCase{"ShowsCharactersAndClicksFindTheirCells",
                   "<r>\xC2\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80!</r>",
                   "show text 0\nmouseclick 0 7\nshow caret\nmouseclick 0 9\nshow caret\nmouseclick 0 10\nshow caret",
                   "text 0: \"<r>\\xC2\\xA9 \\xE4\\xB8\\xAD\\xE6\\x96\\x87 \\xF0\\x9F\\x98\\x80!</r>\"\n"
                   "caret: 0 7\ncaret: 0 9\ncaret: 0 10"},
        ScriptCase{"ArrowsStepOverWholeCharacters", kMixed,
                   "caret 0 3\nkey Right\nshow caret\nkey Right\nshow caret\nkey Right\nshow caret\n"
                   "key Left\nkey Left\nshow caret\nkey End\nshow caret",
                   "caret: 0 4\ncaret: 0 5\ncaret: 0 6\ncaret: 0 4\ncaret: 0 11"},
        ScriptCase{"BackspaceRemovesFourThreeAndTwoByteCharactersWhole", kMixed,
                   "caret 0 6\nkey Backspace\nshow lines\nkey Backspace\nkey Backspace\nshow lines\nshow caret\n"
                   "click Undo1\nshow lines",
                   "line 0: <r>\\xC3\\xA9\\xE4\\xB8\\xADx</r>\nline 0: <r>x</r>\ncaret: 0 3\n"
                   "line 0: <r>\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80x</r>"},
        ScriptCase{"DeleteRemovesTheCharacterAfterTheCaretWhole", kMixed,
                   "caret 0 3\nkey Del\nshow lines\nkey Del\nshow lines\nkey Del\nshow lines",
                   "line 0: <r>\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80x</r>\nline 0: <r>\\xF0\\x9F\\x98\\x80x</r>\n"
                   "line 0: <r>x</r>"},
        ScriptCase{"CutAndUndoAcrossCharacters", kMixed,
                   "select 0 3 0 6\nkey Ctrl+X\nshow clipboard\nshow lines\nclick Undo1\nshow lines\nshow selection",
                   "clipboard: \"\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80\"\nline 0: <r>x</r>\n"
                   "line 0: <r>\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80x</r>\nselection: 0 3 0 6"},
        ScriptCase{"ShiftArrowsSelectWholeCharactersForCopy", kMixed,
                   "caret 0 4\nkey Shift+Right\nkey Shift+Right\nshow selection\nclick Copy1\nshow clipboard",
                   "selection: 0 4 0 6\nclipboard: \"\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80\""},
        ScriptCase{
            "PasteOfChineseAndAnEmojiKeepsThem", "<r></r>",
            "set clipboard \xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80\ncaret 0 3\nclick Paste1\nshow lines\nshow caret",
            "line 0: <r>\\xE4\\xB8\\xAD\\xE6\\x96\\x87\\xF0\\x9F\\x98\\x80</r>\ncaret: 0 6"},
        ScriptCase{"TypingInsertsUtf8", "<r></r>",
                   "caret 0 3\ntype \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\nshow lines\nshow caret",
                   "line 0: <r>\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80</r>\ncaret: 0 6"},
        ScriptCase{"OverwriteReplacesAWholeCharacter", kMixed,
                   "caret 0 4\nkey Insert\ntype y\xE6\x96\x87\nshow lines\nshow caret\nclick Undo1\nshow lines\n"
                   "click Redo1\nshow lines",
                   "line 0: <r>\\xC3\\xA9y\\xE6\\x96\\x87x</r>\ncaret: 0 6\n"
                   "line 0: <r>\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80x</r>\n"
                   "line 0: <r>\\xC3\\xA9y\\xE6\\x96\\x87x</r>"},
        ScriptCase{
            "FindSelectsAccentsAndChineseWordsByCharacters",
            "<r>cafe caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xE6\x96\x87</r>",
            "find caf\xC3\xA9\nshow selection\nfind \xE6\x96\x87\nshow selection\nfind \xE6\x96\x87\nshow selection",
            "selection: 0 8 0 12\nselection: 0 14 0 15\nselection: 0 16 0 17"},
        ScriptCase{"UpAndDownKeepTheScreenCell",
                   "<r>\n\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87xy\nabcdefgh\n</r>",
                   "caret 2 6\nkey Up\nshow caret\nkey Up\nshow caret\nkey Down\nkey Down\nshow caret",
                   "caret: 1 3\ncaret: 0 3\ncaret: 2 6"},
        // Without match case the characters' case forms match each other,
        // also where they differ in length; with it, only the same bytes.
        ScriptCase{"FindIgnoresTheCaseOfLettersBeyondAscii", "<r>J\xC3\x9CRGEN \xC3\x85ngstr\xC3\xB6m</r>",
                   "find j\xC3\xBCrgen\nshow selection\nfind \xC3\xA5NGSTR\xC3\x96M\nshow selection\n"
                   "find j\xC3\xBCrgen up case\nshow boxes",
                   "selection: 0 3 0 9\nselection: 0 10 0 18\n"
                   "box info \"Information\" \"Finished searching the document. The search item was not found.\""},
        // A character the declared encoding lacks becomes "?", also those
        // Windows-1252 holds at 0x80-0x9F; the bytes of the file stay.
        ScriptCase{"TypedEuroStoredAsAC1ControlInLatin1",
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\x80</r>",
                   "caret 1 4\ntype \xE2\x82\xAC\xC3\xA9\xE6\x97\xA5\xC5\x93\nset clipboard \xE2\x80\x9Cq\xE2\x80\x9D\n"
                   "key Shift+Ins\nshow lines",
                   "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
                   "line 1: <r>\\x80?\\xE9???q?</r>"},
        ScriptCase{"GoToPutsTheCaretAtTheLineStart", "<r>\n\xE4\xB8\xAD\xE6\x96\x87\n</r>",
                   "caret 0 2\nclick ToolButton16\nanswer goto 1 ok\nshow caret", "caret: 1 0"},
        ScriptCase{"TheByteOrderMarkIsOneCharacterToDelete", "\xEF\xBB\xBF<r/>",
                   "show text 0\ncaret 0 0\nkey Right\nshow caret\nkey Backspace\nshow lines",
                   "text 0: \"\\xEF\\xBB\\xBF<r/>\"\ncaret: 0 1\nline 0: <r/>"},
        ScriptCase{"AStrayLatin1ByteIsOneCharacterShownAsWindows1252", "<r>caf\xE9!</r>",
                   "show text 0\ncaret 0 6\nkey Right\nshow caret\nkey Backspace\nshow lines",
                   "text 0: \"<r>caf\\xC3\\xA9!</r>\"\ncaret: 0 7\nline 0: <r>caf!</r>"},
        ScriptCase{"ShowTextNamesOnlyLinesThatExist", "<r/>", "show text 1\nshow text x",
                   "error: show text takes the number of an existing line\n"
                   "error: show text takes the number of an existing line"},
        ScriptCase{
            "ALatin1DocumentKeepsOneBytePerCharacter", kLatin1,
            "caret 1 3\nkey Right\nshow caret\nshow text 1\ntype \xC3\xA9\nset clipboard \xE4\xB8\xAD\nclick Paste1\n"
            "show lines\nselect 1 3 1 5\nclick Copy1\nshow clipboard",
            "caret: 1 4\ntext 1: \"<r>\\xC3\\x83\\xC2\\xA9</r>\"\n"
            "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\nline 1: <r>\\xC3\\xE9?\\xA9</r>\n"
            "clipboard: \"\\xC3\\x83\\xC3\\xA9\""}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// These tests need more than a script and its output, such as files, events or widget sizes. They
// are plain TEST_F tests, so they must not call GetParam(), which has no value outside a
// parameterized test.
class Utf8DocumentCommands : public Utf8Document {};

TEST_F(Utf8DocumentCommands, TypedAndPastedCharactersAreSavedAsUtf8)
{
    open("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r></r>");
    const QString saved = tempPath("saved.xml");
    // One character is typed and two are pasted, so both ways into the document are covered by the
    // same saved file.
    run("caret 1 3\ntype \xC3\xA9\nset clipboard \xE4\xB8\xAD\xE6\x96\x87\nclick Paste1\nanswer save " + saved +
        "\nclick Saveas1");
    // Besides checking the save, this empties the list, so the last check sees just the boxes of
    // the reopening.
    EXPECT_EQ(joined("show boxes"), "") << "saving raised a box";
    // The characters' UTF-8 bytes, whatever line break the file gets.
    const std::string bytes = readFile(saved).toStdString();
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << bytes;
    EXPECT_NE(bytes.find("<r>\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87</r>"), std::string::npos) << bytes;
    run("answer open " + saved + "\nclick ToolButton1");
    EXPECT_EQ(joined("show boxes"), "") << "the saved file does not open cleanly";
}

TEST_F(Utf8DocumentCommands, TextCommittedByAnInputMethodIsTyped)
{
    open("<r></r>");
    run("caret 0 3");
    TAdvMemo& memo = *session.form().AdvMemo1();
    // Text still being composed is a preedit string and not part of the document. If it were
    // inserted, "zhong" would appear in the line checked below.
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QApplication::sendEvent(&memo, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u4E2D\u6587"));
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    // The two committed characters move the caret from column 3 to 5.
    QApplication::sendEvent(&memo, &committed);
    EXPECT_EQ(one("show lines"), "line 0: <r>\\xE4\\xB8\\xAD\\xE6\\x96\\x87</r>");
    EXPECT_EQ(one("show caret"), "caret: 0 5");
}

TEST_F(Utf8DocumentCommands, ValidateAcceptsAByteOrderMarkAndNonAsciiNames)
{
    // In the first text the mark stands before the XML declaration, which XML allows nothing else
    // to precede. The second has no declaration, so it is UTF-8 by default, and its element name
    // holds a two-byte letter.
    for (const QByteArray& text :
         {QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xC3\xA9</r>"),
          QByteArray("<na\xC3\xAFve/>")}) {
        open(text);
        run("click ToolButton9");
        EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"") << text.toStdString();
    }
}

// The bytes of a text as quillon-drive prints them.
std::string escaped(const QByteArray& bytes)
{
    std::string out;
    // The cast is needed where char is signed: 0xE4 would otherwise become a negative int and
    // print as FFFFFFE4. ASCII bytes are escaped as well, unlike in the printed lines, so this
    // fits only texts without any.
    for (char c : bytes)
        out += QString::asprintf("\\x%02X", static_cast<unsigned char>(c)).toStdString();
    return out;
}

TEST_F(Utf8DocumentCommands, ErrorBoxesShowTheFirstFortyCharactersOfTheLine)
{
    // The long line has fifty characters of three bytes each, then a stray "<" that makes the text
    // malformed. A cut at forty characters keeps 120 bytes, while a cut at forty bytes would end
    // inside the fourteenth character.
    open("<r>\n" + QString(50, QChar(0x4E2D)).toUtf8() + "<\n</r>");
    run("click ToolButton9");
    const std::string box = one("show boxes");
    // The cut counts characters, and the box adds its full stop after them.
    const std::string source = "\\n" + escaped(QString(40, QChar(0x4E2D)).toUtf8()) + ".\"";
    EXPECT_TRUE(box.ends_with(source)) << box;
}

TEST_F(Utf8DocumentCommands, WordWrapCutsRowsByCellsBetweenCharacters)
{
    // Sixty Chinese characters take 120 cells; each row holds as many whole
    // characters as its cells allow.
    open("<r>\n" + QString(60, QChar(0x6587)).toUtf8() + "\n</r>");
    run("click WordWrap1");
    TAdvMemo& memo = *session.form().AdvMemo1();
    // The cells a row may fill, taken from the live window, so the test does not depend on one
    // font or window size.
    const int width = memo.visibleColumnCount() - 1;
    const QStringList rows = run("show view").filter(QRegularExpression(QStringLiteral("^row ")));
    int characters = 0;
    for (const QString& row : rows) {
        // Counts the printed form of the whole character. One split between two rows would match
        // in neither, and the sum below would fall short of sixty.
        const int inRow = static_cast<int>(row.count(QStringLiteral("\\xE6\\x96\\x87")));
        // The rows holding just the tags have none of these characters.
        if (inRow == 0)
            continue;
        EXPECT_LE(inRow * 2, width) << row.toStdString();
        characters += inRow;
    }
    EXPECT_EQ(characters, 60);
    // Down from the first row keeps the character column in the next row.
    run("caret 1 3\nkey Down");
    // A row holds width / 2 characters, and an odd cell is left empty. With a width of 81 that is
    // 40, so Down goes from column 3 to 43. The line stays 1, because wrapped rows belong to the
    // same document line. This needs a second row of at least three characters, so width / 2 may
    // be 57 at most.
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 1 %1").arg(width / 2 + 3).toStdString());
}

}  // namespace
}  // namespace quillon
