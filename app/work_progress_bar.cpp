// The status line's progress of a long command.
#include "app/work_progress_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace quillon {

// Puts a label, a bar and a button in one row that stays hidden between commands: start() resets
// and shows it, setShare() moves the bar, finish() hides it. Text and value outlive finish(), so
// doing() and percent() still tell of the last command. The button only emits cancelRequested();
// stopping the work is left to the receiver.
WorkProgressBar::WorkProgressBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workProgress"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    doing_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setFixedSize(140, 14);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("workCancel"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(doing_);
    row->addWidget(bar_);
    row->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &WorkProgressBar::cancelRequested);
    hide();
}

void WorkProgressBar::start(const QString& doing, bool stoppable)
{
    doing_->setText(doing);
    bar_->setValue(0);
    cancel_->setEnabled(stoppable);
    show();
}

void WorkProgressBar::setShare(double share)
{
    // Rounded to the nearest percent: 0.376 shows as 38, where the cast alone would give 37.
    bar_->setValue(static_cast<int>(std::lround(share * 100)));
}

void WorkProgressBar::finish()
{
    hide();
}

QString WorkProgressBar::doing() const
{
    return doing_->text();
}

int WorkProgressBar::percent() const
{
    return bar_->value();
}

}  // namespace quillon
