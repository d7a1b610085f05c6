#pragma once
// TfrmAddNode: the non-modal Add Node window: an element name, "Add", a list
// box and "Button1", which lists the document's first top-level node. The
// main window does the work behind the two buttons.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillon {

class TfrmAddNode : public QWidget {
    Q_OBJECT

public:
    explicit TfrmAddNode(QWidget* parent = nullptr);

    void showBeside();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;  // "Add"
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // lists the first top-level node

signals:
    void Button2Click();
    void Button1Click();
};

}  // namespace quillon
