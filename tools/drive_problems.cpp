// quillon-drive commands for finding errors: show position, show problems,
// show panel, show marks and problem N; and for the panel under the editor
// that lists them: show tabs and tab NAME.
#include "app/bottom_panel.h"
#include "app/problems_panel.h"
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QTest>
#include <QTreeView>

namespace quillon {

namespace {

// Each row as `problem L C "MESSAGE"`, its place from 0 as `show caret`
// counts; `problems: none` without any.
void showProblems(const ProblemsModel& rows, QStringList& out)
{
    if (rows.isEmpty())
        out << QStringLiteral("problems: none");
    for (int row = 0; row < rows.rowCount(); ++row) {
        const TextPos place = rows.placeOf(row);
        out << QStringLiteral("problem %1 %2 \"").arg(place.line).arg(place.column) +
                   escapeText(QString::fromStdString(rows.messageOf(row))) + QLatin1Char('"');
    }
    if (rows.more() > 0)
        out << QStringLiteral("problems: and %1 more").arg(rows.more());
}

// Row N, counted from 1 as the list shows them, chosen as Enter on it does.
void chooseProblem(DriveSession& session, const QString& arguments, QStringList& out)
{
    ProblemsPanel& panel = *session.form().problemsPanel();
    bool ok = false;
    const int number = arguments.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > panel.rows().rowCount()) {
        out << QStringLiteral("error: problem takes a row number from 1 to %1").arg(panel.rows().rowCount());
        return;
    }
    if (!panel.isOnShow()) {
        out << QStringLiteral("error: the problems panel is hidden");
        return;
    }
    QTreeView* view = panel.view();
    view->setCurrentIndex(panel.rows().index(number - 1, 0));
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Return);
}

// `tabs: hidden`, or the tabs shown with the one in front in brackets:
// `tabs: [Problems] XPath results`.
void showTabs(const BottomPanel& panel, QStringList& out)
{
    if (!panel.currentPage()) {
        out << QStringLiteral("tabs: hidden");
        return;
    }
    QStringList shown = panel.tabLabels();
    for (QString& label : shown) {
        if (label == panel.currentTabLabel())
            label = QLatin1Char('[') + label + QLatin1Char(']');
    }
    out << QStringLiteral("tabs: ") + shown.join(QLatin1Char(' '));
}

}  // namespace

void registerProblemCommands(DriveSession& session)
{
    session.addShow(QStringLiteral("position"), [&session](QStringList& out) {
        out << QStringLiteral("position: ") + escapeText(session.form().caretPositionText());
    });
    // The gutter's error marks, by line from 0; "marks: none" without any.
    session.addShow(QStringLiteral("marks"), [&session](QStringList& out) {
        const std::vector<int>& marks = session.form().AdvMemo1()->errorMarks();
        if (marks.empty())
            out << QStringLiteral("marks: none");
        for (int line : marks)
            out << QStringLiteral("mark %1").arg(line);
    });
    session.addShow(QStringLiteral("problems"),
                    [&session](QStringList& out) { showProblems(session.form().problemsPanel()->rows(), out); });
    session.addShow(QStringLiteral("panel"), [&session](QStringList& out) {
        const ProblemsPanel& panel = *session.form().problemsPanel();
        const int row = panel.currentRow();
        out << QStringLiteral("panel: %1 row %2 \"")
                       .arg(!panel.isOnShow() ? QStringLiteral("hidden") : QStringLiteral("shown"),
                            row < 0 ? QStringLiteral("none") : QString::number(row + 1)) +
                   escapeText(panel.title()) + QLatin1Char('"');
    });
    session.add(QStringLiteral("problem"), chooseProblem);
    session.addShow(QStringLiteral("tabs"),
                    [&session](QStringList& out) { showTabs(*session.form().bottomPanel(), out); });
    session.add(QStringLiteral("tab"), [](DriveSession& s, const QString& arguments, QStringList& out) {
        const QString label = textArgument(arguments);
        if (!s.form().bottomPanel()->chooseTab(label))
            out << QStringLiteral("error: no tab \"%1\" is shown").arg(label);
    });
}

}  // namespace quillon
