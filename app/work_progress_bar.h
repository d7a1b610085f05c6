#pragma once
// The status line's part that shows a long command: what it does, the share
// done and a Cancel button. Hidden while no command runs long.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillon {

class WorkProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit WorkProgressBar(QWidget* parent = nullptr);

    // Shows it; Cancel is offered only when the work may be stopped.
    void start(const QString& doing, bool stoppable);
    // The share done, from 0 to 1.
    void setShare(double share);
    void finish();

    QPushButton* cancelButton() const { return cancel_; }
    // The last text and share shown since the last start, for scripts.
    QString doing() const;
    int percent() const;

signals:
    void cancelRequested();

private:
    QLabel* doing_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quillon
