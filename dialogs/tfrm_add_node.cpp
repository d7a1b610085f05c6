/*
 * Lays out a small window at fixed coordinates and passes the clicks of its two buttons on as
 * signals. A receiver takes the name from elementName() and puts results in the list with
 * appendListLine(); nothing here touches a document. The field and the list keep their contents
 * when the window is hidden and shown again.
 */
#include "dialogs/tfrm_add_node.h"

#include "dialogs/band_picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quillon {

// Qt::Window makes this a window of its own even with a parent; without it, it would be drawn
// inside the parent.
TfrmAddNode::TfrmAddNode(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAddNode"));
    setWindowTitle(QStringLiteral("Add Node"));
    resize(430, 279);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    // Set before the children exist, so that adjustSize() on the label measures with this font.
    setFont(font);
    move(678, 208);

    // Uses the width set by resize() above, so the band is 430 wide.
    auto* band = makeBandPicture(this, QStringLiteral(":/pictures/band-gradient.svg"), QRect(0, 0, width(), 31));
    band->setObjectName(QStringLiteral("Image1"));

    auto* label = new QLabel(QStringLiteral("Path"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->adjustSize();
    label->move(10, 40);

    // The escaped literal puts two backslashes in the field.
    Edit1 = new QLineEdit(QStringLiteral("\\\\"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(10, 55, 316, 21);

    Button2 = new QPushButton(QStringLiteral("Add"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(330, 55, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TfrmAddNode::Button2Click);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 90, 276, 97);

    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(320, 115, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmAddNode::Button1Click);

    // Chains the four controls explicitly, because Qt would otherwise follow the order in which
    // they were created.
    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Button2);
    setTabOrder(Button2, ListBox1);
    // The window opens with the focus on the first control of its tab order.
    Button1->setFocus(Qt::OtherFocusReason);
}

QString TfrmAddNode::elementName() const
{
    return Edit1->text();
}

void TfrmAddNode::appendListLine(const QString& line)
{
    ListBox1->addItem(line);
}

void TfrmAddNode::showBeside()
{
    // Raising and activating matter when the window is already open behind another; its position
    // is not changed.
    show();
    raise();
    activateWindow();
}

}  // namespace quillon
