#pragma once
// A label that acts on a left click, for the web links.

#include <QLabel>
#include <QMouseEvent>

namespace quillon {

class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace quillon
