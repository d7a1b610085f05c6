/*
 * Keeps the editor control in step with a model it observes: notices from the model become scroll
 * bar updates, repaints and signals. The scroll bar values are the record of what is shown; the
 * vertical one counts rows, which are lines while wrapping is off, and the horizontal one counts
 * cells. positionAt and pointOf use those values to convert between viewport pixels and text
 * positions. After a change of text, width or wrapping the ranges are refreshed before a new value
 * is set, because Qt clamps a value to the range in force.
 */
#include "editor/view/tadv_memo.h"

#include "platform/platform.h"
#include "platform/qt_text.h"

#include <QScrollBar>

#include <algorithm>

namespace quillon {

QString TAdvMemo::textOfBytes(std::string_view bytes) const
{
    return qtTextOf(model_.charSet(), bytes);
}

std::string TAdvMemo::bytesOfText(const QString& text) const
{
    return bytesOf(model_.charSet(), text);
}

int TAdvMemo::cellOf(TextPos pos) const
{
    return model_.cellOf(pos);
}

int TAdvMemo::columnAtCell(int line, int cell) const
{
    return model_.positionOfCell(line, cell).column;
}

TAdvMemo::TAdvMemo(Platform& platform, TextModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), platform_(platform), model_(model)
{
    font_ = QFont(QStringLiteral("Courier New"));
    // 8 * 96 / 72 is 10.67, rounded to 11. A size in pixels does not follow the screen's logical
    // dots per inch.
    font_.setPixelSize(11);  // 8 points at 96 dots per inch
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    // Made once the font is complete, and before updateScrollBars below, which divides by the
    // character width and line height the painter supplies.
    painter_ = std::make_unique<LinePainter>(font_, viewport());

    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Without tracking, Qt sends moves only while a button is held, and the pointer could not
    // change over a web address.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt sends inputMethodEvent only to widgets that have this attribute.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    QPalette frame = palette();
    frame.setColor(QPalette::WindowText, toQColor(colours_.gutterBorder));  // the flat frame
    setPalette(frame);

    model_.addObserver(this);
    errorMarks_.setListener([this] { viewport()->update(); });
    updateScrollBars();
}

TAdvMemo::~TAdvMemo()
{
    model_.removeObserver(this);
}

void TAdvMemo::setColours(const MemoColours& colours)
{
    colours_ = colours;
    viewport()->update();
}

void TAdvMemo::setSyntaxStyles(const TAdvXMLMemoStyler* styles)
{
    colouring_.attach(styles);
    viewport()->update();
}

const std::vector<StyledSpan>& TAdvMemo::spansForLine(int line, int visibleEnd, int visibleStart)
{
    return colouring_.spans(line, syntaxColours(), visibleEnd, visibleStart);
}

EditorColours TAdvMemo::syntaxColours() const
{
    return EditorColours{colours_.font, 0, colours_.background, kUrlStyle};
}

QString TAdvMemo::urlAt(TextPos pos)
{
    return textOfBytes(colouring_.urlAt(pos));
}

void TAdvMemo::setFindDialogOpen(bool open)
{
    findDialogOpen_ = open;
    viewport()->update();
}

bool TAdvMemo::selectionShown() const
{
    return hasFocus() || findDialogOpen_;
}

// --- Clipboard ------------------------------------------------------------------

void TAdvMemo::copyToClipboard()
{
    platform_.setClipboardText(textOfBytes(model_.selectedText()));
}

void TAdvMemo::cutToClipboard()
{
    // Copying comes first: a ClipboardError leaves before the deletion, so the selected text is
    // kept.
    copyToClipboard();
    model_.deleteSelection();
}

void TAdvMemo::pasteFromClipboard()
{
    // The model hears of the paste even when the clipboard holds no text; it then gets no value,
    // which differs from an empty string.
    std::optional<std::string> text;
    if (platform_.clipboardHasText()) {
        const QString pasted = platform_.clipboardText();
        // The view points into `pasted`, whose UTF-16 data is not copied, so `pasted` has to live
        // until the call returns.
        text = model_.bytesToStore(std::u16string_view(reinterpret_cast<const char16_t*>(pasted.utf16()),
                                                       static_cast<std::size_t>(pasted.size())));
    }
    model_.paste(text);
}

// --- Files dropped on the editor ------------------------------------------------------

void TAdvMemo::dropFiles(const QStringList& paths)
{
    emit filesDropped(paths);
}

void TAdvMemo::reportError(const QString& message)
{
    platform_.errorBox(window(), errorBoxText(message));
}

// --- Scrolling ------------------------------------------------------------------

int TAdvMemo::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

int TAdvMemo::firstVisibleLine() const
{
    // While wrapping, the scroll value is a row index, and several rows can belong to one line.
    return wordWrap_ ? wrap_.row(firstVisibleRow()).line : firstVisibleRow();
}

int TAdvMemo::firstVisibleColumn() const
{
    return wordWrap_ ? 0 : horizontalScrollBar()->value();
}

int TAdvMemo::visibleLineCount() const
{
    // The division drops a row that is only partly visible: 100 pixels with rows of 14 give 7. A
    // view lower than one row still counts as 1.
    return std::max(1, viewport()->height() / lineHeight());
}

int TAdvMemo::visibleColumnCount() const
{
    return std::max(1, (viewport()->width() - kTextLeft) / charWidth());
}

// One column is kept free, so the caret after a full row still shows.
int TAdvMemo::wrapWidth() const
{
    // visibleColumnCount() can be as low as 1, which would leave rows of no cells at all.
    constexpr int kNarrowestRow = 8;
    return std::max(kNarrowestRow, visibleColumnCount() - 1);
}

void TAdvMemo::setWordWrap(bool on)
{
    if (on == wordWrap_)
        return;
    // The top line and the caret's visibility are read under the old layout; both depend on
    // wordWrap_, which changes next.
    const int topLine = firstVisibleLine();
    const bool caretShown = caretInView();
    wordWrap_ = on;
    // A scroll bar that came and went with the row count would change the
    // width, and so the rows: while wrapping, the vertical bar stays.
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The width is measured after the policies are set, since a vertical bar that appears narrows
    // the viewport wrapWidth() reads.
    if (on)
        wrap_.setWidth(wrapWidth());
    else
        wrap_.switchOff();
    updateScrollBars();
    verticalScrollBar()->setValue(on ? wrap_.firstRowOf(topLine) : topLine);
    horizontalScrollBar()->setValue(0);
    // The view keeps its first line, or the caret when it was in view.
    if (caretShown)
        ensureCaretVisible();
    viewport()->update();
}

bool TAdvMemo::caretInView() const
{
    const QPoint at = pointOf(model_.caret());
    return at.y() >= 0 && at.y() + lineHeight() <= viewport()->height() && at.x() >= kTextLeft &&
           at.x() < viewport()->width();
}

void TAdvMemo::updateWrapWidth()
{
    // A resize that leaves the width in cells unchanged needs no new rows. Otherwise the view
    // returns to the first row of its top line, even if it began in the middle of that line.
    if (!wordWrap_ || wrapWidth() == wrap_.width())
        return;
    const int topLine = firstVisibleLine();
    wrap_.setWidth(wrapWidth());
    updateScrollBars();
    verticalScrollBar()->setValue(wrap_.firstRowOf(topLine));
}

void TAdvMemo::updateScrollBars()
{
    const int rows = wordWrap_ ? wrap_.rowCount() : std::max(1, model_.lineCount());
    // The largest value puts the last row at the bottom: 100 rows with 30 visible give 0 to 70.
    verticalScrollBar()->setRange(0, std::max(0, rows - visibleLineCount()));
    verticalScrollBar()->setPageStep(visibleLineCount());
    verticalScrollBar()->setSingleStep(1);
    // The longest line's cells may be counted high (see LongestLine); a
    // caret past the end of its line stands on one cell a byte.
    const int columns = wordWrap_ ? 0 : std::max(longestLine_.length(), model_.caret().column) + 1;
    // The extra column leaves room for the caret after the last character: 120 cells make 121
    // columns, and with 57 visible the range is 0 to 64.
    horizontalScrollBar()->setRange(0, std::max(0, columns - visibleColumnCount()));
    horizontalScrollBar()->setPageStep(visibleColumnCount());
    horizontalScrollBar()->setSingleStep(1);
}

void TAdvMemo::ensureCaretVisible()
{
    ensureVisible(model_.caret());
}

void TAdvMemo::ensureVisible(TextPos caret)
{
    // The caret may stand beyond the old range, and setValue would then stop short of it.
    updateScrollBars();
    const int row = wordWrap_ ? wrap_.rowIndexOf(caret) : caret.line;
    QScrollBar* vertical = verticalScrollBar();
    // A row above the view becomes its first, a row below it its last: with value 10, 30 rows
    // visible and row 45, the new value is 16, which shows rows 16 to 45.
    if (row < vertical->value())
        vertical->setValue(row);
    else if (row >= vertical->value() + visibleLineCount())
        vertical->setValue(row - visibleLineCount() + 1);
    if (wordWrap_)
        return;
    QScrollBar* horizontal = horizontalScrollBar();
    const int cell = cellOf(caret);
    if (cell < horizontal->value())
        horizontal->setValue(cell);
    else if (cell >= horizontal->value() + visibleColumnCount())
        horizontal->setValue(cell - visibleColumnCount() + 1);
}

void TAdvMemo::scrollToTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TAdvMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateWrapWidth();
    // Needed even after updateWrapWidth, which returns early when only the height has changed or
    // wrapping is off.
    updateScrollBars();
}

void TAdvMemo::scrollContentsBy(int, int)
{
    // Everything is repainted instead of shifted, because the gutter shares the viewport and must
    // not move sideways with the text.
    viewport()->update();
}

TextPos TAdvMemo::positionAt(const QPoint& point) const
{
    const int rowsDown = std::max(0, point.y()) / lineHeight();
    // Half a character is added to reach the nearest cell edge: with characters 7 wide, 10 pixels
    // into the text gives 13 / 7 = 1, and 11 pixels gives 14 / 7 = 2.
    const int columnsAcross = std::max(0, (point.x() - kTextLeft + charWidth() / 2) / charWidth());
    if (!wordWrap_) {
        // The line may lie past the end of the text; callers that need a real line compare it with
        // lineCount().
        const int line = firstVisibleLine() + rowsDown;
        return {line, columnAtCell(line, firstVisibleColumn() + columnsAcross)};
    }
    const int index = firstVisibleRow() + rowsDown;
    // Past the end of the last row the line is filled with spaces, as
    // without wrapping; past the end of another row the caret stays in it.
    const TextPos inRow = wrap_.positionInRow(index, columnsAcross);
    // Below the last row, a line past the text, as without wrapping.
    const int beyond = std::max(0, index - (wrap_.rowCount() - 1));
    // With 20 rows, index 21 gives 21 - 19 = 2 lines beyond; an index up to the last row adds 0.
    return {inRow.line + beyond, inRow.column};
}

QPoint TAdvMemo::pointOf(TextPos pos) const
{
    // The point may lie outside the viewport, also at negative coordinates, which is what
    // caretInView tests for.
    if (!wordWrap_) {
        return {kTextLeft + (cellOf(pos) - firstVisibleColumn()) * charWidth(),
                (pos.line - firstVisibleLine()) * lineHeight()};
    }
    return {kTextLeft + wrap_.cellInRow(pos) * charWidth(), (wrap_.rowIndexOf(pos) - firstVisibleRow()) * lineHeight()};
}

void TAdvMemo::showErrorPlace(int line, int characterColumn)
{
    if (model_.lineCount() == 0)
        return;
    // An error reported past the last line is shown at the end of the text, and the last line gets
    // the mark.
    TextPos place = model_.endOfText();
    if (line < model_.lineCount()) {
        place = model_.positionOfCharacterColumn(line, std::max(characterColumn, 0));
        place.column = std::min(place.column, model_.lineLength(line));
    }
    model_.moveCaret(place, false);
    ensureCaretVisible();
    errorMarks_.setLines({place.line});
}

// --- Model events ---------------------------------------------------------------

void TAdvMemo::linesDidChange(int, int, int)
{
    updateScrollBars();
    viewport()->update();
    emit caretMoved();
}

void TAdvMemo::textDidChange()
{
    emit changed();
}

void TAdvMemo::caretDidMove()
{
    ensureCaretVisible();
    viewport()->update();
    emit caretMoved();
}

void TAdvMemo::selectionDidChange()
{
    viewport()->update();
}

void TAdvMemo::focusRequested()
{
    setFocus(Qt::OtherFocusReason);
}

void TAdvMemo::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // selectionShown() depends on the focus, so a selection has to be redrawn when the focus comes
    // or goes.
    viewport()->update();
}

void TAdvMemo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Qt asks this before it hands Tab to keyPressEvent; the answer false lets handleEditorKey receive
// the key.
bool TAdvMemo::focusNextPrevChild(bool)
{
    return false;  // Tab and Shift+Tab stay in the editor
}

}  // namespace quillon
