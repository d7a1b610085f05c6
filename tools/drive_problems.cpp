// quillon-drive commands for finding errors: show position, show problems,
// show marks and problem N.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

namespace quillon {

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
}

}  // namespace quillon
