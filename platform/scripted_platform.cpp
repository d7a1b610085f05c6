/*
 * Stands in for the user: a request for a file name, a Yes/No or a dialog's result takes an answer
 * queued beforehand, and boxes, file dialogs and starts are logged. A request that finds its queue
 * empty does not wait; it is cancelled or answered No and leaves a note among the problems. The
 * take methods hand a log over and empty it, so a runner can check one step at a time. Some
 * requests still reach the real system: print jobs do, and so do the program search and the
 * default printer until a test sets its own.
 */
#include "platform/scripted_platform.h"

#include "platform/print_queue.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace quillon {

ScriptedPlatform::ScriptedPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

// The name is compared with the dialog's objectName in runModal. Answers for different dialogs may
// be queued in any order; those for the same one are used first in, first out.
void ScriptedPlatform::queueModalAnswer(QString dialogName, ModalAnswer answer)
{
    modalAnswers_.emplace_back(std::move(dialogName), std::move(answer));
}

std::vector<LoggedBox> ScriptedPlatform::takeBoxes()
{
    // Leaves an empty log behind, so the next call returns just the boxes shown since this one.
    return std::exchange(boxes_, {});
}

std::vector<LoggedStart> ScriptedPlatform::takeStarts()
{
    return std::exchange(starts_, {});
}

std::vector<LoggedDialog> ScriptedPlatform::takeDialogs()
{
    return std::exchange(dialogs_, {});
}

QStringList ScriptedPlatform::takeProblems()
{
    return std::exchange(problems_, {});
}

std::optional<QString> ScriptedPlatform::openFileName(QWidget*, const FileDialogSpec& spec)
{
    // Logged before an answer is sought, so a cancelled dialog is in the log as well.
    dialogs_.push_back({false, fileDialogFilter(spec)});
    if (openAnswers_.empty()) {
        problems_ << "open dialog shown with no answer queued; cancelled";
        return std::nullopt;
    }
    const QString answer = openAnswers_.front();
    openAnswers_.pop_front();
    // Null and empty differ: QString() cancels, while QString("") is handed back as an empty name.
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

std::optional<QString> ScriptedPlatform::saveFileName(QWidget*, const FileDialogSpec& spec)
{
    dialogs_.push_back({true, fileDialogFilter(spec)});
    if (saveAnswers_.empty()) {
        problems_ << "save dialog shown with no answer queued; cancelled";
        return std::nullopt;
    }
    const QString answer = saveAnswers_.front();
    saveAnswers_.pop_front();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

void ScriptedPlatform::errorBox(QWidget*, const QString& text)
{
    boxes_.push_back({BoxKind::Error, title_, text});
}

void ScriptedPlatform::infoMessage(QWidget*, const QString& text)
{
    boxes_.push_back({BoxKind::Info, QStringLiteral("Information"), text});
}

void ScriptedPlatform::errorMessage(QWidget*, const QString& text)
{
    // Logged with the same kind as errorBox; the caption "Error" in place of the title tells them
    // apart.
    boxes_.push_back({BoxKind::Error, QStringLiteral("Error"), text});
}

void ScriptedPlatform::plainMessage(QWidget*, const QString& text)
{
    boxes_.push_back({BoxKind::Plain, title_, text});
}

bool ScriptedPlatform::askYesNo(QWidget*, const QString& caption, const QString& text)
{
    boxes_.push_back({BoxKind::Question, caption, text});
    if (questionAnswers_.empty()) {
        problems_ << "question asked with no answer queued; answered No";
        return false;
    }
    const bool yes = questionAnswers_.front();
    questionAnswers_.pop_front();
    return yes;
}

int ScriptedPlatform::runModal(QDialog& dialog)
{
    const QString name = dialog.objectName();
    for (auto it = modalAnswers_.begin(); it != modalAnswers_.end(); ++it) {
        if (it->first == name) {
            // Taken out of the queue before it runs, because an answer may lead to another dialog
            // and so back into this method, where a change to the queue would spoil the iterator.
            ModalAnswer answer = std::move(it->second);
            modalAnswers_.erase(it);
            return answer(dialog);
        }
    }
    // Reached only when no answer is queued, so a queued answer wins over showing the dialog.
    // open() returns at once, and the caller gets Rejected while the dialog is still up.
    if (modeless_.contains(name)) {
        dialog.open();
        return QDialog::Rejected;
    }
    problems_ << name + " shown with no answer queued; cancelled";
    return QDialog::Rejected;
}

void ScriptedPlatform::runPopupMenu(QMenu& menu, const QPoint&)
{
    lastMenu_.clear();
    QAction* chosen = nullptr;
    // The choice is used up by this menu even if no item matches it. An empty caption chooses
    // nothing and leaves no note.
    const QString choice = menuChoices_.empty() ? QString() : menuChoices_.front();
    if (!menuChoices_.empty())
        menuChoices_.pop_front();
    for (QAction* item : menu.actions()) {
        lastMenu_.push_back({item->isSeparator() ? QString() : item->text(), item->isEnabled()});
        // The whole text has to match, with any "&" that marks a shortcut letter. If several
        // enabled items match, the last is chosen.
        if (!choice.isEmpty() && item->text() == choice && item->isEnabled())
            chosen = item;
    }
    // Runs after the loop, so the menu is fully recorded first and an action that changes it
    // cannot disturb the walk.
    if (chosen)
        chosen->trigger();
    else if (!choice.isEmpty())
        problems_ << "menu item " + choice + " is not there or greyed";
}

void ScriptedPlatform::shellOpen(const QString& target)
{
    // Nothing is opened; the last value marks the entry as a shell open.
    starts_.push_back({target, {}, true});
}

// Only an installed program starts; one that is not fails and is not logged.
// One set to fail is logged, as it was started, and then fails.
ProgramStart ScriptedPlatform::startProgram(const QString& program, const QStringList& arguments,
                                            std::chrono::milliseconds)
{
    if (!programExists(program))
        return {false, QStringLiteral("is not installed")};
    starts_.push_back({program, arguments, false});
    // The time to watch is ignored, so a failure set with status 1 is reported without waiting.
    if (const auto failure = failures_.find(program); failure != failures_.end())
        return {false, endedAtOnceText(failure->second)};
    return {true, {}};
}

bool ScriptedPlatform::programExists(const QString& program)
{
    // A list that was set replaces the search path even when empty, which then means that nothing
    // is installed.
    if (installed_)
        return installed_->contains(program);
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool ScriptedPlatform::clipboardHasText()
{
    if (clipboardFails_)
        throw ClipboardError();
    // An empty text still counts as text; only a clipboard that holds no value has none.
    return clipboard_.has_value();
}

QString ScriptedPlatform::clipboardText()
{
    if (clipboardFails_)
        throw ClipboardError();
    return clipboard_.value_or(QString());
}

void ScriptedPlatform::setClipboardText(const QString& text)
{
    if (clipboardFails_)
        throw ClipboardError();
    // Converted as on the real desktop, unlike setClipboard, which stores its text as given.
    clipboard_ = withDesktopLineBreaks(text);
}

void ScriptedPlatform::setBusyCursor(bool busy)
{
    // A count, not a flag: 0 means every busy call was matched by a restore, and a negative number
    // means too many restores.
    busyDepth_ += busy ? 1 : -1;
}

QString ScriptedPlatform::defaultPrinterName()
{
    // A name that was set wins even when empty, which lets a test act as if no printer were
    // selected.
    if (printer_)
        return *printer_;
    return QPrinterInfo::defaultPrinterName();
}

void ScriptedPlatform::queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title)
{
    // Calls the free function, as this method hides it under the same name.
    quillon::queuePrintFile(printerName, pdfPath, title);
}

}  // namespace quillon
