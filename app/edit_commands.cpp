#include "app/edit_commands.h"

#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

#include <QMenu>

#include <limits>
#include <stdexcept>

namespace quillon {

int parseWholeNumber(const QString& text)
{
    // Leading blanks, a sign, then decimal digits or "$" and hexadecimal ones.
    QString digits = text;
    while (!digits.isEmpty() && digits.front().isSpace())
        digits.remove(0, 1);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits.remove(0, 1);
    }
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && (base == 16 ? isxdigit(c.unicode()) && c.unicode() < 128 : c.isDigit() && c.unicode() < 128);
    const qlonglong value = ok ? digits.toLongLong(&ok, base) : 0;
    if (!ok || value > std::numeric_limits<int>::max())
        throw std::runtime_error(("'" + text + "' is not a valid integer value").toStdString());
    return static_cast<int>(negative ? -value : value);
}

EditCommands::EditCommands(TForm1& form) : form_(form) {}

void EditCommands::undo()
{
    form_.AdvMemo1->model().undo();
}

void EditCommands::redo()
{
    form_.AdvMemo1->model().redo();
}

void EditCommands::cut()
{
    form_.AdvMemo1->cutToClipboard();
}

void EditCommands::copy()
{
    form_.AdvMemo1->copyToClipboard();
}

void EditCommands::paste()
{
    form_.AdvMemo1->pasteFromClipboard();
}

// Empties the editor whatever is selected; Undo brings the text back.
void EditCommands::deleteAll()
{
    form_.AdvMemo1->model().clearAll();
    form_.AdvMemo1->scrollToTop();
}

void EditCommands::selectAll()
{
    form_.AdvMemo1->model().selectAll();
}

void EditCommands::deleteLine()
{
    form_.AdvMemo1->model().deleteLine();
}

void EditCommands::deleteSelection()
{
    form_.AdvMemo1->model().deleteSelection();
}

void EditCommands::showContextMenu(const QPoint& globalPos)
{
    TextModel& model = form_.AdvMemo1->model();
    bool clipboardHasText = false;
    try {
        clipboardHasText = form_.platform().clipboardHasText();
    } catch (const ClipboardError&) {
        clipboardHasText = false;
    }
    const bool selected = model.hasSelection();

    QMenu menu(form_.AdvMemo1);
    menu.setObjectName(QStringLiteral("EditorContextMenu"));
    auto add = [&](const QString& caption, bool enabled, void (EditCommands::*command)()) {
        QAction* item = menu.addAction(caption);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, &menu, [this, command] {
            try {
                (this->*command)();
            } catch (const std::exception& error) {
                form_.platform().errorBox(&form_, errorBoxText(QString::fromUtf8(error.what())));
            }
        });
    };
    add(QStringLiteral("Undo"), model.history().canUndo(), &EditCommands::undo);
    add(QStringLiteral("Redo"), model.history().canRedo(), &EditCommands::redo);
    menu.addSeparator();
    add(QStringLiteral("Copy\tCtrl-C"), selected, &EditCommands::copy);
    add(QStringLiteral("Cut\tCtrl-X"), selected, &EditCommands::cut);
    add(QStringLiteral("Paste\tCtrl-V"), clipboardHasText, &EditCommands::paste);
    add(QStringLiteral("Delete"), selected, &EditCommands::deleteSelection);
    menu.addSeparator();
    add(QStringLiteral("Select All\tCtrl-A"), true, &EditCommands::selectAll);
    form_.platform().runPopupMenu(menu, globalPos);
}

void EditCommands::goToLine(const QString& fieldText)
{
    const int line = parseWholeNumber(fieldText);
    TextModel& model = form_.AdvMemo1->model();
    // A number that names no line puts the caret at the start of the text.
    const TextPos target = line >= 0 && line < model.lineCount() ? TextPos{line, 0} : TextPos{0, 0};
    model.placeCaret(target);
    form_.AdvMemo1->ensureCaretVisible();
}

}  // namespace quillon
