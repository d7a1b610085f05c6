#pragma once
// TFrmGoto: the non-modal "Go to ..." window with the line-number field, its
// up-down control, OK and Cancel. OK reports the field's text; the main
// window moves the caret. Cancel does nothing; only the close box hides it.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace quillon {

class TFrmGoto : public QWidget {
    Q_OBJECT

public:
    explicit TFrmGoto(QWidget* parent = nullptr);

    // Shows the window, centred on `over` the first time, and brings it to the front.
    void showBeside(QWidget* over);

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel

signals:
    void okClicked(const QString& fieldText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int delta);

    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int position_ = 0;  // the up-down control's own position, 0 to 100
    bool placed_ = false;
};

}  // namespace quillon
