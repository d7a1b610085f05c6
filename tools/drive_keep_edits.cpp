// quillon-drive's view of what keeps the user's edits: the recovery copy,
// and `sleep`, which lets the event loop run (timers, file watchers) for a
// while as a user's pause would.
#include "tools/drive_session.h"

#include "app/file_changed_bar.h"
#include "app/main_controller.h"
#include "app/tform1.h"
#include "app/program_windows.h"
#include "app/termination_signals.h"
#include "tools/drive_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace quillon {

namespace {

void sleepFor(const QString& arguments, QStringList& out)
{
    bool ok = false;
    const int milliseconds = arguments.trimmed().toInt(&ok);
    // A negative number must not reach the timer: QDeadlineTimer takes -1 as a deadline that never
    // comes. Text that is no number, or none at all, is refused too.
    if (!ok || milliseconds < 0) {
        out << QStringLiteral("error: sleep takes a number of milliseconds");
        return;
    }
    QDeadlineTimer deadline(milliseconds);
    // A sleep of 0 has expired at once and runs no events. A termination signal ends the pause
    // early, without an error line.
    while (!deadline.hasExpired() && !TerminationSignals::received()) {
        // The limit of 10 ms brings a busy event queue back to the deadline check, and the short
        // sleep below keeps an idle one from using a whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

void showRecovery(const RecoveryKeeper& keeper, QStringList& out)
{
    const std::optional<RecoveryKeeper::Written> written = keeper.written();
    if (!written) {
        out << QStringLiteral("recovery: none");
        return;
    }
    // Shown in local time, so the output depends on the machine's time zone.
    const QString time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(written->time))
                             .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Both values go in with one call, so a `%2` inside the path is not taken for a place to fill.
    out << QStringLiteral("recovery: \"%1\" %2").arg(escapeBytes(written->path), time);
}

void showBar(const FileChangedBar& bar, QStringList& out)
{
    // Asks whether the bar itself is hidden, which holds even while the window around it is not on
    // screen.
    if (bar.isHidden()) {
        out << QStringLiteral("bar: none");
        return;
    }
    out << QStringLiteral("bar: \"%1\"").arg(escapeText(bar.text())) +
               (bar.reloadOffered() ? QStringLiteral(" reload keep") : QStringLiteral(" keep"));
}

// Emits the bar's own signals instead of sending mouse events, so the checks on what the bar
// offers have to be made here. `reload` while only keep is offered falls through to the error.
void clickBar(FileChangedBar& bar, const QString& arguments, QStringList& out)
{
    const QString button = arguments.trimmed();
    if (bar.isHidden()) {
        out << QStringLiteral("error: the bar is not shown");
    } else if (button == QLatin1String("reload") && bar.reloadOffered()) {
        emit bar.reloadClicked();
    } else if (button == QLatin1String("keep")) {
        emit bar.keepClicked();
    } else {
        out << QStringLiteral("error: bar takes reload or keep, as the bar offers them");
    }
}

}  // namespace

void registerKeepEditsCommands(DriveSession& session)
{
    session.addShow(QStringLiteral("bar"),
                    [&session](QStringList& out) { showBar(*session.form().fileChangedBar(), out); });
    // Shares its name with the show command above: `show bar` reads the bar, `bar` presses a
    // button on it.
    session.add(QStringLiteral("bar"), [](DriveSession& s, const QString& arguments, QStringList& out) {
        clickBar(*s.form().fileChangedBar(), arguments, out);
    });
    session.add(QStringLiteral("sleep"),
                [](DriveSession&, const QString& arguments, QStringList& out) { sleepFor(arguments, out); });
    session.addShow(QStringLiteral("recovery"),
                    [&session](QStringList& out) { showRecovery(session.windows().controller().recovery(), out); });
}

}  // namespace quillon
