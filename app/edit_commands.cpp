/*
 * Carries out the edit commands on two targets: changes to the text, selection and history go to
 * the document's text model, while clipboard work and scrolling go to the editor view. goToLine()
 * first turns its field into a number with parseWholeNumber(), whose error leaves the caret where
 * it was. Errors are not caught here but reach the caller.
 */
#include "app/edit_commands.h"

#include "app/document.h"
#include "editor/view/tadv_memo.h"

#include <cctype>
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
    // For example " -$1F" has lost its blank and set negative by now; here it switches to base 16,
    // and its 31 is returned as -31.
    if (digits.startsWith(u'$')) {
        base = 16;
        digits.remove(0, 1);
    }
    bool ok = !digits.isEmpty();
    // Checked digit by digit because toLongLong() is more lenient: it would take a second sign, as
    // in "--5", "0x" after the "$", or blanks at the end.
    for (QChar c : digits)
        ok = ok && (base == 16 ? isxdigit(c.unicode()) && c.unicode() < 128 : c.isDigit() && c.unicode() < 128);
    const qlonglong value = ok ? digits.toLongLong(&ok, base) : 0;
    // The limit applies to the digits without their sign, so the result lies between -2147483647
    // and 2147483647 and negating it cannot overflow.
    if (!ok || value > std::numeric_limits<int>::max())
        throw std::runtime_error(("'" + text + "' is not a valid integer value").toStdString());
    return static_cast<int>(negative ? -value : value);
}

EditCommands::EditCommands(EditorCommandContext context) : context_(context) {}

void EditCommands::undo()
{
    context_.document.text().undo();
}

void EditCommands::redo()
{
    context_.document.text().redo();
}

void EditCommands::cut()
{
    context_.editor.cutToClipboard();
}

void EditCommands::copy()
{
    context_.editor.copyToClipboard();
}

void EditCommands::paste()
{
    context_.editor.pasteFromClipboard();
}

// Empties the editor whatever is selected; Undo brings the text back.
void EditCommands::deleteAll()
{
    context_.document.text().clearAll();
    context_.editor.scrollToTop();
}

void EditCommands::selectAll()
{
    context_.document.text().selectAll();
}

void EditCommands::deleteLine()
{
    context_.document.text().deleteLine();
}

void EditCommands::deleteSelection()
{
    context_.document.text().deleteSelection();
}

void EditCommands::goToLine(const QString& fieldText)
{
    // Counted from 0: in a text of 10 lines, 9 reaches the last one, while 10 and -1 go to the
    // start.
    const int line = parseWholeNumber(fieldText);
    TextModel& model = context_.document.text();
    // A number that names no line puts the caret at the start of the text.
    const TextPos target = line >= 0 && line < model.lineCount() ? TextPos{line, 0} : TextPos{0, 0};
    model.placeCaret(target);
    context_.editor.ensureCaretVisible();
}

}  // namespace quillon
