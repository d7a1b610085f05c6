// The caret's line and column in the status line.
#include "app/caret_position_label.h"

#include "editor/view/tadv_memo.h"

namespace quillon {

CaretPositionLabel::CaretPositionLabel(const TAdvMemo& editor, QWidget* parent) : QLabel(parent), editor_(editor)
{
    setObjectName(QStringLiteral("CaretPosition"));
    connect(&editor, &TAdvMemo::caretMoved, this, &CaretPositionLabel::follow);
    follow();
}

// Counting costs the bytes before the caret in its own line only, and in a
// long line those of one block.
QString CaretPositionLabel::positionText(const TAdvMemo& editor)
{
    const TextModel& model = editor.model();
    const TextPos caret = model.caret();
    const int column = model.tabbedColumn(caret);
    return QStringLiteral("Ln %1, Col %2").arg(caret.line + 1).arg(column + 1);
}

void CaretPositionLabel::follow()
{
    const QString text = positionText(editor_);
    if (text != this->text())
        setText(text);
}

}  // namespace quillon
