// quillon-drive commands that use the editor as a mouse would:
// mouseclick L C (a left click on that character's left edge).
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"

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
    TAdvMemo& memo = *session.form().AdvMemo1;
    memo.model().moveCaret({line, 0}, false);
    memo.ensureCaretVisible();
    const QPoint at = memo.pointOf({line, column}) + QPoint(1, memo.lineHeight() / 2);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

void registerEditorCommands(DriveSession& session)
{
    session.add(QStringLiteral("mouseclick"), mouseClick);
}

}  // namespace quillon
