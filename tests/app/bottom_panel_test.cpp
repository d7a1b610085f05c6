// The panel under the editor: the problems list and the XPath results are a
// tab each; new content brings its tab forward, an emptied list drops only
// its own tab, Esc and the close button hide the whole panel, and a splitter
// lets the user give it more or less of the editor's room.
#include "app/bottom_panel.h"
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/xpath_window.h"
#include "tests/app/drive_fixture.h"

#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace quillon {
namespace {

// Three validity errors; an element the XPath tests can find.
constexpr const char* kInvalid = "<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b EMPTY>]>\n<a>\n  <c/>\n  <b>x</b>\n</a>\n";

class BottomPanelTest : public DriveTest {
protected:
    void SetUp() override
    {
        openDiscarding(writeFile(QStringLiteral("doc.xml"), kInvalid));
        run("click ToolButton9\nshow boxes");
    }
    BottomPanel& panel() { return *session.form().bottomPanel(); }
    // Evaluates in the XPath window, then closes it, so keys reach the main window again.
    void xpath(const char* expression)
    {
        run(QStringLiteral("xpath \"%1\"").arg(QLatin1String(expression)));
        session.windows().controller().xpathWindow().close();
        session.form().activateWindow();
        session.form().AdvMemo1()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(BottomPanelTest, ProblemsAndXPathResultsAreTwoTabsOfOnePanel)
{
    EXPECT_EQ(one("show tabs"), "tabs: [Problems]");
    EXPECT_EQ(one("show panel"), "panel: shown row 1 \"3 problems\"");

    xpath("//c");
    EXPECT_EQ(one("show tabs"), "tabs: Problems [XPath results]");
    EXPECT_EQ(one("show panel"), "panel: hidden row 1 \"3 problems\"") << "its tab is behind";
    EXPECT_EQ(run("show results").value(1).toStdString(), "result 2 2 \"/a/c\" \"\"");

    // F8 brings the problems forward, with the caret at the next problem.
    run("key F8");
    EXPECT_EQ(one("show tabs"), "tabs: [Problems] XPath results");
    EXPECT_EQ(one("show caret"), "caret: 3 10");

    run("tab \"XPath results\"");
    EXPECT_EQ(one("show tabs"), "tabs: Problems [XPath results]");
    run("result 0");
    EXPECT_EQ(one("show selection"), "selection: 2 2 2 6");
    EXPECT_EQ(one("tab Nothing"), "error: no tab \"Nothing\" is shown");
}

TEST_F(BottomPanelTest, EscAndTheCloseButtonHideThePanelAndNewContentBringsItBack)
{
    xpath("//c");
    run("key Escape");
    EXPECT_EQ(one("show tabs"), "tabs: hidden");
    EXPECT_EQ(QApplication::focusWidget(), session.form().AdvMemo1());
    EXPECT_EQ(run("show results").size(), 2) << "the results stay";

    xpath("//b");
    EXPECT_EQ(one("show tabs"), "tabs: Problems [XPath results]");
    auto* close = panel().findChild<QToolButton*>(QStringLiteral("BottomPanelClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(one("show tabs"), "tabs: hidden");

    run("click ToolButton9\nshow boxes");
    EXPECT_EQ(one("show tabs"), "tabs: [Problems] XPath results");
}

TEST_F(BottomPanelTest, AnEmptiedListDropsOnlyItsOwnTab)
{
    xpath("//c");
    run("tab Problems");
    // Mended and validated again: no problems, so their tab goes and the
    // results come forward.
    run("select 0 0 4 4\ntype <a/>\nclick ToolButton9\nshow boxes");
    EXPECT_EQ(one("show problems"), "problems: none");
    EXPECT_EQ(one("show tabs"), "tabs: [XPath results]");

    // With no tab left, the panel goes.
    discardingEdits();
    run("click New1\nkey Escape");
    EXPECT_EQ(one("show tabs"), "tabs: hidden");
    xpath("/*");
    EXPECT_EQ(one("show tabs"), "tabs: [XPath results]");
}

TEST_F(BottomPanelTest, TheSplitterLetsTheUserResizeThePanel)
{
    auto* split = qobject_cast<QSplitter*>(panel().parentWidget());
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->indexOf(session.form().AdvMemo1()), 0);
    const int editorBefore = session.form().AdvMemo1()->height();
    const int panelBefore = panel().height();
    EXPECT_GE(panelBefore, panel().sizeHint().height() / 2);
    EXPECT_GT(editorBefore, panelBefore);

    // A drag of the handle 40 pixels up gives the panel 40 more.
    QSplitterHandle* handle = split->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(handle, middle - QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, 40));
    EXPECT_EQ(panel().height(), panelBefore + 40);
    EXPECT_EQ(session.form().AdvMemo1()->height(), editorBefore - 40);
}

}  // namespace
}  // namespace quillon
