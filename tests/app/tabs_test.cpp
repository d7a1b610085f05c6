// Tab characters in the real main window: files keep them through Open and
// Save, and the editor shows each one up to the next stop of four cells, so
// clicks, the caret, selection, scrolling, Go to and Find all meet the text
// where it is drawn.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <ostream>
#include <string>

namespace quillon {
namespace {

// --- Open and Save keep the tabs -------------------------------------------------------

struct TabFileCase {
    const char* name;
    QByteArray bytes;  // a well-formed file whose last line is "</r>"
};

void PrintTo(const TabFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class TabFileRoundTrip : public DriveTest, public testing::WithParamInterface<TabFileCase> {
protected:
    QString open()
    {
        const QString path = writeFile("tabs.xml", GetParam().bytes);
        run("answer open " + path + "\nclick ToolButton1");
        EXPECT_TRUE(session.run("show boxes").isEmpty());
        return path;
    }
};

TEST_P(TabFileRoundTrip, SaveWritesTheTabsBack)
{
    const QString path = open();
    run("click ToolButton6");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_EQ(readFile(path), GetParam().bytes);
}

// An edit on a line without tabs leaves every tab of the file where it was.
TEST_P(TabFileRoundTrip, AnEditElsewhereKeepsTheTabs)
{
    const QString path = open();
    const QByteArray bytes = GetParam().bytes;
    const int lastLine = static_cast<int>(bytes.count('\n')) - (bytes.endsWith('\n') ? 1 : 0);
    run(QStringLiteral("caret %1 0\ntype <x/>\nclick ToolButton6").arg(lastLine));
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    QByteArray expected = bytes;
    expected.insert(bytes.lastIndexOf("</r>"), "<x/>");
    EXPECT_EQ(readFile(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TabFileRoundTrip,
    testing::Values(TabFileCase{"IndentedByTabs", "<?xml version=\"1.0\"?>\n<r>\n\t<a>\n\t\t<b/>\n\t</a>\n</r>\n"},
                    TabFileCase{"TabsInTextAndAttributes",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r\tid=\"a\tb\"\tv='\t'>\r\n"
                                "<t>one\ttwo\t</t>\r\n<!--\tnote\t-->\r\n</r>\r\n"},
                    TabFileCase{"TabsBesideWideCharacters", "<r>\n<t>\xE4\xB8\xAD\t\xE6\x96\x87\t</t>\n</r>"},
                    TabFileCase{"Latin1WithTabs",
                                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n\tcaf\xE9\t!\n</r>\n"}),
    [](const testing::TestParamInfo<TabFileCase>& info) { return std::string(info.param.name); });

// --- The editor shows and edits tabs -----------------------------------------------------

class TabsInTheEditor : public DriveTest {
protected:
    void SetUp() override { run("click Delete1"); }
    TAdvMemo& memo() { return *session.form().AdvMemo1(); }
    void setText(const std::string& text) { memo().model().loadText(text); }

    // A left click just inside the left edge of a cell of a line in view.
    void clickCell(int line, int cell)
    {
        const int x = TAdvMemo::kTextLeft + (cell - memo().firstVisibleColumn()) * memo().charWidth() + 1;
        const int y = (line - memo().firstVisibleLine()) * memo().lineHeight() + memo().lineHeight() / 2;
        QTest::mouseClick(memo().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
};

TEST_F(TabsInTheEditor, ScriptsSeeTabsAsOneCharacterOverTheirCells)
{
    setText("a\tb\r\n\t\tx\r\n");
    EXPECT_EQ(joined("show lines"), "line 0: a\\x09b\nline 1: \\x09\\x09x");
    EXPECT_EQ(joined("show cell 0 1\nshow cell 0 2\nshow cell 1 1\nshow cell 1 2\nshow cell 1 5"),
              "cell: 1 width 3\ncell: 4 width 1\ncell: 4 width 4\ncell: 8 width 1\ncell: 11 width 1");
    EXPECT_EQ(joined("caret 0 0\nkey Right\nkey Right\nshow caret\nkey Down\nshow caret"), "caret: 0 2\ncaret: 1 1");
    EXPECT_EQ(joined("show cell 2 0\nshow cell 0 -1"),
              "error: show cell takes an existing line and a column\n"
              "error: show cell takes an existing line and a column");
}

// A click inside a tab's cells lands before or after it by the nearer edge;
// a click past the end fills the line with spaces up to the cell.
TEST_F(TabsInTheEditor, ClicksLandByTheNearerEdgeOfATab)
{
    setText("a\tb\r\n");
    const int expectedColumn[] = {0, 1, 1, 2, 2, 3};  // for cells 0 to 5 of "a", the tab (1-3), "b"
    for (int cell = 0; cell < 6; ++cell) {
        clickCell(0, cell);
        EXPECT_EQ(memo().model().caret(), (TextPos{0, expectedColumn[cell]})) << "cell " << cell;
    }
    EXPECT_EQ(memo().pointOf({0, 2}).x(), TAdvMemo::kTextLeft + 4 * memo().charWidth());
    clickCell(0, 8);
    EXPECT_EQ(joined("show lines\nshow caret"), "line 0: a\\x09b   \ncaret: 0 6");
}

TEST_F(TabsInTheEditor, ASelectedTabIsPaintedSelectedOverItsCells)
{
    setText("ab\tcd\r\n");
    memo().model().setSelection({0, 2}, {0, 3});
    memo().setFindDialogOpen(true);
    const QImage shown = memo().viewport()->grab().toImage();
    memo().setFindDialogOpen(false);
    const int foot = memo().lineHeight() - 1;
    auto cellColour = [&](int cell) {
        return shown.pixelColor(TAdvMemo::kTextLeft + cell * memo().charWidth() + memo().charWidth() / 2, foot);
    };
    const QColor navy(0, 0, 0x80);
    EXPECT_NE(cellColour(1), navy);
    EXPECT_EQ(cellColour(2), navy);
    EXPECT_EQ(cellColour(3), navy);
    EXPECT_NE(cellColour(4), navy);
}

// The horizontal range covers the cells of the longest line, and the view
// scrolls to a caret by the cell it shows at.
TEST_F(TabsInTheEditor, ScrollingFollowsCellsNotBytes)
{
    setText("<r>\r\n" + std::string(60, '\t') + "x\r\n</r>\r\n");
    const int cells = 60 * 4 + 1;
    EXPECT_EQ(memo().horizontalScrollBar()->maximum(), cells + 1 - memo().visibleColumnCount());
    run("caret 1 60");
    const QPoint caret = memo().pointOf(memo().model().caret());
    EXPECT_GE(caret.x(), TAdvMemo::kTextLeft);
    EXPECT_LT(caret.x(), memo().viewport()->width());
    EXPECT_EQ(memo().cellOf(memo().model().caret()), 240);

    // Go to puts the caret at the start of the line and scrolls back to it.
    run("click ToolButton16\nanswer goto 2 ok");
    EXPECT_EQ(one("show caret"), "caret: 2 0");
    EXPECT_EQ(memo().firstVisibleColumn(), 0);
}

// With Word Wrap, a row takes the cells of its tabs and is cut after one:
// "word" and a tab fill eight cells, so a row holds as many as fit.
TEST_F(TabsInTheEditor, WrappedRowsCountTheCellsOfTabs)
{
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += "word\t";
    setText("<r>\r\n" + line + "\r\n</r>\r\n");
    run("click WordWrap1");
    const int rowCells = memo().visibleColumnCount() - 1;
    const int unitsPerRow = rowCells / 8;
    const QStringList view = run("show view");
    ASSERT_GE(view.size(), 3);
    EXPECT_EQ(view[2].toStdString(), "row 2: \"" + QString("word\\x09").repeated(unitsPerRow).toStdString() + "\"");
    EXPECT_EQ(view[3].toStdString(), "row : \"" + QString("word\\x09").repeated(unitsPerRow).toStdString() + "\"");
    // The caret after a row's last tab stands at the start of the next row.
    run(QStringLiteral("caret 1 %1").arg(unitsPerRow * 5));
    EXPECT_EQ(memo().pointOf(memo().model().caret()).x(), TAdvMemo::kTextLeft);
}

TEST_F(TabsInTheEditor, FindSelectsAHitAfterTabsAndShowsIt)
{
    setText("<r>\r\n" + std::string(50, '\t') + "<needle\tx\t='1'/>\r\n</r>\r\n");
    run("find needle");
    EXPECT_EQ(one("show selection"), "selection: 1 51 1 57");
    const QPoint hit = memo().pointOf(memo().model().caret());
    EXPECT_GE(hit.x(), TAdvMemo::kTextLeft);
    EXPECT_LT(hit.x(), memo().viewport()->width());
    run("find x word");
    EXPECT_EQ(one("show selection"), "selection: 1 58 1 59") << "the tab before it parts words";
}

TEST_F(TabsInTheEditor, PasteDropAndCopyKeepTabs)
{
    setText("<r>\r\n</r>\r\n");
    run("caret 0 3\nset clipboard \\t<a\\tb='\\t'/>\nclick Paste1");
    EXPECT_EQ(run("show lines").value(0).toStdString(), "line 0: <r>\\x09<a\\x09b='\\x09'/>");
    run("select 0 3 0 7\nclick Copy1");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"\\t<a\\t\"");

    const QString dropped = writeFile("dropped.xml", "<r>\n\t<a/>\n</r>\n");
    discardingEdits();
    run("drop " + dropped);
    EXPECT_EQ(joined("show lines"), "line 0: <r>\nline 1: \\x09<a/>\nline 2: </r>");
}

// Overwrite mode types over a tab like any character; Enter copies a tab
// indentation; Tab itself still types four spaces.
TEST_F(TabsInTheEditor, KeysOverAndAfterTabs)
{
    setText("<r>\r\n\t\t<a/>\r\n</r>\r\n");
    run("caret 1 6\nkey Return\nkey Tab");
    EXPECT_EQ(run("show lines").value(2).toStdString(), "line 2: \\x09\\x09    ");
    run("click Undo1");
    EXPECT_EQ(joined("show lines"), "line 0: <r>\nline 1: \\x09\\x09<a/>\nline 2: </r>");
    run("caret 1 0\nkey Insert\ntype x");
    EXPECT_EQ(run("show lines").value(1).toStdString(), "line 1: x\\x09<a/>");
    run("click Undo1");
    EXPECT_EQ(run("show lines").value(1).toStdString(), "line 1: \\x09\\x09<a/>");
}

}  // namespace
}  // namespace quillon
