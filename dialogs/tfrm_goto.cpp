/*
 * Runs a window for entering a number. The arrow buttons and the Up and Down keys all lead to
 * step(), which reads the field, moves the number by one within its limits and writes it back. OK
 * goes past that and emits the field's text as it stands. Keys reach the window by two routes: the
 * event filter sees the field's keys before the field does, and keyPressEvent() gets those the
 * children leave unhandled.
 */
#include "dialogs/tfrm_goto.h"

#include "dialogs/band_picture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace quillon {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 88;
// These limits bind the stepping only; a typed 250 still goes out with OK as "250".
constexpr int kMinimum = 0;
constexpr int kMaximum = 100;

}  // namespace

TFrmGoto::TFrmGoto(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmGoto"));
    setWindowTitle(QStringLiteral("Go to ..."));
    setFixedSize(kWidth, kHeight);
    makeBandPicture(this, QStringLiteral(":/pictures/goto-background.svg"), rect())
        ->setObjectName(QStringLiteral("Image1"));

    auto* label = new QLabel(QStringLiteral("Line Number"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->adjustSize();
    label->move(25, 30);

    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(25, 45, 61, 21);
    // Lets eventFilter() take the arrow keys before the field handles them.
    Edit1->installEventFilter(this);

    // The up-down control sits against the field's right edge.
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("UpDown1"));
    up_->setArrowType(Qt::UpArrow);
    up_->setGeometry(86, 45, 16, 11);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setGeometry(86, 56, 16, 10);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(115, 40, 75, 25);
    // The window is a plain QWidget, not a QDialog, so the default mark alone does not bring Enter
    // here; keyPressEvent() does.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { emit okClicked(Edit1->text()); });
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(195, 40, 75, 25);
}

void TFrmGoto::showBeside(QWidget* over)
{
    // Centres once, so later showings leave the window where the user moved it. A call without
    // `over` leaves placed_ false, and a later one can still centre. Around a centre of (500, 400)
    // the corner goes to (350, 356).
    if (!placed_ && over) {
        const QRect frame = over->frameGeometry();
        move(frame.center() - QPoint(kWidth / 2, kHeight / 2));
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TFrmGoto::step(int delta)
{
    bool ok = false;
    const int typed = Edit1->text().trimmed().toInt(&ok);
    // Typed text wins over the stored position: "7" stepped up gives 8, and "250" is first cut to
    // 100 and stays there. Text that is no number, or an empty field, continues from position_.
    const int from = ok ? std::clamp(typed, kMinimum, kMaximum) : position_;
    position_ = std::clamp(from + delta, kMinimum, kMaximum);
    Edit1->setText(QString::number(position_));
}

bool TFrmGoto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Marks the key as handled, so the field does not act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmGoto::keyPressEvent(QKeyEvent* event)
{
    // Enter presses OK; Esc is the Cancel button, which does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        BitBtn1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        BitBtn2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quillon
