// quillon-drive's own language: quoting, refused answers, clicks, the
// context menu and failures that must not end the runner.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

namespace quillon {
namespace {

using DriveLanguageTest = DriveTest;

// One row of the quoting test: the command stores a text, the check prints it, and the expected
// line shows which quotes were taken off.
struct QuotingCase {
    const char* name;
    QString command;  // sets a text, which `check` prints
    QString check;
    std::string expected;
};

class DriveQuotingTest : public DriveTest, public testing::WithParamInterface<QuotingCase> {};

// A text that runs to the end of the line may stand in double quotes; the
// quotes are not part of it.
TEST_P(DriveQuotingTest, QuotesAroundATextAreNotPartOfIt)
{
    run("click Delete1");
    run(GetParam().command);
    EXPECT_EQ(joined(GetParam().check), GetParam().expected);
}

// Quotes come off only when one pair encloses the whole text: "a" "b" keeps all four, printed
// escaped. In the plain row, backslash and t become a tab that is printed as \t again; a kept
// backslash would be printed doubled. The lambda turns row names into test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Commands, DriveQuotingTest,
    testing::Values(QuotingCase{"ClipboardQuoted", "set clipboard \"a b\"", "show clipboard", "clipboard: \"a b\""},
                    QuotingCase{"ClipboardEmpty", "set clipboard \"\"", "show clipboard", "clipboard: \"\""},
                    QuotingCase{"ClipboardPlain", "set clipboard a b\\tc", "show clipboard", "clipboard: \"a b\\tc\""},
                    QuotingCase{"ClipboardTwoQuotedWords", "set clipboard \"a\" \"b\"", "show clipboard",
                                "clipboard: \"\\\"a\\\" \\\"b\\\"\""},
                    QuotingCase{"TypeQuoted", "type \"<a x='1'/>\"", "show lines", "line 0: <a x='1'/>"},
                    QuotingCase{"TypePlain", "type <a/>", "show lines", "line 0: <a/>"}),
    [](const testing::TestParamInfo<QuotingCase>& info) { return std::string(info.param.name); });

TEST_F(DriveLanguageTest, AddNodeNameTakesAQuotedName)
{
    // The added child splits <r/> into a start and an end tag, and its name must arrive without
    // the quotes.
    run("click Delete1\ntype <r/>\naddnode open\naddnode name \"child\"\naddnode add");
    EXPECT_EQ(joined("show lines"), "line 0: <r>\nline 1:     <child/>\nline 2: </r>");
}

TEST_F(DriveLanguageTest, AFileDialogCannotAnswerAnEmptyName)
{
    EXPECT_EQ(joined("answer save \"\""), "error: a file dialog cannot return an empty name; answer a path or cancel");
    // Nothing was queued: the dialog finds no answer and is cancelled.
    EXPECT_EQ(joined("click Saveas1"), "error: save dialog shown with no answer queued; cancelled");
}

TEST_F(DriveLanguageTest, MouseClickIsOnlyAClick)
{
    // Leaves a selection on the second line and some undo history, so the click has a selection to
    // collapse and a history it could wrongly extend.
    run("click Delete1\ntype <a>some text</a>\nkey Return\ntype <b/>\nselect 1 1 1 2");
    const std::string history = one("show undo");
    run("mouseclick 0 5");
    EXPECT_EQ(one("show caret"), "caret: 0 5");
    EXPECT_EQ(one("show selection"), "selection: 0 5 0 5");
    EXPECT_EQ(one("show undo"), history);
    EXPECT_EQ(joined("show lines"), "line 0: <a>some text</a>\nline 1: <b/>");

    // A click on a part of a long line in view scrolls nowhere.
    run("click Delete1\ntype <a>" + QString(300, QLatin1Char('x')) + "</a>\ncaret 0 250");
    TAdvMemo& memo = *session.form().AdvMemo1();
    // Scrolls right to the caret at column 250. If the view stayed at column 0, the check that the
    // click does not scroll would prove nothing, hence the assertion.
    memo.ensureCaretVisible();
    const int firstColumn = memo.firstVisibleColumn();
    ASSERT_GT(firstColumn, 0);
    // Five columns right of the left edge is inside the view, so the click needs no scrolling.
    run("mouseclick 0 " + QString::number(firstColumn + 5));
    EXPECT_EQ(memo.firstVisibleColumn(), firstColumn);
    EXPECT_EQ(one("show caret"), "caret: 0 " + std::to_string(firstColumn + 5));
}

TEST_F(DriveLanguageTest, MenuChoosesAnItemOfTheLastContextMenu)
{
    EXPECT_EQ(joined("menu \"Select All\\tCtrl-A\""), "error: no context menu has been shown");
    // Columns 1 to 2 of <a/> hold the "a", and the right click falls on that selection. Copy and
    // then Delete are both chosen from this one menu, which leaves </>.
    run("click Delete1\ntype <a/>\nselect 0 1 0 2\nrightclick 0 1");
    run("menu \"Copy\\tCtrl-C\"");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"a\"");
    run("menu Delete");
    EXPECT_EQ(joined("show lines"), "line 0: </>");
    EXPECT_EQ(joined("menu Delete"), "error: menu item Delete is not there or greyed");
}

TEST_F(DriveLanguageTest, AFailingShowReportsAnErrorAndTheRunnerGoesOn)
{
    // The answer is queued first because the click opens the dialog that consumes it.
    run("answer config - NOPE - apply\nclick ToolButton18");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Unknown encoding \\\"NOPE\\\"\"");
    // The failure comes partway through the command: the line already printed stays, and the error
    // follows it.
    EXPECT_EQ(joined("show xml"), "active: yes\nerror: Unknown encoding \\\"NOPE\\\"");
    EXPECT_EQ(one("show running"), "running: yes");
}

// One row of the escaping test: the script prepares the text and the show command prints it. An
// error line needs no preparation, so its script is empty.
struct PrintedTextCase {
    const char* name;
    QString script;  // leaves a text with characters outside ASCII to show
    QString show;
    std::string expected;  // a part of what `show` prints
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const PrintedTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrivePrintedTextTest : public DriveTest, public testing::WithParamInterface<PrintedTextCase> {};

// Every printed text escapes bytes outside printable ASCII, backslashes and
// double quotes, whichever command prints it.
TEST_P(DrivePrintedTextTest, ShowPrintedRawUtf8)
{
    const PrintedTextCase& c = GetParam();
    // The two letters outside ASCII take two UTF-8 bytes each, so ü must be printed as \xC3\xBC
    // and ß as \xC3\x9F.
    const QString path = writeFile(QStringLiteral("gr\u00FC\u00DFe.xml"), "<a/>");
    // A copy is needed because replace changes the string in place and the parameter is const.
    // Scripts without PATH pass through unchanged.
    QString script = c.script;
    run(script.replace(QStringLiteral("PATH"), path));
    const std::string printed = joined(c.show);
    EXPECT_NE(printed.find(c.expected), std::string::npos) << printed;
    // Holds whether char is signed or not: byte 0xC3 is either -61, below 0x20, or 195, above
    // 0x7E.
    for (const char byte : printed)
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte <= 0x7E)) << "raw byte " << int(byte) << " in " << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Shows, DrivePrintedTextTest,
    testing::Values(PrintedTextCase{"Caption", "answer open PATH\nclick ToolButton1", "show caption",
                                    "gr\\xC3\\xBC\\xC3\\x9Fe.xml"},
                    PrintedTextCase{"PrintError", "printer Dr\u00FCcker", "show print",
                                    "print: error: The printer \\\"Dr\\xC3\\xBCcker\\\" is not available"},
                    PrintedTextCase{"ErrorLine", "", "click N\u00F6pe",
                                    "error: no menu item or tool button named N\\xC3\\xB6pe"}),
    [](const testing::TestParamInfo<PrintedTextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
