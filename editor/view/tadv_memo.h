#pragma once
// TAdvMemo: the editor control. It shows a text model it is given, which
// outlives it, in a fixed-pitch font with a line-number gutter and a right-margin line, turns keys and
// mouse actions into model operations, and raises `changed` (the editor's
// change event) whenever the model reports an edit.

#include "editor/model/text_model.h"
#include "editor/view/line_painter.h"
#include "editor/view/memo_colours.h"
#include "editor/syntax/syntax_colouring.h"
#include "editor/model/followed_lines.h"
#include "editor/model/longest_line.h"
#include "editor/model/wrap_layout.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <climits>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillon {

class Platform;

class TAdvMemo : public QAbstractScrollArea, private TextModelObserver {
    Q_OBJECT

public:
    static constexpr int kGutterWidth = 45;
    static constexpr int kTextLeft = kGutterWidth + 3;
    static constexpr int kRightMargin = 80;

    TAdvMemo(Platform& platform, TextModel& model, QWidget* parent = nullptr);
    ~TAdvMemo() override;

    TextModel& model() { return model_; }
    const TextModel& model() const { return model_; }

    const MemoColours& colours() const { return colours_; }
    void setColours(const MemoColours& colours);

    // SyntaxStyles: the style set that colours the text (null: none). The
    // whole text is coloured afresh, also when the set is attached already.
    void setSyntaxStyles(const TAdvXMLMemoStyler* styles);
    const TAdvXMLMemoStyler* syntaxStyles() const { return colouring_.styles(); }
    // The spans a line is drawn with, in the editor's colours, at least from
    // byte `visibleStart` up to byte `visibleEnd`; they stay until the next call.
    const std::vector<StyledSpan>& spansForLine(int line, int visibleEnd = INT_MAX, int visibleStart = 0);
    // The editor's own part of the colouring: plain text, its background, web addresses.
    EditorColours syntaxColours() const;
    // UrlStyle: how web addresses are drawn.
    static constexpr TCharStyle kUrlStyle{0x0000FF, 0xFFFFFF, fsUnderline};
    // The web address at a position, or empty.
    QString urlAt(TextPos pos);

    // The selection is shown while the editor has the focus or while the
    // find dialog is open.
    void setFindDialogOpen(bool open);
    bool findDialogOpen() const { return findDialogOpen_; }
    bool selectionShown() const;

    // Clipboard commands through the platform layer; ClipboardError when the
    // clipboard cannot be had.
    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();

    // Word Wrap: long lines are shown in rows as wide as the view; the
    // vertical scroll bar then counts rows and there is no horizontal one.
    void setWordWrap(bool on);
    bool wordWrap() const { return wordWrap_; }

    int firstVisibleLine() const;
    // The first row shown: the first visible line when lines are not wrapped.
    int firstVisibleRow() const;
    int firstVisibleColumn() const;
    // Rows that fit the view (lines, when they are not wrapped).
    int visibleLineCount() const;
    int visibleColumnCount() const;
    void ensureCaretVisible();
    // Scrolls as little as needed to show the position.
    void ensureVisible(TextPos pos);
    void scrollToTop();
    int charWidth() const { return painter_->charWidth(); }
    int lineHeight() const { return painter_->lineHeight(); }
    const QFont& editorFont() const { return font_; }
    TextPos positionAt(const QPoint& viewportPoint) const;
    QPoint pointOf(TextPos pos) const;
    // The grid cell where the character at a position starts, and the
    // position nearest a cell edge of a line; past the text one cell a column.
    // Tabs reach to the next stop of four cells from the line's start.
    int cellOf(TextPos pos) const;
    int columnAtCell(int line, int cell) const;

    // The editor's bytes as the characters they are in the document's
    // character set, and text from outside as the document's bytes.
    QString textOfBytes(std::string_view bytes) const;
    std::string bytesOfText(const QString& text) const;

    // The place a parse error names, 0-based line and character column: the
    // caret goes there (never past the line's end), the view shows it and
    // the gutter marks the line until the line is edited or the marks are
    // cleared.
    void showErrorPlace(int line, int characterColumn);
    void clearErrorMarks() { errorMarks_.clear(); }
    const std::vector<int>& errorMarks() const { return errorMarks_.lines(); }
    // The gutter mark's colour, red on both schemes' gutters.
    static constexpr Rgb kErrorMarkColour = 0xE01B24;

    // Files dropped from the desktop: raises filesDropped, whose receiver
    // loads them.
    void dropFiles(const QStringList& paths);

    // Called on a right click in the text area; the edit commands build the
    // context menu. None is shown in the gutter.
    using ContextMenuHandler = std::function<void(const QPoint& globalPos)>;
    void setContextMenuHandler(ContextMenuHandler handler) { contextMenuHandler_ = std::move(handler); }

signals:
    void changed();
    // The caret moved, or the line it stands in changed.
    void caretMoved();
    // Local files were dropped on the text, in the order given.
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The work of the events above; the events themselves catch running out
    // of memory, so that no edit from the window system ends the program.
    void handleKeyPress(QKeyEvent* event);
    void handleMousePress(QMouseEvent* event);
    void handleMouseMove(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event);
    void handleMouseDoubleClick(QMouseEvent* event);
    void handleContextMenu(QContextMenuEvent* event);
    void handleDrop(QDropEvent* event);

private:
    // TextModelObserver
    void linesDidChange(int first, int removed, int inserted) override;
    void textDidChange() override;
    void caretDidMove() override;
    void selectionDidChange() override;
    void focusRequested() override;

    bool handleEditorKey(QKeyEvent* event);
    bool handleMovementKey(QKeyEvent* event);
    void typeText(const QString& text);
    void reportError(const QString& message);
    struct GutterNumber {
        int number;
        int top;
    };
    std::vector<GutterNumber> paintLines(QPainter& painter);
    std::vector<GutterNumber> paintWrappedRows(QPainter& painter);
    SelectionColours selectionOn(int line) const;
    void paintGutter(QPainter& painter, const std::vector<GutterNumber>& numbers);
    int wrapWidth() const;
    bool caretInView() const;
    void updateWrapWidth();
    void moveCaretByRows(int delta, bool extend);
    void paintCaret(QPainter& painter);
    void updateScrollBars();
    void selectWordAt(TextPos pos);

    Platform& platform_;
    TextModel& model_;
    SyntaxColouring colouring_{model_};
    MemoColours colours_;
    QFont font_;
    std::unique_ptr<LinePainter> painter_;
    ContextMenuHandler contextMenuHandler_;
    bool findDialogOpen_ = false;

    // Mouse state: a press that does not move is a click (for addresses).
    bool selecting_ = false;
    bool dragged_ = false;
    QPoint pressPoint_;

    bool wordWrap_ = false;
    WrapLayout wrap_{model_};
    // Up and Down between wrapped rows keep the cell in the row they
    // started from while the caret stays where the last such move put it.
    TextPos rowMoveCaret_{-1, -1};
    int rowMoveCell_ = 0;

    // For the horizontal scroll bar.
    LongestLine longestLine_{model_};
    FollowedLines errorMarks_{model_, FollowedLines::WhenEdited::Drop};
};

}  // namespace quillon
