#pragma once
// The status line's "Ln L, Col C": where the editor's caret stands, both
// counted from 1, the column in characters with tabs reaching to their stop.

#include <QLabel>
#include <QString>

namespace quillon {

class TAdvMemo;

class CaretPositionLabel : public QLabel {
    Q_OBJECT

public:
    CaretPositionLabel(const TAdvMemo& editor, QWidget* parent);

    // The text for the editor's caret as it stands now.
    static QString positionText(const TAdvMemo& editor);

private:
    void follow();

    const TAdvMemo& editor_;
};

}  // namespace quillon
