#pragma once
// TAboutBox: the modal About box with the product name, its version and the
// link to the maker's web page.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace quillon {

class ClickableLabel;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label2 = nullptr;
    ClickableLabel* Label1 = nullptr;  // the web link
    QPushButton* OKButton = nullptr;

signals:
    void Label1Click();

protected:
    // Only OK, Enter and the close box close the box; Esc does not.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quillon
