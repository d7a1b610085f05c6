/*
 * Paints the widget's background in its paint event: the picture, tiled or stretched, then an
 * optional grey line on top.
 */
#pragma once
// A panel whose background is a picture, tiled or stretched over it.

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace quillon {

class PicturePanel : public QWidget {
public:
    enum class Fill { Tile, Stretch };

    PicturePanel(const QString& picturePath, Fill fill, QWidget* parent = nullptr)
        : QWidget(parent), picture_(picturePath), fill_(fill)
    {
    }

    // This only stores the flag; the line shows from the next paint on.
    void setBottomEdge(bool on) { bottomEdge_ = on; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A picture that failed to load is null, and the panel is then plain white.
        if (picture_.isNull())
            painter.fillRect(rect(), Qt::white);
        else if (fill_ == Fill::Tile)
            painter.drawTiledPixmap(rect(), picture_);
        else
            painter.drawPixmap(rect(), picture_);
        if (bottomEdge_) {
            painter.setPen(QColor(0xA0, 0xA0, 0xA0));
            // The last pixel row is height() - 1, for example 39 in a panel 40 high.
            painter.drawLine(0, height() - 1, width(), height() - 1);
        }
    }

private:
    QPixmap picture_;
    Fill fill_;
    bool bottomEdge_ = false;
};

}  // namespace quillon
