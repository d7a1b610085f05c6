/*
 * Builds a fixed-size form from absolute coordinates, with two helpers for the repeated boxes and
 * labels. Values enter through showDocument() and are read back with encoding() or from the public
 * boxes. The buttons only end the dialog with accept or reject, so acting on the values is up to
 * the code that opened it.
 */
#include "dialogs/tfrm_config.h"

#include "dialogs/band_picture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace quillon {

namespace {

constexpr int kWidth = 283;
constexpr int kHeight = 230;
const QString kBand = QStringLiteral(":/pictures/band-gradient.svg");

QComboBox* makeBox(QWidget* parent, const char* name, int top, const QStringList& entries)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // An editable box can hold text that is not among its entries, which setEditText() below and
    // showDocument() depend on.
    box->setEditable(true);
    box->addItems(entries);
    // Comes after addItems(), which selects the first entry of a box that was empty. Without this
    // and the next line the box would open showing, for example, "1.0".
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    // Enter in the box does not add the typed text to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(88, top, 145, 21);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* text, int left, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->adjustSize();
    // The 3 pixels lower the label to the middle of its box, so both take the same `top`: for 80
    // the box starts at 80 and the label at 83.
    label->move(left, top + 3);
    return label;
}

}  // namespace

TfrmConfig::TfrmConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    move(775, 387);

    makeBandPicture(this, kBand, QRect(0, 0, kWidth, 30))->setObjectName(QStringLiteral("Image2"));
    // Created after the band, so it is stacked above it and stays visible.
    auto* heading = new QLabel(QStringLiteral("XML Document Configuration"), this);
    heading->setObjectName(QStringLiteral("Label4"));
    QFont headingFont(QStringLiteral("Tahoma"));
    headingFont.setPointSize(10);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->adjustSize();
    heading->move(12, 7);
    // The lower band starts at 200, which is 230 less its own height of 30.
    makeBandPicture(this, kBand, QRect(0, kHeight - 30, kWidth, 30))->setObjectName(QStringLiteral("Image1"));

    makeLabel(this, "Version", 48, 80);
    makeLabel(this, "Encoding", 39, 104);
    makeLabel(this, "DOM Vendor", 22, 128);

    Button1 = new QPushButton(QStringLiteral("Apply"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 168, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(144, 168, 75, 25);
    // Neither button changes the boxes, so text typed before Cancel is still there at the next
    // showing.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    ComboBox1 = makeBox(this, "ComboBox1", 80, {QStringLiteral("1.0")});
    ComboBox2 = makeBox(this, "ComboBox2", 104,
                        {QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("UTF-32"),
                         QStringLiteral("ISO-8859-1")});
    ComboBox3 = makeBox(this, "ComboBox3", 128,
                        {QStringLiteral("MSXML"), QStringLiteral("Xerces XML"), QStringLiteral("Open XML")});

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox3);
}

QString TfrmConfig::encoding() const
{
    // For an editable box this is the text in its field, whether picked or typed.
    return ComboBox2->currentText();
}

void TfrmConfig::showDocument(const QString& version, const QString& encoding, const QString& vendor)
{
    // Replaces only the visible text; the lists keep their entries, and a value outside them is
    // shown as it is.
    ComboBox1->setEditText(version);
    ComboBox2->setEditText(encoding);
    ComboBox3->setEditText(vendor);
}

}  // namespace quillon
