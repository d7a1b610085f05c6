#pragma once
// A label that shows a picture stretched over its whole area: the bands
// and backgrounds of the program's smaller windows.

#include <QLabel>
#include <QPixmap>

namespace quillon {

inline QLabel* makeBandPicture(QWidget* parent, const QString& picturePath, const QRect& area)
{
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap(picturePath));
    picture->setScaledContents(true);
    picture->setGeometry(area);
    return picture;
}

}  // namespace quillon
