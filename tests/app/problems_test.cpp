// The problems panel: Validate lists every error it finds; a row chosen by
// a click or Enter, F8 and Shift+F8 take the caret there; Esc hides the
// panel; the rows follow edits above them; Open, New and the next Validate
// replace the list.
#include "app/problems_panel.h"
#include "tests/app/drive_fixture.h"

#include <QTest>
#include <QTreeView>

#include <vector>

namespace quillon {
namespace {

constexpr const char* kDtd = "<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b EMPTY>]>\n";

class ProblemsTest : public DriveTest {
protected:
    // Opens the text and validates it; returns Validate's boxes.
    QStringList validate(const QByteArray& text)
    {
        openDiscarding(writeFile(QStringLiteral("doc.xml"), text));
        run("show boxes");  // Open's own, for a text that is not well-formed
        run("click ToolButton9");
        return run("show boxes");
    }
    ProblemsPanel& panel() { return *session.form().problemsPanel(); }
    std::string caretOf(const std::string& problemLine)
    {
        // "problem L C ..." -> "caret: L C"
        const QStringList words = QString::fromStdString(problemLine).split(QLatin1Char(' '));
        return "caret: " + words.value(1).toStdString() + " " + words.value(2).toStdString();
    }
    std::string markOf(const std::string& problemLine)
    {
        return "mark " + QString::fromStdString(problemLine).split(QLatin1Char(' ')).value(1).toStdString();
    }
};

struct BrokenDocument {
    const char* name;
    QByteArray text;
    std::vector<std::string> problems;  // as `show problems` prints them
};

const BrokenDocument kDocuments[] = {
    {"three validity errors",
     QByteArray(kDtd) + "<a>\n  <c/>\n  <b>x</b>\n</a>\n",
     {"problem 2 6 \"No declaration for element c\"",
      "problem 3 10 \"Element b was declared EMPTY this one has content\"",
      "problem 4 4 \"Element a content does not follow the DTD, expecting (b)*, got (c b )\""}},
    {"a well-formedness error ends the list",
     QByteArray(kDtd) + "<a>\n  <c/>\n  <b x=\"1\" x=\"2\"/>\n  <b></d>\n</a>\n",
     {"problem 2 6 \"No declaration for element c\"", "problem 3 16 \"Attribute x redefined\""}},
    {"errors in the internal subset",
     "<!DOCTYPE a [\n<!ELEMENT a ANY>\n<!ELEMENT a EMPTY>\n]>\n<a><c/></a>\n",
     {"problem 2 18 \"Redefinition of element a\"", "problem 4 7 \"No declaration for element c\""}},
    {"UTF-8 with wide characters before an error",
     QByteArray(kDtd) + "<a>\n<b>\xE4\xB8\xAD\xE6\x96\x87\xC3\xA9</b><c/>\n</a>\n",
     {"problem 2 10 \"Element b was declared EMPTY this one has content\"",
      "problem 2 14 \"No declaration for element c\"",
      "problem 3 4 \"Element a content does not follow the DTD, expecting (b)*, got (b c )\""}},
    {"tabs before an error",
     QByteArray(kDtd) + "<a>\n\t\t<c/>\n</a>\n",
     {"problem 2 6 \"No declaration for element c\"",
      "problem 3 4 \"Element a content does not follow the DTD, expecting (b)*, got (c )\""}},
};

TEST_F(ProblemsTest, ValidateListsEveryProblemAndEachRowTakesTheCaretThere)
{
    for (const BrokenDocument& document : kDocuments) {
        SCOPED_TRACE(document.name);
        const QStringList boxes = validate(document.text);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QLatin1String("box error \"Quillon\"")));
        const QStringList listed = run("show problems");
        ASSERT_EQ(static_cast<std::size_t>(listed.size()), document.problems.size());
        for (std::size_t i = 0; i < document.problems.size(); ++i)
            EXPECT_EQ(listed[static_cast<int>(i)].toStdString(), document.problems[i]);
        // The box took the caret to the first, which is the current row.
        EXPECT_EQ(one("show caret"), caretOf(document.problems[0]));
        EXPECT_TRUE(QString::fromStdString(one("show panel")).startsWith(QLatin1String("panel: shown row 1 ")));

        const ProblemsModel& rows = panel().rows();
        for (std::size_t i = 0; i < document.problems.size(); ++i) {
            run(QStringLiteral("caret 0 0\nproblem %1").arg(i + 1));
            EXPECT_EQ(one("show caret"), caretOf(document.problems[i])) << i;
            EXPECT_EQ(one("show marks"), markOf(document.problems[i]));
            // The row's line and column read as the status line's.
            const int row = static_cast<int>(i);
            const int line = rows.data(rows.index(row, ProblemsModel::LineColumn), Qt::DisplayRole).toInt();
            const int column = rows.data(rows.index(row, ProblemsModel::ColumnColumn), Qt::DisplayRole).toInt();
            EXPECT_EQ(one("show position"),
                      QStringLiteral("position: Ln %1, Col %2").arg(line).arg(column).toStdString());
        }
        // Choosing a row gives the keyboard back to the editor.
        EXPECT_EQ(QApplication::focusWidget(), session.form().AdvMemo1());
    }
}

TEST_F(ProblemsTest, F8AndShiftF8StepThroughTheRowsRoundTheEnds)
{
    const BrokenDocument& document = kDocuments[0];
    validate(document.text);
    const std::size_t count = document.problems.size();
    for (std::size_t step = 1; step <= count; ++step) {
        run("key F8");
        EXPECT_EQ(one("show caret"), caretOf(document.problems[step % count])) << step;
    }
    run("key Shift+F8");
    EXPECT_EQ(one("show caret"), caretOf(document.problems[count - 1]));
    run("key Shift+F8");
    EXPECT_EQ(one("show caret"), caretOf(document.problems[count - 2]));
}

TEST_F(ProblemsTest, EscHidesThePanelAndF8ShowsItAgain)
{
    validate(kDocuments[0].text);
    run("key Escape");
    EXPECT_EQ(one("show panel"), "panel: hidden row 1 \"3 problems\"");
    EXPECT_EQ(run("show problems").size(), 3) << "the list stays for F8";
    run("key F8");
    EXPECT_EQ(one("show panel"), "panel: shown row 2 \"3 problems\"");
    EXPECT_EQ(one("show caret"), caretOf(kDocuments[0].problems[1]));

    // Esc from inside the list too, and the keyboard goes back to the editor.
    panel().view()->setFocus();
    run("key Escape");
    EXPECT_FALSE(panel().isOnShow());
    EXPECT_EQ(QApplication::focusWidget(), session.form().AdvMemo1());
}

TEST_F(ProblemsTest, AClickOnARowTakesTheCaretThere)
{
    validate(kDocuments[0].text);
    QTreeView* view = panel().view();
    const QRect second = view->visualRect(panel().rows().index(1, ProblemsModel::MessageColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(one("show caret"), caretOf(kDocuments[0].problems[1]));
    EXPECT_EQ(one("show marks"), "mark 3");
}

TEST_F(ProblemsTest, RowsFollowEditsAboveThemAndStayWhenTheirLineIsEdited)
{
    validate(kDocuments[0].text);
    run("caret 1 3\nkey Return");
    EXPECT_EQ(joined("show problems"),
              "problem 3 6 \"No declaration for element c\"\n"
              "problem 4 10 \"Element b was declared EMPTY this one has content\"\n"
              "problem 5 4 \"Element a content does not follow the DTD, expecting (b)*, got (c b )\"");
    run("problem 2");
    EXPECT_EQ(one("show caret"), "caret: 4 10");
    // The row's own line edited: the row stays on it.
    run("caret 4 0\ntype x\nproblem 2");
    EXPECT_EQ(one("show caret"), "caret: 4 10");
    // Its line removed: the row goes to the line that took its place.
    run("caret 4 0\nkey Ctrl+Y");
    EXPECT_EQ(run("show problems").value(1).toStdString(),
              "problem 4 10 \"Element b was declared EMPTY this one has content\"");
}

TEST_F(ProblemsTest, OpenNewAndTheNextValidateReplaceTheList)
{
    const QByteArray broken = kDocuments[0].text;
    validate(broken);
    openDiscarding(writeFile(QStringLiteral("other.xml"), "<a/>\n"));
    EXPECT_EQ(one("show problems"), "problems: none");
    EXPECT_EQ(one("show panel"), "panel: hidden row none \"0 problems\"");

    validate(broken);
    discardingEdits();
    run("click New1");
    EXPECT_EQ(one("show problems"), "problems: none");
    EXPECT_FALSE(panel().isOnShow());

    // A dropped file replaces the text as Open does.
    validate(broken);
    discardingEdits();
    run("drop " + writeFile(QStringLiteral("dropped.xml"), "<a/>\n"));
    EXPECT_EQ(one("show problems"), "problems: none");

    validate(broken);
    validate(kDocuments[4].text);
    EXPECT_EQ(run("show problems").size(), 2);
    EXPECT_EQ(one("show panel"), "panel: shown row 1 \"2 problems\"");

    // Mended: the list empties and the panel goes.
    run("select 0 0 3 4\ntype <a/>\nclick ToolButton9");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    EXPECT_EQ(one("show problems"), "problems: none");
    EXPECT_FALSE(panel().isOnShow());
}

// A cancelled or failed Open leaves the document, and so its list.
TEST_F(ProblemsTest, AnOpenThatLoadsNothingKeepsTheList)
{
    validate(kDocuments[0].text);
    run("answer open cancel\nclick ToolButton1");
    EXPECT_EQ(run("show problems").size(), 3);
    run("answer open " + tempPath(QStringLiteral("missing.xml")) + "\nclick ToolButton1\nshow boxes");
    EXPECT_EQ(run("show problems").size(), 3);
}

TEST_F(ProblemsTest, TenThousandRowsAndTheRestCounted)
{
    QByteArray text = "<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a>\n";
    for (int i = 0; i < 10005; ++i)
        text += "<b/>\n";
    text += "</a>\n";
    validate(text);
    const QStringList listed = run("show problems");
    ASSERT_EQ(listed.size(), 10001);
    EXPECT_EQ(listed.first().toStdString(), "problem 2 4 \"No declaration for element b\"");
    EXPECT_EQ(listed[9999].toStdString(), "problem 10001 4 \"No declaration for element b\"");
    EXPECT_EQ(listed.last().toStdString(), "problems: and 6 more");
    EXPECT_EQ(one("show panel"), "panel: shown row 1 \"10000 problems, and 6 more\"");
    run("key Shift+F8");
    EXPECT_EQ(one("show caret"), "caret: 10001 4");
}

}  // namespace
}  // namespace quillon
