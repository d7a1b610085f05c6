#pragma once
// TfrmAddNode: the non-modal Add Node window: an element name, "Add", a list
// box and "Button1", which lists the document's first top-level node. The
// main window does the work behind the two buttons; it reads the name and
// fills the list through the window's own functions.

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

    // The name in the Path field, which Add adds.
    QString elementName() const;
    // Adds a line at the end of the list box; earlier lines stay.
    void appendListLine(const QString& line);

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;  // "Add"
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // lists the first top-level node

signals:
    void Button2Click();
    void Button1Click();
};

}  // namespace quillon
