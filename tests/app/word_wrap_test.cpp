// Word Wrap in the real main window: long lines shown in rows, the caret
// and the mouse moving between rows, edits and resizing re-wrapping them.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace quillon {
namespace {

class WordWrapTest : public DriveTest {
protected:
    void SetUp() override { run("click Delete1"); }
    void load(const QByteArray& text)
    {
        const QString path = writeFile("wrap.xml", text);
        openDiscarding(path);
        session.run("show boxes");  // a text that is not XML reports its parse error
    }
    TAdvMemo& memo() { return *session.form().AdvMemo1(); }
    // Rows are one column narrower than the view, so the caret after a full
    // row still shows.
    int rowWidth() { return memo().visibleColumnCount() - 1; }
    // Whole words fill a row: a row of "word " units takes as many as fit.
    int wordsRowLength() { return rowWidth() / 5 * 5; }

    // The texts of the shown rows that belong to a line, from `show view`.
    QStringList rowsOfLine(int line)
    {
        QStringList rows;
        bool inLine = false;
        for (const QString& row : run("show view").mid(1)) {
            const QString number = row.section(QLatin1Char(':'), 0, 0).mid(4);
            if (!number.isEmpty())
                inLine = number.toInt() == line + 1;
            if (inLine)
                rows << row.section(QLatin1String(": \""), 1).chopped(1);
        }
        return rows;
    }

    static QByteArray words(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += i + 1 < count ? "word " : "word";
        return text;
    }
};

TEST_F(WordWrapTest, LongLinesShowInRowsWithTheirNumberOnce)
{
    const QByteArray longLine = words(60);
    load("short\r\n" + longLine + "\r\nend");
    run("click WordWrap1");
    ASSERT_TRUE(memo().wordWrap());

    QStringList expected = {QStringLiteral("view: wrap yes first line 0 first row 0"),
                            QStringLiteral("row 1: \"short\"")};
    int start = 0;
    while (longLine.size() - start > rowWidth()) {
        expected << QStringLiteral("row %1: \"%2\"")
                        .arg(start == 0 ? QStringLiteral("2") : QString(),
                             QString::fromLatin1(longLine.mid(start, wordsRowLength())));
        start += wordsRowLength();
    }
    expected << QStringLiteral("row : \"%1\"").arg(QString::fromLatin1(longLine.mid(start)));
    expected << QStringLiteral("row 3: \"end\"");
    EXPECT_EQ(run("show view"), expected);
    EXPECT_EQ(memo().horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";

    run("click WordWrap1");
    EXPECT_FALSE(memo().wordWrap());
    const QStringList unwrapped = run("show view");
    ASSERT_GE(unwrapped.size(), 4);
    EXPECT_EQ(unwrapped[2],
              QStringLiteral("row 2: \"%1\"").arg(QString::fromLatin1(longLine.left(memo().visibleColumnCount()))));
    EXPECT_EQ(unwrapped[3], QStringLiteral("row 3: \"end\""));
}

TEST_F(WordWrapTest, UpAndDownMoveBetweenRowsKeepingTheColumn)
{
    load("short\r\n" + words(60) + "\r\nend");
    run("click WordWrap1\ncaret 0 5\nkey Down");
    EXPECT_EQ(one("show caret"), "caret: 1 5");
    run("key Down");
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 1 %1").arg(wordsRowLength() + 5).toStdString());
    run("key Up\nkey Up");
    EXPECT_EQ(one("show caret"), "caret: 0 5") << "the column of the first move is kept";

    run("caret 1 2\nkey Shift+Down");
    EXPECT_EQ(one("show selection"), QStringLiteral("selection: 1 2 1 %1").arg(wordsRowLength() + 2).toStdString());

    // From the last row of the long line, Down reaches the next line and Up
    // comes back to the same column of that row.
    run("key End\nkey Down");
    EXPECT_EQ(one("show caret"), "caret: 2 3");
    run("key Up");
    const TextPos back = memo().model().caret();
    EXPECT_EQ(back.line, 1);
    EXPECT_EQ(back.column, memo().model().lineLength(1)) << "the column kept from the end of the line";
}

// Between rows the caret keeps the cell it showed at, counted from its row's
// start, across tabs and wide characters.
TEST_F(WordWrapTest, UpAndDownBetweenRowsKeepTheScreenCell)
{
    load("\tab\r\n" + words(60) + "\r\nend");
    run("click WordWrap1\ncaret 0 1\nkey Down");
    EXPECT_EQ(one("show caret"), "caret: 1 4") << "below the cell after the tab";
    run("key Down");
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 1 %1").arg(wordsRowLength() + 4).toStdString());
    run("key Up\nkey Up");
    EXPECT_EQ(one("show caret"), "caret: 0 1");

    // Two rows of wide characters: a row holds half as many as it has cells.
    const int perRow = rowWidth() / 2;
    QByteArray wide;
    for (int i = 0; i < 2 * perRow; ++i)
        wide += "\xE4\xB8\xAD";
    load(wide + "\r\nabcdefghij");
    run("caret 0 3\nkey Down");
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 0 %1").arg(perRow + 3).toStdString());
    run("key Down");
    EXPECT_EQ(one("show caret"), "caret: 1 6") << "cell 6 of the row above";
}

TEST_F(WordWrapTest, ClicksFindTheRowUnderTheMouse)
{
    load("short\r\n" + words(60) + "\r\nend");
    run("click WordWrap1");
    const int secondRow = wordsRowLength();
    run(QStringLiteral("mouseclick 1 %1").arg(secondRow + 3));
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 1 %1").arg(secondRow + 3).toStdString());

    // Past the end of a row that goes on below: its last character.
    const QPoint rowStart = memo().pointOf({1, 0});
    QTest::mouseClick(memo().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(memo().viewport()->width() - 2, rowStart.y() + memo().lineHeight() / 2));
    EXPECT_EQ(one("show caret"), QStringLiteral("caret: 1 %1").arg(secondRow - 1).toStdString());
    EXPECT_EQ(memo().model().lineLength(1), words(60).size()) << "no spaces were added";
}

TEST_F(WordWrapTest, EditsAndResizingWrapTheLinesAgain)
{
    const QByteArray longLine = words(60);
    load("short\r\n" + longLine + "\r\nend");
    run("click WordWrap1");
    auto checkRowsOfLongLine = [&](const char* when) {
        const QStringList rows = rowsOfLine(1);
        ASSERT_GT(rows.size(), 1) << when;
        for (const QString& row : rows)
            EXPECT_LE(row.size(), rowWidth()) << when;
        EXPECT_EQ(rows.join(QString()), QString::fromLatin1(memo().model().line(1))) << when;
    };
    checkRowsOfLongLine("at first");

    run("caret 1 0\ntype zzzz zzzz");
    checkRowsOfLongLine("after typing at the start");
    run(QStringLiteral("caret 1 %1\nkey Return").arg(wordsRowLength() * 2));
    checkRowsOfLongLine("after breaking the line");
    run("key Backspace");
    checkRowsOfLongLine("after joining it again");

    const qsizetype rowsBefore = rowsOfLine(1).size();
    TForm1& form = session.form();
    form.resize(form.width() - 200, form.height());
    QApplication::processEvents();
    checkRowsOfLongLine("after narrowing the window");
    EXPECT_GT(rowsOfLine(1).size(), rowsBefore);
}

TEST_F(WordWrapTest, SwitchingKeepsTheFirstVisibleLineAndTheCaretInView)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += words(40) + "\r\n";
    load(text);
    run("click WordWrap1");
    memo().verticalScrollBar()->setValue(memo().verticalScrollBar()->value() + 500);
    const int topLine = memo().firstVisibleLine();
    ASSERT_GT(topLine, 0);
    EXPECT_GT(memo().firstVisibleRow(), topLine) << "rows are counted, not lines";
    run("click WordWrap1");
    EXPECT_EQ(memo().firstVisibleLine(), topLine);
    run("click WordWrap1");
    EXPECT_EQ(memo().firstVisibleLine(), topLine);

    // A caret in view stays in view, wrapped or not.
    auto expectCaretInView = [&](const char* when) {
        const int caretY = memo().pointOf(memo().model().caret()).y();
        EXPECT_GE(caretY, 0) << when;
        EXPECT_LE(caretY + memo().lineHeight(), memo().viewport()->height()) << when;
    };
    run("key Ctrl+End");
    expectCaretInView("after Ctrl+End");
    run("caret 150 190\nclick WordWrap1");
    expectCaretInView("after unwrapping");
    run("click WordWrap1");
    expectCaretInView("after wrapping again");
}

TEST_F(WordWrapTest, FindShowsAHitInALaterRow)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += words(40) + (i == 250 ? " needle" : "") + "\r\n";
    load(text);
    run("click WordWrap1\nfind needle");
    EXPECT_EQ(one("show selection"), "selection: 250 200 250 206");
    const QPoint hit = memo().pointOf({250, 200});
    EXPECT_GE(hit.y(), 0);
    EXPECT_LE(hit.y() + memo().lineHeight(), memo().viewport()->height());
    EXPECT_GE(hit.x(), TAdvMemo::kTextLeft);
    EXPECT_LT(hit.x(), memo().viewport()->width());
}

// A line far longer than any word break is worth: cut at the width, and
// moving through it stays immediate.
TEST_F(WordWrapTest, AHugeSingleLineIsCutAtTheWidth)
{
    load(QByteArray(WrapLayout::kWordBreakLimit * 4, 'a'));
    run("click WordWrap1\nkey Ctrl+End");
    const TextPos end = memo().model().caret();
    EXPECT_EQ(end.column, WrapLayout::kWordBreakLimit * 4);
    const QStringList view = run("show view");
    ASSERT_GE(view.size(), 3);
    EXPECT_EQ(view[1].size(), QStringLiteral("row : \"\"").size() + rowWidth()) << view[1].toStdString();
    run("key Left\nkey Up");
    EXPECT_EQ(memo().model().caret().column, end.column - 1 - rowWidth());
}

}  // namespace
}  // namespace quillon
