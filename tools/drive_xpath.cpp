// quillon-drive commands for XPath: xpath "EXPR", show results, result N and
// copy xpath.
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "app/xpath_results_panel.h"
#include "app/xpath_window.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QAction>

namespace quillon {

namespace {

// Opens the window as XML > XPath... does, fills the field and presses Evaluate.
void evaluate(DriveSession& session, const QString& arguments, QStringList& out)
{
    const QString expression = textArgument(arguments);
    // Tested after the quotes and escapes are gone, so xpath "" is refused as well, and before
    // anything is clicked, so a refused command opens no window.
    if (expression.isEmpty()) {
        out << QStringLiteral("error: xpath takes an expression");
        return;
    }
    session.form().click(QStringLiteral("XPath1"));
    XPathWindow& window = session.windows().controller().xpathWindow();
    // evaluate takes no argument, so the expression has to be in the window before it is called.
    // Nothing is printed here: the outcome is read with show results.
    window.setExpression(expression);
    window.evaluate();
}

// Prints one of three shapes: a single "none" line, a title with one value line, or a title with a
// line for each row.
void showResults(const XPathResultsPanel& panel, QStringList& out)
{
    // An empty title stands for a panel that has no results to show.
    if (panel.title().isEmpty()) {
        out << QStringLiteral("results: none");
        return;
    }
    out << QStringLiteral("results: \"%1\"").arg(escapeText(panel.title()));
    const XPathResult& result = panel.model().result();
    if (result.kind != XPathResult::Kind::nodes) {
        // Boolean is what remains after the other kinds, so a kind added to XPathResult needs its
        // own case here.
        const char* kind = result.kind == XPathResult::Kind::number   ? "number"
                           : result.kind == XPathResult::Kind::string ? "string"
                                                                      : "boolean";
        // Both texts go into one arg call, which fills the markers in a single pass; a value that
        // itself holds %2 is then printed as it is.
        out << QStringLiteral("value %1 \"%2\"")
                   .arg(QLatin1String(kind), escapeText(QString::fromStdString(result.value)));
        return;
    }
    // A row prints as result 3 5 "/a/b" "x": line, column, path, text. Path and text again share
    // one arg call, since either may hold a percent sign.
    for (const XPathRow& row : result.rows)
        out << QStringLiteral("result %1 %2 \"%3\" \"%4\"")
                   .arg(row.place.line)
                   .arg(row.place.column)
                   .arg(escapeText(QString::fromStdString(row.path)), escapeText(QString::fromStdString(row.text)));
    // The rows are then only part of the result, and more counts the others.
    if (result.more > 0)
        out << QStringLiteral("and %1 more").arg(result.more);
}

void chooseResult(XPathResultsPanel& panel, const QString& arguments, QStringList& out)
{
    bool ok = false;
    const int row = arguments.trimmed().toInt(&ok);
    // A failed toInt gives 0, which could be a real row, so ok is tested before the number is
    // used.
    if (!ok || !panel.model().nodeRow(row)) {
        out << QStringLiteral("error: result takes the number of a node's row, from 0");
        return;
    }
    panel.choose(row);
}

}  // namespace

void registerXPathCommands(DriveSession& session)
{
    session.add(QStringLiteral("xpath"), evaluate);
    session.addShow(QStringLiteral("results"),
                    [&session](QStringList& out) { showResults(*session.form().xpathResults(), out); });
    // Commands are handed the session when they run, so this lambda needs no capture, unlike the
    // show above.
    session.add(QStringLiteral("result"), [](DriveSession& s, const QString& arguments, QStringList& out) {
        chooseResult(*s.form().xpathResults(), arguments, out);
    });
    session.add(QStringLiteral("copy"), [](DriveSession& s, const QString& arguments, QStringList& out) {
        // The argument is checked before the click, so any other word leaves the program
        // untouched.
        if (arguments.trimmed() != QLatin1String("xpath")) {
            out << QStringLiteral("error: copy takes xpath");
            return;
        }
        s.form().click(QStringLiteral("CopyXPath1"));
    });
}

}  // namespace quillon
