#pragma once
// Where a window first stands: its designed size, shrunk where the screen's
// available area is smaller, centred in that area.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quillon {

// The client area of the window. `available` is the screen's area without
// panels, in the same logical pixels as `designed`; the frame, where it is
// known, has to fit too.
QRect firstWindowPlace(QSize designed, QRect available, QMargins frame = {});

}  // namespace quillon
