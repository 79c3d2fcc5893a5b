/*
 * Builds cursors from named pictures, with drawn ones as a fallback. named() finds or draws the
 * picture, and imageWithName() turns it and puts the hot spot at its centre. The rotation,
 * resizing and rescaling cursors differ only in name and added angle. The lasso and picker cursors
 * skip the turning and use fixed hot spots, which their drawn pictures are laid out to match.
 */
#include "RVControlCursors.h"

#include "RVServices/RVSImageAdditions.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {
constexpr double kQuarter = 1.5707963267948966;

// A white double arrow with a dark rim, pointing up and down, for the drawn stand-ins.
QImage drawnArrow(bool turning)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (turning) {
        // Angles run counter-clockwise from three o'clock, so the arc goes from 200 to 340 degrees
        // through the bottom. Without the move, arcTo() would first draw a line from the origin.
        path.arcMoveTo(QRectF(5, 5, 14, 14), 200);
        path.arcTo(QRectF(5, 5, 14, 14), 200, 140);
    } else {
        path.moveTo(12, 4);
        path.lineTo(12, 20);
    }
    // The dark pass goes first and is 2 wider, so 1 of it shows on either side of the white.
    for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 200), 4.0}, std::pair{QColor(Qt::white), 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
        if (!turning) {
            painter.drawLine(QPointF(12, 3), QPointF(8, 8));
            painter.drawLine(QPointF(12, 3), QPointF(16, 8));
            painter.drawLine(QPointF(12, 21), QPointF(8, 16));
            painter.drawLine(QPointF(12, 21), QPointF(16, 16));
        }
    }
    return image;
}

QImage named(const QString& name)
{
    QImage image = properImageNamed(name);
    if (!image.isNull())
        return image;
    if (name == QStringLiteral("poly_lasso_cursor")) {
        // A 31 by 31 picture has its middle pixel at (15, 15), where the lines cross and
        // polygonalImage() sets the hot spot.
        QImage drawn(31, 31, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 200), 3}, std::pair{QColor(Qt::white), 1}}) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(15, 3, 15, 27);
            painter.drawLine(3, 15, 27, 15);
        }
        return drawn;
    }
    if (name == QStringLiteral("picker_cursor")) {
        // An eyedropper whose tip is the bottom-left point (2, 20).
        QImage drawn(23, 23, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 220), 4.5}, std::pair{QColor(Qt::white), 2.5}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(2.5, 20.5), QPointF(13, 10));
        }
        painter.setPen(QPen(QColor(0, 0, 0, 220), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(16, 7), 4.5, 4.5);
        painter.drawLine(QPointF(10.5, 7.5), QPointF(15.5, 12.5));
        return drawn;
    }
    // Any other name ends here, so the result is not null even for an unknown one.
    return drawnArrow(name == QStringLiteral("gr_rotate_icon"));
}
} // namespace

RVControlCursors::Image RVControlCursors::imageWithName(const QString& name, double radians)
{
    const QImage source = named(name);
    // Screen rows run downwards: a counter-clockwise turn is a negative one for QTransform.
    const QImage turned = source.transformed(QTransform().rotateRadians(-radians), Qt::SmoothTransformation);
    // The turned image grows to hold its corners: 24 by 24 at 45 degrees becomes about 34 by 34.
    // The centre is therefore taken from the new size, not the source's.
    return {turned, QPoint(turned.width() / 2, turned.height() / 2)};
}

QCursor RVControlCursors::cursorWithImageName(const QString& name, double radians)
{
    const Image image = imageWithName(name, radians);
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}

QCursor RVControlCursors::rotationCursor(double radians) { return cursorWithImageName(QStringLiteral("gr_rotate_icon"), radians); }
QCursor RVControlCursors::resizingCursor(double radians)
{
    // An angle of 0 becomes a quarter turn clockwise, which lays the upright drawn arrow along the
    // x axis.
    return cursorWithImageName(QStringLiteral("cursor-resize-n"), radians - kQuarter);
}
QCursor RVControlCursors::rescalingCursor(double radians)
{
    // The quarter turn goes the other way than for resizing, so at equal angles the two pictures
    // are half a turn apart.
    return cursorWithImageName(QStringLiteral("cursor-rescale"), radians + kQuarter);
}

RVControlCursors::Image RVControlCursors::polygonalImage() { return {named(QStringLiteral("poly_lasso_cursor")), QPoint(15, 15)}; }

QCursor RVControlCursors::polygonalCursor()
{
    const Image image = polygonalImage();
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}

// The hot spot does not follow the picture's size, so a bundled picture needs its tip at this
// point too.
RVControlCursors::Image RVControlCursors::pickerImage() { return {named(QStringLiteral("picker_cursor")), QPoint(2, 20)}; }

QCursor RVControlCursors::pickerCursor()
{
    const Image image = pickerImage();
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}
