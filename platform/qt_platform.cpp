/*
 * Carries out the platform's requests on the live desktop. The two file dialogs share one helper
 * and the boxes with a lone OK button share another, while the Yes/No question builds its own box.
 * Starting a program first settles its path, then encodes its arguments, and finally turns the
 * outcome of the watched start into a ProgramStart. The clipboard methods check that Qt has a
 * clipboard before they use it, and text is converted to the desktop's line breaks on the way out
 * but not on the way in.
 */
#include "platform/qt_platform.h"

#include "platform/copyable_box_text.h"
#include "platform/print_queue.h"
#include "platform/watched_start.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>
#include <string>
#include <vector>

namespace quillon {

namespace {

// Serves both opening and saving; the accept mode is the one difference between them.
std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSpec& spec, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(fileDialogFilter(spec));
    dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    // The dialog hands back the name of an existing file without asking, so a caller that wants a
    // question before overwriting has to ask it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setSizeGripEnabled(true);
    // A cancelled dialog and an accepted one with nothing selected look the same to the caller.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the window counts as OK, so the box can be left in each of the usual ways.
    box.setEscapeButton(QMessageBox::Ok);
    // Has to come before exec(), which does not return until the box is closed.
    makeTextCopyable(box);
    return box.exec();
}

}  // namespace

std::optional<QString> QtPlatform::openFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return runFileDialog(parent, spec, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPlatform::saveFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return runFileDialog(parent, spec, QFileDialog::AcceptSave);
}

void QtPlatform::errorBox(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, applicationTitle(), text);
}

void QtPlatform::infoMessage(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

void QtPlatform::errorMessage(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text);
}

void QtPlatform::plainMessage(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, applicationTitle(), text);
}

bool QtPlatform::askYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    // Escape gives No, as Qt takes the lone No button for it, so leaving the box without a choice
    // never counts as consent.
    return box.exec() == QMessageBox::Yes;
}

int QtPlatform::runModal(QDialog& dialog)
{
    return dialog.exec();
}

void QtPlatform::runPopupMenu(QMenu& menu, const QPoint& globalPos)
{
    menu.exec(globalPos);
}

// The desktop's own services first; where the platform has none (no
// desktop session), the freedesktop opener. Either way the address is one
// argument of a program, never a shell command.
void QtPlatform::shellOpen(const QString& target)
{
    // A full path such as /tmp/a.xml becomes a file URL, and text without a scheme can be read as
    // a web address.
    const QUrl url = QUrl::fromUserInput(target);
    if (!QDesktopServices::openUrl(url))
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

ProgramStart QtPlatform::startProgram(const QString& program, const QStringList& arguments,
                                      std::chrono::milliseconds watch)
{
    // A name with a slash is used as the path it is, without a search. The path can therefore be
    // empty only for a bare name, and a wrong path shows up later as a start that failed.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {false, QStringLiteral("is not installed")};
    // Holds the arguments alone, in their order; the program's path is passed separately. Each is
    // encoded the way Qt encodes file names, since an argument may be one.
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    const WatchedStart start = startWatched(QFile::encodeName(path).toStdString(), words, watch);
    // A program still running when `watch` is over and one that ended well within it both count as
    // started. NotStarted leaves the switch for the return below, which words the system's error
    // number.
    switch (start.outcome) {
    case WatchedStart::Outcome::Running:
    case WatchedStart::Outcome::Succeeded:
        return {true, {}};
    case WatchedStart::Outcome::Failed:
        return {false, endedAtOnceText(start.exitStatus)};
    case WatchedStart::Outcome::NotStarted:
        break;
    }
    return {false, QStringLiteral("could not be started: ") + QString::fromLocal8Bit(std::strerror(start.error))};
}

bool QtPlatform::programExists(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool QtPlatform::clipboardHasText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw ClipboardError();
    const QMimeData* data = clipboard->mimeData();
    // Qt may give no data at all, which counts as no text.
    return data && data->hasText();
}

QString QtPlatform::clipboardText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw ClipboardError();
    return clipboard->text();
}

void QtPlatform::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw ClipboardError();
    // Text copied and read back need not be equal: "a\r\nb" comes back as "a\nb" except on
    // Windows.
    clipboard->setText(withDesktopLineBreaks(text));
}

// Qt stacks override cursors: each true pushes one and each false pops one. Two calls with true
// need two with false before the normal cursor returns; BusyCursor keeps its own calls paired.
void QtPlatform::setBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString QtPlatform::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

void QtPlatform::queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title)
{
    // The namespace is needed: the bare name would find this method and call it without end.
    quillon::queuePrintFile(printerName, pdfPath, title);
}

}  // namespace quillon
