// quillon-drive commands for long commands: cancel after MS, key during
// KEYS and show progress.
#include "app/background_work.h"
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace quillon {

namespace {

// Keys go where a user's would: to the widget with the focus.
void pressKeys(TForm1& form, const QKeySequence& keys)
{
    for (int i = 0; i < keys.count(); ++i) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = form.AdvMemo1();
        QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
    }
}

// Esc, MS milliseconds into the next command's long step, if it still runs;
// `outcome` says whether it did ("pressed") or had ended ("late").
void cancelAfter(DriveSession& session, const QString& arguments, QStringList& out,
                 const std::shared_ptr<QString>& outcome)
{
    const QStringList words = splitWords(arguments);
    bool ok = false;
    const int milliseconds = words.value(1).toInt(&ok);
    if (words.size() != 2 || words.value(0) != QLatin1String("after") || !ok || milliseconds < 0) {
        out << QStringLiteral("error: cancel takes after and a number of milliseconds");
        return;
    }
    BackgroundWork& work = session.windows().controller().longWork();
    TForm1& form = session.form();
    *outcome = QStringLiteral("waiting");
    work.whenNextStepStarts([&work, &form, milliseconds, outcome] {
        QTimer::singleShot(milliseconds, &work, [&work, &form, outcome] {
            *outcome = work.running() ? QStringLiteral("pressed") : QStringLiteral("late");
            if (work.running())
                pressKeys(form, QKeySequence(Qt::Key_Escape));
        });
    });
}

// Keys pressed while the next command's long step runs.
void keyDuring(DriveSession& session, const QString& arguments, QStringList& out)
{
    const QString text = arguments.trimmed();
    if (!text.startsWith(QLatin1String("during "))) {
        out << QStringLiteral("error: key during takes the keys to press");
        return;
    }
    const QKeySequence keys = QKeySequence::fromString(text.mid(7).trimmed(), QKeySequence::PortableText);
    if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) {
        out << QStringLiteral("error: unknown key: ") + escapeText(text.mid(7).trimmed());
        return;
    }
    TForm1& form = session.form();
    session.windows().controller().longWork().whenNextStepStarts([&form, keys] { pressKeys(form, keys); });
}

// A picture of the window MS milliseconds into the next command's long step.
void screenshotDuring(DriveSession& session, const QString& arguments, QStringList& out)
{
    const QStringList words = splitWords(arguments);
    bool ok = false;
    const int milliseconds = words.value(1).toInt(&ok);
    if (words.size() != 3 || !ok || milliseconds < 0) {
        out << QStringLiteral("error: screenshot during takes a number of milliseconds and a path");
        return;
    }
    BackgroundWork& work = session.windows().controller().longWork();
    TForm1& form = session.form();
    const QString path = words.value(2);
    work.whenNextStepStarts([&work, &form, milliseconds, path] {
        QTimer::singleShot(milliseconds, &work, [&form, path] { form.grab().save(path, "PNG"); });
    });
}

}  // namespace

void registerLongWorkCommands(DriveSession& session)
{
    auto cancelOutcome = std::make_shared<QString>(QStringLiteral("none"));
    session.add(QStringLiteral("cancel"),
                [cancelOutcome](DriveSession& session, const QString& arguments, QStringList& out) {
                    cancelAfter(session, arguments, out, cancelOutcome);
                });
    session.addShow(QStringLiteral("cancel"),
                    [cancelOutcome](QStringList& out) { out << QStringLiteral("cancel: ") + *cancelOutcome; });
    session.addShow(QStringLiteral("progress"), [&session](QStringList& out) {
        const std::optional<QString> shown = session.windows().controller().longWork().takeLastShown();
        out << QStringLiteral("progress: ") +
                   (shown ? QStringLiteral("\"%1\"").arg(escapeText(*shown)) : QStringLiteral("none"));
    });
    // Reached through `key`, whose first word it takes.
    session.add(QStringLiteral("key during"), keyDuring);
    session.add(QStringLiteral("screenshot during"), screenshotDuring);
}

}  // namespace quillon
