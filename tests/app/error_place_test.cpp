// After a parse error's box, the caret stands at the line and column the
// parser named and the gutter marks that line, for every command that
// parses; the mark goes when its line is edited or the next command runs.
#include "tests/app/drive_fixture.h"

namespace quillon {
namespace {

// Opens documents that fail to parse and checks where the caret and the gutter mark end up, after
// the Open itself and after later commands that parse the same text again. The helper open empties
// the list of boxes, so a test counts only those its own command raises. Caret and mark use lines
// counted from 0, and a failed parse leaves the text in the editor, which is why one expected
// place serves a whole series of commands.
class ErrorPlaceTest : public DriveTest {
protected:
    void open(const QByteArray& text)
    {
        openDiscarding(writeFile(QStringLiteral("broken.xml"), text));
        session.run("show boxes");
    }
};

struct BrokenDocument {
    const char* name;
    QByteArray text;
    const char* caret;  // where the error is: line and character column from 0
    const char* mark;
};

// Columns count characters, not bytes, and a tab counts as one. In the UTF-8 case <b>, three
// characters and </c> give 3 + 3 + 4 = 10, though they take 15 bytes; in the tab case 2 + 3 + 4 =
// 9. The subset error stands at column 20, on the # of #BOGUS.
const BrokenDocument kBroken[] = {
    {"tag mismatch", "<a>\n  <b>\n  </c>\n</a>\n", "caret: 2 6", "mark 2"},
    {"UTF-8 with wide characters before the error", "<a>\n<b>\xE4\xB8\xAD\xE6\x96\x87\xC3\xA9</c>\n</a>\n",
     "caret: 1 10", "mark 1"},
    {"tabs before the error", "<a>\n\t\t<b></c>\n</a>\n", "caret: 1 9", "mark 1"},
    {"error in the internal subset", "<!DOCTYPE a [\n<!ELEMENT a (#PCDATA)>\n<!ATTLIST a x CDATA #BOGUS>\n]>\n<a/>\n",
     "caret: 2 20", "mark 2"},
    {"Latin-1 bytes before the error", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\n<b>\xE9\xE9</c>\n</a>\n",
     "caret: 2 9", "mark 2"},
};

TEST_F(ErrorPlaceTest, EveryParsingCommandTakesTheCaretToTheErrorAndMarksIt)
{
    const QString saveAs = tempPath(QStringLiteral("other.xml"));
    // The order matters for the last two entries: the last one has no "addnode open" of its own
    // and follows the one before it.
    const QString commands[] = {
        QStringLiteral("click ToolButton6"),
        "answer save " + saveAs + "\nclick Saveas1",
        QStringLiteral("click ToolButton2"),
        QStringLiteral("click ToolButton9"),
        QStringLiteral("answer config - - - apply\nclick ToolButton18"),
        QStringLiteral("addnode open"),
        QStringLiteral("addnode name z\naddnode add"),
    };
    for (const BrokenDocument& document : kBroken) {
        SCOPED_TRACE(document.name);
        open(document.text);
        EXPECT_EQ(one("show caret"), document.caret) << "Open";
        EXPECT_EQ(one("show marks"), document.mark) << "Open";
        for (const QString& command : commands) {
            SCOPED_TRACE(command.toStdString());
            // The caret goes back to the start first, so finding it at the error shows that this
            // command moved it and not an earlier one.
            run("caret 0 0\n" + command);
            EXPECT_EQ(run("show boxes").size(), 1);
            EXPECT_EQ(one("show caret"), document.caret);
            EXPECT_EQ(one("show marks"), document.mark);
        }
    }
}

TEST_F(ErrorPlaceTest, TheMarkFollowsEditsAboveAndGoesWithAnEditOfItsLineOrTheNextCommand)
{
    open("<a>\n  <b>\n  </c>\n</a>\n");
    EXPECT_EQ(one("show marks"), "mark 2");
    run("caret 0 3\nkey Return");
    EXPECT_EQ(one("show marks"), "mark 3");
    run("key Backspace");
    EXPECT_EQ(one("show marks"), "mark 2");
    run("caret 2 2\ntype x");
    EXPECT_EQ(one("show marks"), "marks: none");

    open("<a>\n  <b>\n  </c>\n</a>\n");
    EXPECT_EQ(one("show marks"), "mark 2");
    // Opening the find dialog parses nothing, yet it clears the mark as any next command does.
    run("click ToolButton11\nfinddialog close");
    EXPECT_EQ(one("show marks"), "marks: none");
}

TEST_F(ErrorPlaceTest, AnErrorPastTheLastLineTakesTheCaretToTheEndOfTheText)
{
    open("<a>\n<b/>");
    EXPECT_EQ(one("show caret"), "caret: 1 4");
    EXPECT_EQ(one("show marks"), "mark 1");
}

}  // namespace
}  // namespace quillon
