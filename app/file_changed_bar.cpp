/*
 * Lays out a message and two buttons in a row that starts hidden, and passes the buttons' clicks
 * on as its own signals. A click neither reloads anything nor hides the bar; that is left to
 * whoever listens. The two show methods differ in their text and in whether the Reload button is
 * there.
 */
#include "app/file_changed_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillon {

FileChangedBar::FileChangedBar(QWidget* parent)
    : QWidget(parent),
      message_(new QLabel(this)),
      reload_(new QPushButton(QStringLiteral("&Reload"), this)),
      keep_(new QPushButton(QStringLiteral("&Keep"), this))
{
    setObjectName(QStringLiteral("FileChangedBar"));
    reload_->setObjectName(QStringLiteral("FileChangedReload"));
    keep_->setObjectName(QStringLiteral("FileChangedKeep"));
    setAutoFillBackground(true);
    // Background and text colour are set together, so the text stays dark on the pale bar even
    // under a dark desktop theme.
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    bar.setColor(QPalette::WindowText, Qt::black);
    setPalette(bar);
    // Keeps a file name that contains angle brackets from being read as rich text.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(message_, 1);
    row->addWidget(reload_);
    row->addWidget(keep_);
    connect(reload_, &QPushButton::clicked, this, &FileChangedBar::reloadClicked);
    connect(keep_, &QPushButton::clicked, this, &FileChangedBar::keepClicked);
    hide();
}

void FileChangedBar::showChanged(const QString& file)
{
    message_->setText(QStringLiteral("%1 was changed by another program.").arg(file));
    // Brings the button back after an earlier showDeleted() hid it.
    reload_->show();
    show();
}

void FileChangedBar::showDeleted(const QString& file)
{
    message_->setText(QStringLiteral("%1 was deleted by another program.").arg(file));
    reload_->hide();
    show();
}

QString FileChangedBar::text() const
{
    return message_->text();
}

bool FileChangedBar::reloadOffered() const
{
    // Asks about the button's own hiding; isVisible() would also be false while the bar or its
    // window is hidden.
    return !reload_->isHidden();
}

}  // namespace quillon
