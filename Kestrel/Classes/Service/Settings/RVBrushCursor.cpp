/*
 * Draws a round brush cursor into an image and finds the hot spot that belongs to it. The overload
 * taking two flags turns them into a type, the next one builds the cursor, and brushCursorImage()
 * does the drawing. That method paints the rings and the centre mark in a bitmap just large enough
 * for the diameter; for the adjust type it then centres this bitmap on a larger fixed canvas.
 */
#include "RVBrushCursor.h"

#include "RVServices/RVSImageAdditions.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
const QColor kOuterRing = QColor::fromRgbF(1, 1, 1, 0.7f);
const QColor kFill = QColor::fromRgbF(1, 1, 1, 0.15f);
const QColor kInnerRing = QColor::fromRgbF(0, 0, 0, 0.7f);
const QColor kSoftnessRing = QColor::fromRgbF(0.9739f, 0.3586f, 0.0382f, 0.5f);

// A pair of arrows pointing left and right, drawn when the application has no picture for them.
QImage leftRightArrows()
{
    QImage named = properImageNamed(QStringLiteral("leftright_cursor"));
    if (!named.isNull())
        return named;
    QImage arrows(17, 9, QImage::Format_ARGB32_Premultiplied);
    arrows.fill(Qt::transparent);
    QPainter painter(&arrows);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF shape({{0, 4.5}, {4, 0.5}, {4, 3}, {13, 3}, {13, 0.5}, {17, 4.5}, {13, 8.5}, {13, 6}, {4, 6}, {4, 8.5}});
    painter.setPen(QPen(kInnerRing, 1));
    painter.setBrush(kOuterRing);
    painter.drawPolygon(shape);
    return arrows;
}
} // namespace

RVBrushCursor::Image RVBrushCursor::brushCursorImage(double diameter, double softness, unsigned type)
{
    // Rounded up so that a fractional diameter fits, 30.2 giving 31, and at least 1 because a
    // QImage without a side is null and cannot be painted on.
    const int side = std::max(1, int(std::ceil(diameter)));
    const double D = diameter;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is copied or returned below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing keeps the origin at the lower left, as the shapes are given.
        painter.translate(0, side);
        painter.scale(1, -1);

        painter.setPen(QPen(kOuterRing, 1.5));
        painter.setBrush(kFill);
        painter.drawEllipse(QRectF(1, 1, D - 2, D - 2));
        painter.setPen(QPen(kInnerRing, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, D - 4, D - 4));

        if (D > 20) {
            // The marks are built around the pixel that starts at B. For D = 41, B is 20 and the
            // pixel from 20 to 21 has its middle at 20.5, the centre of the circle.
            const float B = std::floor(float(D) / 2.0f);
            // Without smoothing the small bars keep sharp edges. It is switched on again after the
            // mark for the softness ring.
            painter.setRenderHint(QPainter::Antialiasing, false);
            switch (type) {
            case Plus:
                // The light bars go first and are one pixel larger on each side than the dark
                // ones, which leaves a light outline around the mark.
                painter.fillRect(QRectF(B - 1, B - 3, 3, 7), kOuterRing);
                painter.fillRect(QRectF(B - 3, B - 1, 7, 3), kOuterRing);
                painter.fillRect(QRectF(B, B - 2, 1, 5), kInnerRing);
                painter.fillRect(QRectF(B - 2, B, 5, 1), kInnerRing);
                break;
            case Minus:
                painter.fillRect(QRectF(B - 3, B - 1, 7, 3), kOuterRing);
                painter.fillRect(QRectF(B - 2, B, 5, 1), kInnerRing);
                break;
            case Adjust: {
                const QImage arrows = leftRightArrows();
                const double x = std::floor((D - arrows.width()) / 2);
                const double y = std::floor((D - arrows.height()) / 2);
                // Pictures keep their own top-down rows: undo the flip for them.
                painter.save();
                // The second flip cancels the first, and the shift by y plus the height puts the
                // picture's top edge where it belongs. For D = 41 and arrows of 17 by 9, x is 12
                // and y is 16.
                painter.translate(0, y + arrows.height());
                painter.scale(1, -1);
                painter.drawImage(QPointF(x, 0), arrows);
                painter.restore();
                break;
            }
            default: break;
            }
            painter.setRenderHint(QPainter::Antialiasing, true);
        }

        // The ring runs from the full diameter at softness 0 down to half of it at 100. For D =
        // 100 and softness 50, w is 75 and the ellipse starts at 13.5 with a side of 73.
        const double w = (1 - 0.005 * softness) * D;
        if (w - 2 > 0) {
            painter.setPen(QPen(kSoftnessRing, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF((D - w) / 2 + 1, (D - w) / 2 + 1, w - 2, w - 2));
        }
    }
    if (type == Adjust) {
        QImage canvas(kAdjustCanvas, kAdjustCanvas, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Above a diameter of 400 the offset turns negative and the outer parts fall off the
        // canvas, while the centre stays on the hot spot.
        const int offset = int(std::lround((kAdjustCanvas - D) / 2));
        painter.drawImage(QPoint(offset, offset), image);
        painter.end();
        return {canvas, QPoint(kAdjustCanvas / 2, kAdjustCanvas / 2)};
    }
    const int hot = int(std::lround(float(D) / 2.0f));
    return {image, QPoint(hot, hot)};
}

QCursor RVBrushCursor::brushCursorWithDiameter(double diameter, double softness, unsigned type)
{
    const Image made = brushCursorImage(diameter, softness, type);
    // QPixmap and QCursor need a running QGuiApplication; brushCursorImage() gives the same
    // picture as a plain QImage.
    return QCursor(QPixmap::fromImage(made.image), made.hotSpot.x(), made.hotSpot.y());
}

QCursor RVBrushCursor::brushCursorWithDiameter(double diameter, double softness, bool erase, bool showsAdjustArrows)
{
    return brushCursorWithDiameter(diameter, softness, typeFor(erase, showsAdjustArrows));
}
