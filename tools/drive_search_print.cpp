// quillon-drive commands for Search and Print: find, finddialog, print,
// printer, show find and show print.
#include "app/tform1.h"
#include "dialogs/find_dialog.h"
#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace quillon {

namespace {

// The lookup goes by Qt object name among the main window's children at each call and the result
// is dereferenced directly, so the dialog must exist, keep this name and stay under the form.
FindDialog& findDialogOf(DriveSession& session)
{
    // The main window owns the one Find window for the whole run.
    return *session.form().findChild<FindDialog*>(QStringLiteral("AdvMemoFindDialog1"));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// find TEXT [up] [word] [case]: one press of Find Next with those options,
// the dialog opened by the Search button first when it is closed.
void find(DriveSession& session, const QString& arguments, QStringList& out)
{
    // The first word is the search text whatever it says, so `find up` searches for "up"; only the
    // words after it are read as options.
    const QStringList words = splitWords(arguments);
    if (words.isEmpty()) {
        out << QStringLiteral("error: find takes a search text and then up, word or case");
        return;
    }
    bool up = false;
    bool word = false;
    bool matchCase = false;
    // The options are read in full before the dialog is touched, so an unknown one leaves the Find
    // window as it was.
    for (const QString& option : words.mid(1)) {
        if (option == QLatin1String("up"))
            up = true;
        else if (option == QLatin1String("word"))
            word = true;
        else if (option == QLatin1String("case"))
            matchCase = true;
        else {
            out << QStringLiteral("error: unknown find option: ") + escapeText(option);
            return;
        }
    }
    FindDialog& dialog = findDialogOf(session);
    if (!dialog.isOpen())
        session.form().click(QStringLiteral("ToolButton11"));
    // The text is set after the dialog has been opened, so it replaces whatever opening may have
    // put in the field.
    dialog.findField->setText(words[0]);
    (up ? dialog.upButton : dialog.downButton)->setChecked(true);
    // Both boxes are set to on or off each time, so an option from an earlier find does not carry
    // over into this one.
    dialog.wholeWordBox->setChecked(word);
    dialog.matchCaseBox->setChecked(matchCase);
    // The press comes last because the search has to see the values set above.
    dialog.findNextButton->click();
}

// finddialog cancel|close: the Cancel button or the close box.
void findDialogCommand(DriveSession& session, const QString& arguments, QStringList& out)
{
    // The two words take different routes: cancel goes through the button's click, close through
    // QWidget::close() and so the dialog's close event.
    FindDialog& dialog = findDialogOf(session);
    const QString what = arguments.trimmed();
    if (what == QLatin1String("cancel"))
        dialog.cancelButton->click();
    else if (what == QLatin1String("close"))
        dialog.close();
    else
        out << QStringLiteral("error: finddialog takes cancel or close");
}

void print(DriveSession& session, const QString& arguments, QStringList& out)
{
    if (!arguments.trimmed().isEmpty()) {
        out << QStringLiteral("error: print takes nothing");
        return;
    }
    // The main window's own button handling decides what happens; nothing is printed here on
    // success.
    session.form().click(QStringLiteral("ToolButton8"));
}

// printer none|system|NAME: what the program is told the default printer is.
void printerCommand(DriveSession& session, const QString& arguments, QStringList& out)
{
    const QStringList words = splitWords(arguments);
    if (words.size() != 1) {
        out << QStringLiteral("error: printer takes none, system or a printer name");
        return;
    }
    // The words none and system are tested first, so neither can be given as a printer name. An
    // empty name and std::nullopt are separate settings and must not be swapped.
    if (words[0] == QLatin1String("none"))
        session.platform().setDefaultPrinter(QString());
    else if (words[0] == QLatin1String("system"))
        session.platform().setDefaultPrinter(std::nullopt);
    else
        session.platform().setDefaultPrinter(words[0]);
}

void showFind(DriveSession& session, QStringList& out)
{
    const FindDialog& dialog = findDialogOf(session);
    // The six values go into one arg() call, which fills the markers in a single pass, so a search
    // text such as "%3" is printed as typed. The flag is the editor's own record of the dialog,
    // shown beside the dialog's state so that a disagreement can be seen.
    out << QStringLiteral("find: %1 \"%2\" %3 word %4 case %5 flag %6")
               .arg(dialog.isOpen() ? QStringLiteral("open") : QStringLiteral("closed"),
                    escapeBoxText(dialog.searchText()),
                    dialog.searchDown() ? QStringLiteral("down") : QStringLiteral("up"), yesNo(dialog.wholeWord()),
                    yesNo(dialog.matchCase()), yesNo(session.form().AdvMemo1()->findDialogOpen()));
}

// How the text would fall on the default printer's pages, without printing.
void showPrint(DriveSession& session, QStringList& out)
{
    const QString name = session.platform().defaultPrinterName();
    if (name.isEmpty()) {
        out << QStringLiteral("print: no default printer");
        return;
    }
    try {
        QPrinter printer(QPrinter::HighResolution);
        // The printer is set up before the job is built on it, and is declared first so that it
        // outlives the job.
        setUpPrinter(printer, name);
        const MemoPrinter job(*session.form().AdvMemo1(), printer);
        const PrintLayout& layout = job.layout();
        out << QStringLiteral("print: printer \"%1\" page %2 x %3 at %4 dpi line height %5 lines per page %6 pages %7")
                   .arg(escapeBoxText(name))
                   .arg(printer.width())
                   .arg(printer.height())
                   .arg(printer.resolution())
                   .arg(layout.lineHeight())
                   .arg(layout.linesPerPage())
                   .arg(layout.pageCount());
    } catch (const std::exception& error) {
        // Caught here so that the line keeps the "print:" prefix; left alone, it would reach
        // DriveSession::run(), which prints a plain error line.
        out << QStringLiteral("print: error: ") + escapeText(QString::fromUtf8(error.what()));
    }
}

}  // namespace

void registerSearchPrintCommands(DriveSession& session)
{
    // A command is handed the session at each call, but a show is handed only the output list, so
    // the two lambdas below capture the session by reference and it must outlive them.
    session.add(QStringLiteral("find"), find);
    session.add(QStringLiteral("finddialog"), findDialogCommand);
    session.add(QStringLiteral("print"), print);
    session.add(QStringLiteral("printer"), printerCommand);
    session.addShow(QStringLiteral("find"), [&session](QStringList& out) { showFind(session, out); });
    session.addShow(QStringLiteral("print"), [&session](QStringList& out) { showPrint(session, out); });
}

}  // namespace quillon
