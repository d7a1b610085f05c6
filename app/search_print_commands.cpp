// Search and Print commands of the main window.
#include "app/search_print_commands.h"

#include "app/long_work.h"
#include "dialogs/find_dialog.h"
#include "editor/model/find.h"
#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "text/work_progress.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace quillon {

SearchPrintCommands::SearchPrintCommands(EditorCommandContext context)
    : context_(context), AdvMemoFindDialog1(std::make_unique<FindDialog>(context.window))
{
}

SearchPrintCommands::~SearchPrintCommands() = default;

void SearchPrintCommands::openFindDialog()
{
    TAdvMemo& memo = context_.editor;
    memo.model().collapseSelectionAt({0, 0});
    memo.setFindDialogOpen(true);
    AdvMemoFindDialog1->openAt(findDialogPlace());
}

// As far right of and below the editor's top-left client corner as the
// editor lies inside the main window; the desktop's corner when that point
// is off every screen.
QPoint SearchPrintCommands::findDialogPlace() const
{
    const TAdvMemo& memo = context_.editor;
    const QPoint clientCorner = memo.mapToGlobal(memo.contentsRect().topLeft());
    const QPoint place = clientCorner + memo.mapTo(context_.window, QPoint(0, 0));
    if (QGuiApplication::screenAt(place))
        return place;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().topLeft() : QPoint(0, 0);
}

void SearchPrintCommands::findNext()
{
    const FindDialog& dialog = *AdvMemoFindDialog1;
    lastSearch_ = Search{dialog.searchText(), dialog.wholeWord(), dialog.matchCase()};
    search(*lastSearch_, dialog.searchDown(), AdvMemoFindDialog1.get());
}

void SearchPrintCommands::findAgain(bool down)
{
    if (!lastSearch_) {
        openFindDialog();
        return;
    }
    search(*lastSearch_, down, context_.window);
}

void SearchPrintCommands::search(const Search& what, bool down, QWidget* boxOwner)
{
    TAdvMemo& memo = context_.editor;
    TextModel& model = memo.model();
    const FindOptions options{down, what.wholeWord, what.matchCase, model.charSet()};
    const std::string text = memo.bytesOfText(what.text);
    std::optional<TextRange> hit;
    {
        // The step's own share of the lines goes before the next key can change them.
        const LineList lines = model.lines();
        const TextPos caret = model.caret();
        const TextRange selection = model.selection();
        context_.longWork.run(QStringLiteral("Searching..."), 0, [&] {
            if (WorkProgress* progress = currentWorkProgress())
                progress->setTotal(bytesToSearch(lines, caret.line, down));
            hit = findText(lines, caret, selection, text, options);
        });
    }
    if (hit) {
        // The caret goes to the occurrence's first character.
        model.setSelection(hit->end, hit->start);
        memo.ensureCaretVisible();
        memo.viewport()->update();
        context_.window->activateWindow();
        memo.setFocus(Qt::OtherFocusReason);
        return;
    }
    model.collapseSelectionAt({0, 0});
    memo.viewport()->update();
    context_.platform.infoMessage(boxOwner, QString::fromLatin1(kNotFoundMessage));
}

void SearchPrintCommands::findDialogClosed()
{
    context_.editor.setFindDialogOpen(false);
}

void SearchPrintCommands::print()
{
    const QString name = context_.platform.defaultPrinterName();
    if (name.isEmpty())
        throw std::runtime_error(kNoPrinterMessage);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, name);
    // The pages are drawn into a file of their own, which the printer gets
    // once they are all there: a job stopped half way prints nothing.
    QTemporaryFile pageFile(QDir::tempPath() + QStringLiteral("/quillon-print-XXXXXX.pdf"));
    if (!pageFile.open())
        throw std::runtime_error("Cannot print: no file for the pages in " + QDir::tempPath().toStdString() + ": " +
                                 pageFile.errorString().toStdString());
    QPrinter pages(QPrinter::HighResolution);
    setUpPageFile(pages, printer, pageFile.fileName());
    PrintedText text = PrintedText::of(context_.editor);
    const auto lines = static_cast<std::uint64_t>(text.lines.size());
    context_.longWork.run(QStringLiteral("Printing..."), lines, [&] {
        MemoPrinter job(std::move(text), pages);
        job.printAll(pages);
    });
    context_.platform.queuePrintFile(name, pageFile.fileName(), QString::fromLatin1(MemoPrinter::kJobName));
}

}  // namespace quillon
