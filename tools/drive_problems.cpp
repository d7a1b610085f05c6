// quillon-drive commands for finding errors: show position, show problems,
// show marks and problem N.
#include "app/tform1.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

namespace quillon {

void registerProblemCommands(DriveSession& session)
{
    session.addShow(QStringLiteral("position"), [&session](QStringList& out) {
        out << QStringLiteral("position: ") + escapeText(session.form().caretPositionText());
    });
}

}  // namespace quillon
