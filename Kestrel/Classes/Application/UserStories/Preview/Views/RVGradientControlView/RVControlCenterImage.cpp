/*
 * Supplies the control_center picture, or a drawn white ring with a centre dot when the named
 * image is null.
 */
#include "RVControlCenterImage.h"

#include "RVServices/RVSImageAdditions.h"

#include <QPainter>

QImage RVControlCenterImage()
{
    // Made on the first call and kept, so a fallback drawn then also serves every later call.
    static const QImage image = [] {
        QImage named = properImageNamed(QStringLiteral("control_center"));
        if (!named.isNull())
            return named;
        QImage drawn(24, 24, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        // Twice as wide as the white ring drawn over it, leaving a soft rim of 1 on both sides.
        painter.setPen(QPen(QColor(0, 0, 0, 110), 4));
        painter.drawEllipse(QPointF(12, 12), 8, 8);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(QPointF(12, 12), 8, 8);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 12), 2, 2);
        return drawn;
    }();
    return image;
}
