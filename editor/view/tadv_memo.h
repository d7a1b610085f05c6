#pragma once
// TAdvMemo: the editor control. It shows the text model in a fixed-pitch
// font with a line-number gutter and a right-margin line, turns keys and
// mouse actions into model operations, and raises `changed` (the editor's
// change event) whenever the model reports an edit.

#include "editor/model/text_model.h"
#include "editor/view/line_painter.h"
#include "editor/view/memo_colours.h"
#include "editor/view/syntax_colouring.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <climits>

#include <functional>
#include <memory>
#include <vector>

namespace quillon {

class Platform;

class TAdvMemo : public QAbstractScrollArea, private TextModelObserver {
    Q_OBJECT

public:
    static constexpr int kGutterWidth = 45;
    static constexpr int kTextLeft = kGutterWidth + 3;
    static constexpr int kRightMargin = 80;

    explicit TAdvMemo(Platform& platform, QWidget* parent = nullptr);
    ~TAdvMemo() override;

    TextModel& model() { return model_; }
    const TextModel& model() const { return model_; }

    // Lines loading from a file: the whole text is replaced, the caret goes
    // to the start and the undo history is emptied. Throws FileOpenError.
    void loadFromFile(const QString& path);

    const MemoColours& colours() const { return colours_; }
    void setColours(const MemoColours& colours);

    // SyntaxStyles: the style set that colours the text (null: none). The
    // whole text is coloured afresh, also when the set is attached already.
    void setSyntaxStyles(const TAdvXMLMemoStyler* styles);
    const TAdvXMLMemoStyler* syntaxStyles() const { return colouring_.styles(); }
    // The spans a line is drawn with, in the editor's colours, at least up
    // to column `visibleEnd`.
    std::vector<StyledSpan> spansForLine(int line, int visibleEnd = INT_MAX);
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

    int firstVisibleLine() const;
    int firstVisibleColumn() const;
    int visibleLineCount() const;
    int visibleColumnCount() const;
    void ensureCaretVisible();
    void scrollToTop();
    int charWidth() const { return painter_->charWidth(); }
    int lineHeight() const { return painter_->lineHeight(); }
    const QFont& editorFont() const { return font_; }
    TextPos positionAt(const QPoint& viewportPoint) const;
    QPoint pointOf(TextPos pos) const;

    // Files dropped from the desktop; each one replaces the whole text, so
    // the last one stays. Errors go to the error box.
    void dropFiles(const QStringList& paths);

    // Called on a right click in the text area; the edit commands build the
    // context menu. None is shown in the gutter.
    using ContextMenuHandler = std::function<void(const QPoint& globalPos)>;
    void setContextMenuHandler(ContextMenuHandler handler) { contextMenuHandler_ = std::move(handler); }

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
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
    void paintGutter(QPainter& painter, int firstLine, int lastLine);
    void paintCaret(QPainter& painter);
    void updateScrollBars();
    int longestLineLength();
    void selectWordAt(TextPos pos);

    Platform& platform_;
    TextModel model_;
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

    // The longest line, kept up to date cheaply for the horizontal scroll bar.
    int longestLength_ = 0;
    int longestLine_ = -1;  // -1: recompute on next use
};

}  // namespace quillon
