// Keys and mouse for TAdvMemo: caret movement and selection, the editing
// keys, clicks on web addresses, the gutter and dropped files.
#include "editor/view/tadv_memo.h"

#include "editor/model/word_chars.h"
#include "platform/local_file_name.h"
#include "platform/memory_message.h"
#include "platform/platform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

#include <new>

namespace quillon {

namespace {

// What a key does, in words for the out-of-memory box.
QString keyInWords(const QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    // These cases mirror handleEditorKey; when a key gets another meaning there, its words have to
    // change here too.
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (alt)
            return shift ? QStringLiteral("redo the edit") : QStringLiteral("undo the last edit");
        return QStringLiteral("delete the text");
    case Qt::Key_Delete:
        return shift && !ctrl ? QStringLiteral("cut the text") : QStringLiteral("delete the text");
    case Qt::Key_Insert:
        if (shift && !ctrl)
            return QStringLiteral("paste the text");
        return ctrl ? QStringLiteral("copy the text") : QStringLiteral("change the typing mode");
    case Qt::Key_X:
        return ctrl ? QStringLiteral("cut the text") : QStringLiteral("type here");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("start a new line");
    default:
        // Arrow and page keys carry no text, which tells them apart from keys that type.
        return event->text().isEmpty() ? QStringLiteral("move the caret") : QStringLiteral("type here");
    }
}

// Runs an edit that came from the window system; running out of memory
// leaves it undone and says so, and the program goes on.
template <typename Edit>
bool ranWithinMemory(Edit&& edit)
{
    // Only std::bad_alloc is caught; other exceptions pass through. Callers build their message
    // after the edit has been unwound, when the memory held by its local objects has been given
    // back.
    try {
        edit();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // A file URL's path is taken from its percent-encoded bytes, which keep
    // a name that is not UTF-8 (toLocalFile would show such bytes as U+FFFD).
    for (const QUrl& url : data->urls()) {
        // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and %E9 comes back as
        // the single byte E9. A URL that names a host takes the other branch, where toLocalFile
        // keeps the host in the path. URLs that are not local files are left out.
        if (url.isLocalFile() && url.host().isEmpty())
            files << fileNameOfBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        else if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

}  // namespace

// --- Keys -----------------------------------------------------------------------

void TAdvMemo::keyPressEvent(QKeyEvent* event)
{
    if (!ranWithinMemory([this, event] { handleKeyPress(event); })) {
        // Marks the key as handled, so that Qt does not offer it to the parent widget after the
        // failed edit.
        event->accept();
        reportError(notEnoughMemoryText(keyInWords(event)));
    }
}

void TAdvMemo::handleKeyPress(QKeyEvent* event)
{
    try {
        // The editor's keys are tried before typing because Backspace, Enter and Tab also carry
        // text, namely control characters, which would otherwise reach typeText.
        if (handleEditorKey(event) || handleMovementKey(event)) {
            event->accept();
            return;
        }
    } catch (const ClipboardError& error) {
        reportError(QString::fromUtf8(error.what()));
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // A Ctrl chord can carry text as well, such as U+0001 for Ctrl+A, and that must not be typed.
    // AltGr is the exception: Windows reports it as Ctrl and Alt together, and on a German
    // keyboard AltGr+Q types "@".
    const bool commandChord = (mods & Qt::ControlModifier) || (mods & Qt::AltModifier);
    const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    if (!event->text().isEmpty() && (!commandChord || altGr)) {
        typeText(event->text());
        event->accept();
        return;
    }
    // The base class ignores keys it has no use for, and Qt then offers them to the parent widget.
    QAbstractScrollArea::keyPressEvent(event);
}

// Text an input method composed (Chinese, Japanese, Korean, ...) is typed
// when it is committed; what is still being composed is not shown.
void TAdvMemo::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    if (event->commitString().isEmpty())
        return;
    if (!ranWithinMemory([this, event] { typeText(event->commitString()); }))
        reportError(notEnoughMemoryText(QStringLiteral("type here")));
}

// The editor's own editing keys, including its clipboard and undo keys.
bool TAdvMemo::handleEditorKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // Returning true uses the key up even where its modifiers give it nothing to do, as with
    // Ctrl+Delete or Ctrl+Enter. Returning false passes it on to handleMovementKey and then to
    // typing.
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Alt with Shift is tested before Alt alone, which would also match it and undo where a
        // redo was asked for. Alt also wins over Ctrl.
        if (alt && shift)
            model_.redo();
        else if (alt)
            model_.undo();
        else if (ctrl)
            model_.pressCtrlBackspace();
        else
            model_.pressBackspace();
        return true;
    case Qt::Key_Delete:
        if (shift && !ctrl)
            cutToClipboard();
        else if (!ctrl && !alt)
            model_.pressDelete();
        return true;
    case Qt::Key_Insert:
        if (ctrl && !shift)
            copyToClipboard();
        else if (shift && !ctrl)
            pasteFromClipboard();
        else if (!ctrl && !shift && !alt)
            model_.setOverwrite(!model_.overwrite());
        viewport()->update();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl || alt)
            return true;
        model_.pressEnter();
        return true;
    case Qt::Key_Tab:
        // Some keyboards and input methods send Shift+Tab as Tab with Shift.
        if (!ctrl && !alt && shift)
            model_.pressShiftTab();
        else if (!ctrl && !alt)
            model_.pressTab();
        return true;  // Ctrl+Tab does nothing
    // Qt's usual key for Shift+Tab.
    case Qt::Key_Backtab:
        if (!ctrl && !alt)
            model_.pressShiftTab();
        return true;
    case Qt::Key_X:
        // The only letter chord taken here. Others, such as Ctrl+C, fall through both key handlers
        // and, being command chords, reach the base class untyped.
        if (ctrl && !alt && !shift) {
            cutToClipboard();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TAdvMemo::handleMovementKey(QKeyEvent* event)
{
    // Shift becomes the `extend` argument of each caret move, so the same code moves the caret or
    // stretches the selection.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const TextPos caret = model_.caret();
    switch (event->key()) {
    case Qt::Key_Left:
        if (ctrl)
            model_.moveCaretByWord(-1, shift);
        else
            model_.moveCaretHorizontally(-1, shift);
        return true;
    case Qt::Key_Right:
        if (ctrl)
            model_.moveCaretByWord(1, shift);
        else
            model_.moveCaretHorizontally(1, shift);
        return true;
    case Qt::Key_Up:
        // With Ctrl the view scrolls by one row, the single step set in updateScrollBars, and the
        // caret stays where it is, possibly out of view.
        if (ctrl)
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
            moveCaretByRows(-1, shift);
        return true;
    case Qt::Key_Down:
        if (ctrl)
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            moveCaretByRows(1, shift);
        return true;
    case Qt::Key_PageUp:
        moveCaretByRows(-visibleLineCount(), shift);
        return true;
    case Qt::Key_PageDown:
        moveCaretByRows(visibleLineCount(), shift);
        return true;
    case Qt::Key_Home:
        // Home goes to the first column and scrolls fully left.
        model_.moveCaret(ctrl ? TextPos{0, 0} : TextPos{caret.line, 0}, shift);
        // Needed when the caret already stands in column 0 of a view scrolled to the right: no
        // caret move is then left to bring the view back.
        horizontalScrollBar()->setValue(0);
        return true;
    case Qt::Key_End:
        // The line count is checked because an empty model has no line whose length could be
        // asked.
        if (ctrl)
            model_.moveCaret(model_.endOfText(), shift);
        else if (model_.lineCount() > 0)
            model_.moveCaret({caret.line, model_.lineLength(caret.line)}, shift);
        return true;
    default:
        return false;
    }
}

// Up, Down and the page keys move by lines, or by rows while lines are
// wrapped; a run of such moves keeps the place on the screen it started from.
void TAdvMemo::moveCaretByRows(int delta, bool extend)
{
    if (!wordWrap_) {
        model_.moveCaretVertically(delta, extend);
        return;
    }
    if (model_.lineCount() == 0)
        return;
    // If the caret is where the last row move left it, the wanted cell is kept; otherwise it is
    // measured anew. Going down from cell 30 through a row of 12 cells and on to a long row
    // therefore ends in cell 30 again. The initial {-1, -1} matches no real position, so the first
    // move measures.
    const TextPos caret = model_.caret();
    // The place kept is in cells from the row's start.
    if (caret != rowMoveCaret_)
        rowMoveCell_ = wrap_.cellInRow(caret);
    // The row index may fall below 0 or past the last row, and positionInRow has to cope with
    // both.
    model_.moveCaret(wrap_.positionInRow(wrap_.rowIndexOf(caret) + delta, rowMoveCell_), extend);
    // Read back from the model instead of reusing the requested position: if the model adjusted
    // it, the next comparison would fail and the wanted cell would be lost.
    rowMoveCaret_ = model_.caret();
}

void TAdvMemo::typeText(const QString& text)
{
    // Going through UTF-32 gives whole code points, so a character stored as two UTF-16 units,
    // such as U+1F600, is typed once and not as two halves. Line ends and tabs act like their
    // keys.
    for (char32_t c : text.toStdU32String()) {
        if (c == '\r' || c == '\n')
            model_.pressEnter();
        else if (c == '\t')
            model_.pressTab();
        else
            model_.typeCharacter(c);
    }
}

// --- Mouse ----------------------------------------------------------------------

void TAdvMemo::mousePressEvent(QMouseEvent* event)
{
    if (!ranWithinMemory([this, event] { handleMousePress(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("place the caret")));
}

void TAdvMemo::handleMousePress(QMouseEvent* event)
{
    // A press of any button gives the editor the focus; only the left one goes on to move the
    // caret.
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    // A press in the gutter leaves selecting_ unset, so it starts neither a drag nor a click on an
    // address. The 3 pixels between gutter and text count as text and lead to the first visible
    // column.
    if (point.x() < kGutterWidth) {
        // A click in the gutter moves the caret to the clicked line, if it exists.
        const int line = positionAt(point).line;
        if (line < model_.lineCount())
            model_.placeCaret({line, 0});
        return;
    }
    const TextPos pos = positionAt(point);
    if (event->modifiers() & Qt::ShiftModifier)
        model_.moveCaret(pos, true);
    else
        model_.placeCaret(pos);
    // Press, move and release share this state: handleMouseMove sets dragged_ once the pointer has
    // gone far enough, and handleMouseRelease opens an address only if that never happened.
    selecting_ = true;
    dragged_ = false;
    pressPoint_ = point;
}

void TAdvMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (!ranWithinMemory([this, event] { handleMouseMove(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("select the text")));
}

void TAdvMemo::handleMouseMove(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // The distance is the sum of both axes: from (100, 50) to (106, 55) it is 11, enough where
        // the start distance is 10. Once set, dragged_ stays set until the next press, so the
        // selection still follows the pointer back to where it began.
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
            dragged_ = true;
        if (dragged_)
            model_.moveCaret(positionAt(point), true);
        return;
    }
    const TextPos pos = positionAt(point);
    // positionAt can answer with a line or column past the text. The line is checked first, so
    // lineLength is not asked about a line that does not exist.
    const bool overUrl = point.x() >= kTextLeft && pos.line < model_.lineCount() &&
                         pos.column < model_.lineLength(pos.line) && !urlAt(pos).isEmpty();
    viewport()->setCursor(overUrl ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TAdvMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ranWithinMemory([this, event] { handleMouseRelease(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("open the web address")));
}

void TAdvMemo::handleMouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    // Cleared before the address is looked up, so the press is over even if the lookup runs out of
    // memory.
    selecting_ = false;
    if (dragged_)
        return;
    // A click (not a drag) that put the caret inside a web address opens it.
    QString url = urlAt(model_.caret());
    if (url.isEmpty())
        return;
    // An address written from "www." is a web page.
    if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        url.prepend(QStringLiteral("http://"));
    platform_.shellOpen(url);
}

void TAdvMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!ranWithinMemory([this, event] { handleMouseDoubleClick(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("select the word")));
}

void TAdvMemo::handleMouseDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().x() < kTextLeft)
        return;
    // The first press of the double click has already put the caret under the pointer.
    selectWordAt(model_.caret());
    // Qt sends another release after a double click. With selecting_ off, that release does not
    // open an address, and moves before it do not change the word selection.
    selecting_ = false;
}

void TAdvMemo::selectWordAt(TextPos pos)
{
    if (pos.line >= model_.lineCount())
        return;
    // An empty range means there is no word at that column, and the selection is left as it is.
    const auto [start, end] = wordAt(model_.line(pos.line), pos.column);
    if (start < end)
        model_.setSelection({pos.line, start}, {pos.line, end});
}

void TAdvMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ranWithinMemory([this, event] { handleContextMenu(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("carry out the command")));
}

void TAdvMemo::handleContextMenu(QContextMenuEvent* event)
{
    // The handler is tested because calling an empty std::function throws std::bad_function_call,
    // which ranWithinMemory does not catch.
    if (event->pos().x() < kGutterWidth || !contextMenuHandler_)
        return;
    setFocus(Qt::MouseFocusReason);
    contextMenuHandler_(event->globalPos());
}

// --- Dropped files ----------------------------------------------------------------

void TAdvMemo::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering, moving and dropping use the same test, so the pointer shows a drop as possible
    // only for data handleDrop will take. Without acceptance here, Qt delivers no drop.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TAdvMemo::dragMoveEvent(QDragMoveEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TAdvMemo::dropEvent(QDropEvent* event)
{
    if (!ranWithinMemory([this, event] { handleDrop(event); }))
        reportError(notEnoughMemoryText(QStringLiteral("open the dropped file")));
}

void TAdvMemo::handleDrop(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    // Accepted before the files are announced: directly connected receivers of filesDropped run
    // inside dropFiles, and the answer to the drag does not depend on how their loading goes.
    event->acceptProposedAction();
    dropFiles(files);
}

}  // namespace quillon
