// quillon-drive commands that use the editor as a mouse would:
// mouseclick L C (a left click on that character's left edge); show view and
// show cell L C, what the editor shows where.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QTest>

namespace quillon {

namespace {

void mouseClick(DriveSession& session, const QString& arguments, QStringList& out)
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool lineOk = false;
    bool columnOk = false;
    const int line = words.value(0).toInt(&lineOk);
    const int column = words.value(1).toInt(&columnOk);
    if (words.size() != 2 || !lineOk || !columnOk) {
        out << QStringLiteral("error: mouseclick takes a line and a column");
        return;
    }
    TAdvMemo& memo = *session.form().AdvMemo1();
    const TextPos position = memo.model().positionOfCharacterColumn(line, column);
    memo.ensureVisible(position);
    const QPoint at = memo.pointOf(position) + QPoint(1, memo.lineHeight() / 2);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// What the editor shows: whether lines are wrapped, the first line and row
// in view, then each visible row as `row N: "TEXT"`, N the number the gutter
// shows beside it (none on a wrapped line's later rows). The rows are found
// through the editor's own hit testing, as a click finds them.
void showView(TAdvMemo& memo, QStringList& out)
{
    out << QStringLiteral("view: wrap %1 first line %2 first row %3")
               .arg(memo.wordWrap() ? QStringLiteral("yes") : QStringLiteral("no"))
               .arg(memo.firstVisibleLine())
               .arg(memo.firstVisibleRow());
    const TextModel& model = memo.model();
    for (int rowsDown = 0; rowsDown < memo.visibleLineCount(); ++rowsDown) {
        const int y = rowsDown * memo.lineHeight();
        const TextPos start = memo.positionAt({TAdvMemo::kTextLeft, y});
        if (start.line >= model.lineCount())
            break;
        const std::string_view line = model.line(start.line);
        const int length = static_cast<int>(line.size());
        // The row runs to where the next row of its line starts, or to the
        // line's end or the view's edge.
        int end = std::min(length, memo.columnAtCell(start.line, memo.cellOf(start) + memo.visibleColumnCount()));
        const TextPos next = memo.positionAt({TAdvMemo::kTextLeft, y + memo.lineHeight()});
        if (memo.wordWrap() && next.line == start.line)
            end = next.column;
        const int from = std::min(start.column, length);
        const bool numbered = memo.cellOf(start) == memo.firstVisibleColumn();
        out << QStringLiteral("row %1: \"").arg(numbered ? QString::number(start.line + 1) : QString()) +
                   escapeBytes(line.substr(from, std::max(0, end - from))) + QLatin1Char('"');
    }
}

// Where the character at a position shows: the grid cell it starts at,
// counted from the line's start, and the cells it takes (a tab up to the next
// stop, a wide character two); past the line's end, a space to come.
void showCell(TAdvMemo& memo, const QStringList& arguments, QStringList& out)
{
    bool lineOk = false;
    bool columnOk = false;
    const int line = arguments.value(0).toInt(&lineOk);
    const int column = arguments.value(1).toInt(&columnOk);
    const TextModel& model = memo.model();
    if (arguments.size() != 2 || !lineOk || !columnOk || line < 0 || line >= model.lineCount() || column < 0) {
        out << QStringLiteral("error: show cell takes an existing line and a column");
        return;
    }
    const TextPos position = model.positionOfCharacterColumn(line, column);
    const TextPos next = model.positionOfCharacterColumn(line, column + 1);
    const int cell = model.cellOf(position);
    out << QStringLiteral("cell: %1 width %2").arg(cell).arg(model.cellOf(next) - cell);
}

}  // namespace

void registerEditorCommands(DriveSession& session)
{
    session.add(QStringLiteral("mouseclick"), mouseClick);
    session.addShow(QStringLiteral("view"),
                    [&session](QStringList& out) { showView(*session.form().AdvMemo1(), out); });
    session.addShow(QStringLiteral("cell"),
                    DriveSession::ShowWithArguments([&session](const QStringList& arguments, QStringList& out) {
                        showCell(*session.form().AdvMemo1(), arguments, out);
                    }));
}

}  // namespace quillon
