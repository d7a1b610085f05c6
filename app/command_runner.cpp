// The command runner: one error policy for every route to a command.
#include "app/command_runner.h"

#include "app/long_work.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "platform/qt_text.h"
#include "text/char_set_conversion.h"
#include "text/work_progress.h"
#include "xmldoc/xml_errors.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <new>
#include <stdexcept>

namespace quillon {

namespace {

constexpr std::chrono::milliseconds kWaitWhileBusy{50};

}  // namespace

CommandRunner::CommandRunner(Platform& platform, QWidget* window, TAdvMemo& editor, const LongWork& longWork)
    : platform_(platform), window_(window), editor_(editor), longWork_(longWork)
{
}

void CommandRunner::run(const Command& command)
{
    if (longWork_.running()) {
        QObject* owner = window_ ? static_cast<QObject*>(window_) : QCoreApplication::instance();
        QTimer::singleShot(kWaitWhileBusy, owner, [this, command] { run(command); });
        return;
    }
    // The mark of an earlier error lasts until the next command.
    editor_.clearErrorMarks();
    try {
        command.work();
    } catch (const WorkCancelled&) {
        // What the user asked for: everything is as it was.
    } catch (const std::bad_alloc&) {
        reportFailure(notEnoughMemoryText(command.inWords));
    } catch (const std::length_error&) {
        // A text too long for a string or a list is memory the program cannot have.
        reportFailure(notEnoughMemoryText(command.inWords));
    } catch (const EDOMParseError& error) {
        reportFailure(parseErrorMessage(error));
        showErrorPlace(error);
    } catch (const std::exception& error) {
        reportFailure(QString::fromUtf8(error.what()));
    }
    editor_.model().unshareLines();
}

// The reason is UTF-8; the start of the source line, its first 40
// characters, is shown as the editor shows its bytes, unless it came from a
// text parsed as Unicode.
QString CommandRunner::parseErrorMessage(const EDOMParseError& error) const
{
    if (error.sourceIsUtf8())
        return QString::fromUtf8(error.what());
    const ParseErrorRecord& record = error.record();
    const CharSet set = editor_.model().charSet();
    return QString::fromUtf8(record.reason) + QStringLiteral("\r\nLine: %1\r\n").arg(record.line) +
           qtTextOf(set, leadingCharacters(set, record.srcText, 40));
}

// libxml2 counts lines and columns from 1, and columns in characters, as
// the editor does.
void CommandRunner::showErrorPlace(const EDOMParseError& error)
{
    const ParseErrorRecord& record = error.record();
    if (record.line > 0)
        editor_.showErrorPlace(record.line - 1, record.linePos - 1);
}

void CommandRunner::reportFailure(const QString& message)
{
    platform_.errorBox(window_, errorBoxText(message));
}

}  // namespace quillon
