// Search and Print commands of the main window.
#include "app/search_print_commands.h"

#include "dialogs/find_dialog.h"
#include "editor/model/find.h"
#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

#include <QGuiApplication>
#include <QScreen>

#include <stdexcept>
#include <string>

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
    const std::optional<TextRange> hit =
        findText(model.lines(), model.caret(), model.selection(), memo.bytesOfText(what.text), options);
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
    const QString printer = context_.platform.defaultPrinterName();
    if (printer.isEmpty())
        throw std::runtime_error(kNoPrinterMessage);
    printMemo(context_.editor, printer);
}

}  // namespace quillon
