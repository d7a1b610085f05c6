/*
 * Builds the About box once, in its constructor, at fixed pixel positions without a layout; this
 * works because the dialog's size is fixed too. The dialog is the parent of each widget, so it
 * deletes them. A click on the web link only leaves the box as the Label1Click signal, and whoever
 * connects to it opens the page. OK ends the dialog through accept().
 */
#include "app/tabout_box.h"

#include "app/clickable_label.h"
#include "app/product.h"
#include "app/web_page.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace quillon {

namespace {

constexpr int kWidth = 313;
constexpr int kHeight = 344;

// The font is set before adjustSize(), which measures the text in the current font; no layout
// would correct a wrong size later.
QLabel* placeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->adjustSize();
    label->move(left, top);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    // Without a screen the position is left alone. On an available area of 1920 by 1040 at the
    // origin, the centre (959, 519) less (156, 172) puts the box at (803, 347).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));

    // Siblings made later are drawn on top, so the white band comes before the picture and the
    // titles that lie on it.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("Shape1"));
    header->setGeometry(0, 0, kWidth, 42);
    header->setStyleSheet(QStringLiteral("background: white; border: none;"));
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, 41, 305, 2);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon(QStringLiteral(":/pictures/quillon.svg")).pixmap(32, 32));
    image->setGeometry(45, 5, 32, 32);

    QFont georgia(QStringLiteral("Georgia"));
    georgia.setPointSize(16);
    ProductName = placeLabel(this, "ProductName", productName(), georgia, 88, 3);
    QFont bold = font;
    bold.setBold(true);
    Version = placeLabel(this, "Version", QStringLiteral("Version ") + productVersion(), bold, 90, 26);

    Label2 = new QLabel(QStringLiteral("Check the website for updates and additional information."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(16, 168, 278, 30);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QFont comic(QStringLiteral("Comic Sans MS"));
    comic.setPointSize(11);
    comic.setBold(true);
    comic.setUnderline(true);
    // The link starts at y 192, inside Label2, which reaches down to 198. Being made later, it
    // lies on top and gets the clicks there.
    Label1 = new ClickableLabel(webPageAddress(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(comic);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label1->setPalette(blue);
    Label1->setCursor(Qt::ArrowCursor);
    Label1->adjustSize();
    Label1->move(48, 192);
    connect(Label1, &ClickableLabel::clicked, this, &TAboutBox::Label1Click);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 306, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on this key. Accepting the event also keeps it from going on
    // to the parent; other keys keep QDialog's handling, such as Enter pressing the default
    // button.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillon
