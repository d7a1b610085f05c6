// Where a window first stands on the screen.
#include "app/window_place.h"

namespace quillon {

QRect firstWindowPlace(QSize designed, QRect available, QMargins frame)
{
    if (available.isEmpty())
        return QRect(QPoint(0, 0), designed);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QRect outer(QPoint(0, 0), (designed + frameSize).boundedTo(available.size()));
    outer.moveCenter(available.center());
    return outer.marginsRemoved(frame);
}

}  // namespace quillon
